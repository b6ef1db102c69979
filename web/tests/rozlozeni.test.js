// Where the page puts its board (rozlozeni.js's rule) on the screens people
// hold: beside the panel only where both fit with cells of 16 px and that
// gives the larger board, else above the panel; no screen gets cells under
// 16 px where a board of them fits at all. Needs no build:
//
//   node --test web/tests/rozlozeni.test.js
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const path = require("node:path");

const WEB = process.env.GOMOKU_WEB || path.resolve(__dirname, "..");
const { rozloz } = require(path.join(WEB, "rozlozeni.js"));

// The page's own measures: 8 px margins (16 px on screens of at least
// 768 x 640), a gap as large, a title of 34 px above the board, the status
// and the main buttons (in two rows on a phone) 150 px under it.
const STRANKA = (sirka, vyska) => {
  const velka = sirka >= 768 && vyska >= 640;
  return { sirka, vyska, okraj: velka ? 16 : 8, mezera: velka ? 16 : 9.6, nad: 34, pod: velka ? 100 : 150 };
};
// The board is 20.8 cells wide (a track of row labels, 0.8 of a cell).
const bunka = (deska) => deska / 20.8;

const OBRAZOVKY = [
  // name, width, height, beside?, the board's width as the rule gives it
  ["a phone upright", 390, 844, false, 390 - 16],
  ["a small phone upright", 360, 640, false, 360 - 16],
  ["a phone turned sideways", 844, 390, true, 390 - 16],
  ["a tablet upright", 768, 1024, false, 768 - 32],
  // The panel keeps its 288 px: the board is as wide as what is left.
  ["a tablet sideways", 1024, 768, true, 1024 - 32 - 16 - 288],
  ["a desktop", 1280, 800, true, 800 - 32],
  // Too small for 16 px cells with the controls in view either way: the
  // board fills the width, the panel follows below.
  ["a small phone sideways", 640, 360, false, 640 - 16],
  ["an old phone", 320, 480, false, 320 - 16],
];

test("each screen gets the layout and the board of the rule", () => {
  for (const [nazev, sirka, vyska, vedle, deska] of OBRAZOVKY) {
    const vysledek = rozloz(STRANKA(sirka, vyska));
    assert.deepEqual(vysledek, { vedle, deska }, nazev);
  }
});

test("the board never leaves the screen, and its cells are 16 px wherever they fit", () => {
  for (let sirka = 300; sirka <= 2000; sirka += 17)
    for (let vyska = 300; vyska <= 1400; vyska += 23) {
      const mira = STRANKA(sirka, vyska);
      const { vedle, deska } = rozloz(mira);
      const kde = `${sirka} x ${vyska}`;
      assert.ok(deska <= sirka - 2 * mira.okraj, `${kde}: wider than the screen`);
      if (vedle) {
        assert.ok(deska <= vyska - 2 * mira.okraj, `${kde}: taller than the screen`);
        assert.ok(sirka - 2 * mira.okraj - mira.mezera - deska >= 288, `${kde}: no room for the panel`);
      }
      // Either layout with the controls in view and cells of 16 px: one of them is taken.
      const stoji = Math.min(sirka - 2 * mira.okraj, vyska - 2 * mira.okraj - mira.nad - mira.pod - 2 * mira.mezera);
      if (stoji >= 16 * 20.8) assert.ok(bunka(deska) >= 16, `${kde}: cells of ${bunka(deska)} px`);
      // The board the other layout would give is never the larger.
      if (vedle) assert.ok(deska >= Math.floor(stoji), `${kde}: below the panel, the board would be larger`);
    }
});
