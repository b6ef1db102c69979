// The page's random numbers and openings against SplitMix64's published
// outputs and against the stones that gomoku-match draws for the same seeds
// (tests/openings-of-seeds.txt, which the C++ tests read too). Needs no build:
//
//   node --test web/tests/los.test.js
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const fs = require("node:fs");
const path = require("node:path");

const KOREN = path.resolve(__dirname, "..", "..");
const { splitmix64, proZahajeni, nahodneZahajeni } = require(path.join(KOREN, "web", "los.js"));

// SplitMix64's published outputs for the seed 1234567 (Rosetta Code,
// "Pseudo-random numbers/Splitmix64").
const SPLITMIX_1234567 = [
  6457827717110365317n, 3203168211198807973n, 9817491932198370423n, 4593380528125082431n,
  16408922859458223821n,
];

test("the generator is SplitMix64", () => {
  const los = splitmix64(1234567);
  for (const vystup of SPLITMIX_1234567) assert.equal(los.dalsi(), vystup);
  // Opening N's generator starts from output N of the seed's.
  for (let n = 0; n < 5; n++)
    assert.equal(proZahajeni(1234567, n).dalsi(), splitmix64(SPLITMIX_1234567[n]).dalsi());
});

test("the bounded draw rejects the outputs past the last whole multiple", () => {
  // The remainders by 8 and by 10 (no output here is rejected), by hand.
  const osm = splitmix64(1234567), deset = splitmix64(1234567);
  for (const zbytek of [5, 5, 7, 7, 5]) assert.equal(osm.pod(8), zbytek);
  for (const zbytek of [7, 3, 3, 1, 1]) assert.equal(deset.pod(10), zbytek);
  // Below 2^63 + 1 the third and the fifth output are drawn again.
  const pulka = splitmix64(1234567);
  const n = (1n << 63n) + 1n;
  assert.equal(pulka.pod(n), SPLITMIX_1234567[0]);
  assert.equal(pulka.pod(n), SPLITMIX_1234567[1]);
  assert.equal(pulka.pod(n), SPLITMIX_1234567[3]);
  assert.equal(pulka.dalsi(), SPLITMIX_1234567[4]);
  // A seed is taken modulo 2^64, a Number as a BigInt.
  assert.equal(splitmix64(-1).dalsi(), splitmix64((1n << 64n) - 1n).dalsi());
  assert.equal(splitmix64(7).dalsi(), splitmix64(7n).dalsi());
});

// Five or more in a row through (x, y), the rule of the manager's openings.
function davaPetku(deska, x, y) {
  const strana = deska[y * 20 + x];
  return [[1, 0], [0, 1], [1, 1], [1, -1]].some(([dx, dy]) => {
    let delka = 1;
    for (const smer of [1, -1])
      for (let k = 1; ; k++) {
        const bx = x + smer * k * dx, by = y + smer * k * dy;
        if (bx < 0 || bx >= 20 || by < 0 || by >= 20 || deska[by * 20 + bx] !== strana) break;
        delka++;
      }
    return delka >= 5;
  });
}

test("a seed names gomoku-match's stones", () => {
  const text = fs.readFileSync(path.join(KOREN, "tests", "openings-of-seeds.txt"), "latin1");
  let radku = 0;
  for (const radek of text.split("\n")) {
    if (radek === "" || radek.startsWith("#")) continue;
    const m = /^(\d+) (\d+) (\d+):((?: \d+,\d+)*)$/.exec(radek);
    assert.ok(m, radek);
    const ocekavane = m[4].trim().split(" ").filter(Boolean).map((b) => {
      const [x, y] = b.split(",").map(Number);
      return { x, y };
    });
    // A refused opening: the page keeps the stones placed before it.
    assert.deepEqual(nahodneZahajeni(Number(m[1]), BigInt(m[2]), davaPetku, Number(m[3])), ocekavane, radek);
    radku++;
  }
  assert.ok(radku >= 10);
});
