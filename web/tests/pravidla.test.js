// The page's five rules (pravidla.js) against the five rule's table that
// every binding is tested with (tests/five-rule-cases.txt, the verdicts
// written there from the rules): each rule's row judges each drawn move.
//
//   node --test web/tests/pravidla.test.js
// GOMOKU_WEB names the built page (default: the sources in web/).
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const fs = require("node:fs");
const path = require("node:path");

const WEB = process.env.GOMOKU_WEB || path.resolve(__dirname, "..");
const { petka, pozice, pravidlo, prazdnaDeska } = require(path.join(WEB, "pravidla.js"));
const TABULKA = path.resolve(__dirname, "../../tests/five-rule-cases.txt");

function pripady() {
  const vsechny = [];
  let pripad = null;
  for (const radek of [...fs.readFileSync(TABULKA, "utf8").split("\n"), ""]) {
    if (radek === "") {
      if (pripad) vsechny.push(pripad);
      pripad = null;
    } else if (!radek.startsWith("#")) {
      pripad ??= { kresba: [] };
      const m = /^(\w+): (.*)$/.exec(radek);
      if (m) pripad[m[1]] = m[2];
      else pripad.kresba.push(radek);
    }
  }
  return vsechny;
}

test("each rule's row gives the verdicts of the five rule's table", () => {
  const vsechny = pripady();
  assert.ok(vsechny.length >= 25, "the table was not read");
  for (const p of vsechny) {
    const rozmer = Number(p.size || 20);
    const deska = prazdnaDeska(rozmer);
    let tah = null;
    p.kresba.forEach((radek, y) =>
      [...radek].forEach((c, x) => {
        if (c === "*") tah = { x, y };
        if (c === "x" || c === "o") deska[y * rozmer + x] = c;
      }),
    );
    deska[tah.y * rozmer + tah.x] = p.side;
    const rada = petka(deska, tah.x, tah.y, rozmer, Number(p.rule));
    assert.equal(rada.length, Number(p.five), p.case);
    for (const [x, y] of rada) assert.equal(deska[y * rozmer + x], p.side, p.case);
  }
});

test("a position is judged by its rule, and a code no rule has is refused", () => {
  // Crosses 0..2 and 4..5 of row 0, circles below; crosses' 3,0 makes six.
  const tahy = [[0, 0], [0, 5], [1, 0], [2, 5], [2, 0], [4, 5], [4, 0], [6, 5], [5, 0], [8, 5], [3, 0]].map(([x, y]) => ({ x, y }));
  const ocekavane = { 0: 6, 1: 0, 4: 0, 8: 6, 9: 0 };
  for (const [kod, delka] of Object.entries(ocekavane)) assert.equal(pozice(tahy, tahy.length, 20, kod).vyhra.length, delka, `rule ${kod}`);
  assert.equal(pozice(tahy).vyhra.length, 6, "five or more unless a rule is given");
  assert.throws(() => pravidlo(5), /rule 5: not one of 0, 1, 4, 8, 9/);
});
