// The installed package through require(): its factory gives the engine,
// which plays as the native program does.
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const gomokuMove = require("gomoku-move");
const { ocekavanyTah, crlf, kresba, PRIKLADY, los, nahodnaPoloha } = require("./nativni.cjs");

test("require() gives the factory, and the factory one engine", async () => {
  assert.deepEqual(Object.keys(gomokuMove), ["loadGomoku"]);
  const gomoku = await gomokuMove.loadGomoku();
  assert.deepEqual(Object.keys(gomoku).sort(), ["Game", "move", "runFiles"]);
  assert.equal(await gomokuMove.loadGomoku(), gomoku);
  // The ES module, imported afterwards, takes this engine rather than load its own.
  const esm = await import("gomoku-move");
  assert.equal(esm.move, gomoku.move);
  assert.equal(esm.Game, gomoku.Game);
});

test("the CommonJS engine plays the program's moves", async () => {
  const { move } = await gomokuMove.loadGomoku();
  for (const { jmeno, plocha } of PRIKLADY) assert.deepEqual(move(plocha, "o"), ocekavanyTah(plocha, "o"), jmeno);
  const dalsi = los(1812);
  for (let i = 0; i < 100; i++) {
    const radky = nahodnaPoloha(dalsi);
    const strana = i % 2 ? "x" : "o";
    const deska = i % 3 ? crlf(radky) : radky.map((r) => [...r]);
    assert.deepEqual(move(deska, strana), ocekavanyTah(crlf(radky), strana), `board ${i}:\n${radky.join("\n")}`);
  }
  assert.throws(() => move(crlf(kresba({})), "O"), RangeError);
  assert.throws(() => move([[]], "x"), RangeError);
});

test("a CommonJS game ends at the five", async () => {
  const { Game } = await gomokuMove.loadGomoku();
  const hra = new Game();
  for (const [x, y] of [[5, 5], [0, 0], [6, 6], [0, 1], [7, 7], [0, 2], [8, 8], [0, 3], [9, 9]]) hra.play(x, y);
  assert.equal(hra.winner, "x");
  assert.deepEqual(hra.five.map((p) => [p.x, p.y]), [[5, 5], [6, 6], [7, 7], [8, 8], [9, 9]]);
});
