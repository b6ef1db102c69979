// The page's .psq writer (zapis.js): the bytes of a record, the names and
// the end code of a game the page played, the download's name, and records
// that the page's reader (as gomoku-match's) takes back as they were played.
//
//   node --test web/tests/zapis.test.js
// GOMOKU_WEB names the built page (default: the sources in web/).
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const path = require("node:path");

const WEB = process.env.GOMOKU_WEB || path.resolve(__dirname, "..");
const { psq, zaznamHry, jmenoStazeneho } = require(path.join(WEB, "zapis.js"));
const { prectiPsq } = require(path.join(WEB, "zaznam.js"));

const HLAVA = "Piskvorky 20x20, 11:11, 0";
// Moves "column,row" from 0, as the page keeps them.
const tahy = (seznam, ms = () => 0) =>
  seznam.map((t, i) => {
    const [x, y] = t.split(",").map(Number);
    return { x, y, ms: ms(i) };
  });
// Circles complete row 11, columns 2 to 6, on move ten.
const PETKA_KOLECEK = ["0,0", "2,11", "0,2", "3,11", "0,4", "4,11", "0,6", "5,11", "19,19", "6,11"];

test("a record holds the header, a line a move counted from 1, the names, the result and the end code", () => {
  const ZAPSANE = [
    ["crosses won", [tahy(["9,9", "10,10", "11,11"], (i) => 10 * i), ["A", "B"], "x"],
      `${HLAVA}\n10,10,0\n11,11,10\n12,12,20\nA\nB\n1\n0\n`],
    ["circles won by a timeout", [tahy(["0,0", "19,19"]), ["A", "B"], "o", 15], `${HLAVA}\n1,1,0\n20,20,0\nA\nB\n2\n15\n`],
    ["a draw", [tahy(["0,19"]), ["A", "B"], null], `${HLAVA}\n1,20,0\nA\nB\n0\n0\n`],
    ["an engine's fault", [tahy([]), ["A", "B"], "o", -2], `${HLAVA}\nA\nB\n2\n-2\n`],
  ];
  for (const [popis, argumenty, text] of ZAPSANE) assert.equal(psq(...argumenty), text, popis);
});

// A finished game as hra.js keeps it: the person's side and the end.
const hra = (clovek, seznam, konec) => ({ clovek, tahy: tahy(seznam, (i) => i + 1), konec });

test("a game of the page names the person and the engine by side, and its end code tells a fault", () => {
  const petka = [[2, 11], [3, 11], [4, 11], [5, 11], [6, 11]];
  const HRY = [
    ["the person as crosses lost to the engine's five",
      hra("x", PETKA_KOLECEK, { vitez: "o", petka }),
      ["human", "gomoku-move", "2", "0"]],
    ["the person as circles won with five", hra("o", PETKA_KOLECEK, { vitez: "o", petka }),
      ["gomoku-move", "human", "2", "0"]],
    ["the engine as circles lost by its fault", hra("x", ["9,9"], { vitez: "x", petka: [] }),
      ["human", "gomoku-move", "1", "-2"]],
    ["a full board's draw", hra("o", ["9,9", "10,10"], { vitez: null, petka: [] }), ["gomoku-move", "human", "0", "0"]],
  ];
  for (const [popis, h, konec] of HRY) {
    const text = zaznamHry(h, "human", "gomoku-move");
    const radky = text.split("\n");
    assert.equal(radky.pop(), "", popis);
    assert.deepEqual(radky.slice(-4), konec, popis);
    assert.deepEqual(radky.slice(1, -4), h.tahy.map((t, i) => `${t.x + 1},${t.y + 1},${i + 1}`), popis);
  }
});

test("what the page writes its reader takes back as it was played", () => {
  const zapsana = tahy(PETKA_KOLECEK, (i) => i * 3);
  const z = prectiPsq(psq(zapsana, ["human", "gomoku-move"], "o"), "game.psq");
  assert.deepEqual(z.tahy, zapsana);
  assert.deepEqual(z.jmena, ["human", "gomoku-move"]);
  assert.equal(z.vitez, "o");
  // The engine's fault after three moves: crosses win with no five, -2; read
  // as the Windows manager's, by its end code alone, it is the same game.
  const chyba = psq(tahy(["9,9", "10,10", "11,11"]), ["human", "gomoku-move"], "x", -2);
  assert.equal(prectiPsq(chyba, "game.psq").kod, -2);
  assert.equal(prectiPsq(chyba, "game.psq").vitez, "x");
  assert.equal(prectiPsq(chyba.replace("\n1\n-2\n", "\n-2\n"), "game.psq").vitez, "x");
});

test("a download is named after its local time, every field two digits", () => {
  assert.equal(jmenoStazeneho(new Date(2026, 0, 5, 7, 8, 9)), "gomoku-20260105-070809.psq");
  assert.equal(jmenoStazeneho(new Date(2026, 11, 31, 23, 59, 58)), "gomoku-20261231-235958.psq");
});

// A game in progress is saved as the Windows manager saves one: the names,
// then -1 with no result; the page's reader takes it back unfinished.
test("a game in progress is saved unfinished and read back so", () => {
  const h = hra("o", ["9,9", "10,10", "11,11"], null);
  const text = zaznamHry(h, "human", "gomoku-move");
  assert.equal(text, `${HLAVA}\n10,10,1\n11,11,2\n12,12,3\ngomoku-move\nhuman\n-1\n`);
  const z = prectiPsq(text, "game.psq");
  assert.equal(z.bezVysledku, true);
  assert.equal(z.vitez, null);
  assert.deepEqual(z.jmena, ["gomoku-move", "human"]);
  assert.deepEqual(z.tahy.map((t) => [t.x, t.y]), [[9, 9], [10, 10], [11, 11]]);
});
