// The board and the five-in-a-row rule (five or more wins), as gomoku-match
// judges a game: the page, its record reader, the results page of a series
// and the tests under Node share it. The board is 20 x 20 unless a size is
// given (the results page of a series on another board). Touches no page
// when loaded.
(function (vnejsi) {
  "use strict";

  const ROZMER = 20;
  const SMERY = [[1, 0], [0, 1], [1, 1], [1, -1]];

  const prazdnaDeska = (rozmer = ROZMER) => Array(rozmer * rozmer).fill("-");
  const naPlose = (x, y, rozmer = ROZMER) => x >= 0 && x < rozmer && y >= 0 && y < rozmer;
  // Crosses move first: the side to move after this many stones.
  const naTahu = (tahu) => (tahu % 2 === 0 ? "x" : "o");
  const souper = (strana) => (strana === "x" ? "o" : "x");

  // The cells of the longest line of five or more through (x, y) of its
  // stone's side; empty when there is none.
  function petka(deska, x, y, rozmer = ROZMER) {
    const strana = deska[y * rozmer + x];
    let nejdelsi = [];
    if (strana === "-") return nejdelsi;
    for (const [dx, dy] of SMERY) {
      const linie = [[x, y]];
      for (const smer of [1, -1]) {
        for (let k = 1; ; k++) {
          const bx = x + smer * k * dx, by = y + smer * k * dy;
          if (!naPlose(bx, by, rozmer) || deska[by * rozmer + bx] !== strana) break;
          linie.push([bx, by]);
        }
      }
      if (linie.length >= 5 && linie.length > nejdelsi.length) nejdelsi = linie;
    }
    return nejdelsi;
  }

  // The position after the first krok moves of a game (crosses first):
  // { deska, tahy (each with its strana), posledni, vyhra (the five the last
  // move made, or []) }.
  function pozice(tahy, krok = tahy.length, rozmer = ROZMER) {
    const deska = prazdnaDeska(rozmer);
    const polozene = tahy.slice(0, krok).map((t, i) => Object.assign({ strana: naTahu(i) }, t));
    for (const t of polozene) deska[t.y * rozmer + t.x] = t.strana;
    const posledni = polozene[polozene.length - 1];
    return { deska, tahy: polozene, posledni, vyhra: posledni ? petka(deska, posledni.x, posledni.y, rozmer) : [] };
  }

  const api = { ROZMER, prazdnaDeska, naPlose, naTahu, souper, petka, pozice };
  if (typeof module === "object" && module.exports) module.exports = api;
  else vnejsi.gomokuPravidla = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
