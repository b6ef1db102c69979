// The board and the five-in-a-row rules, as gomoku-match judges a game: the
// page, its record reader, the results page of a series and the tests under
// Node share it. The board is 20 x 20 unless a size is given (the results
// page of a series on another board), the rule five or more unless one is
// (the results page of a series under another rule). Touches no page when
// loaded.
(function (vnejsi) {
  "use strict";

  const ROZMER = 20;
  const SMERY = [[1, 0], [0, 1], [1, 1], [1, -1]];

  const prazdnaDeska = (rozmer = ROZMER) => Array(rozmer * rozmer).fill("-");
  const naPlose = (x, y, rozmer = ROZMER) => x >= 0 && x < rozmer && y >= 0 && y < rozmer;
  // Crosses move first: the side to move after this many stones.
  const naTahu = (tahu) => (tahu % 2 === 0 ? "x" : "o");
  const souper = (strana) => (strana === "x" ? "o" : "x");

  // The rules by the code of the pipe protocol's INFO rule, as far as they
  // say which line wins (spolecne's table in the C++ is the same): whether
  // six or more in a row win, for crosses and for circles, and whether a
  // line shut in at both ends by the opponent's stones wins (the board's
  // edge shuts nothing in). Renju's forbidden moves are the manager's alone.
  const PRAVIDLA = [
    { kod: 0, jmeno: "five or more", presah: { x: true, o: true }, zavrenaVyhrava: true },
    { kod: 1, jmeno: "exactly five", presah: { x: false, o: false }, zavrenaVyhrava: true },
    { kod: 4, jmeno: "renju", presah: { x: false, o: true }, zavrenaVyhrava: true },
    { kod: 8, jmeno: "caro with overlines", presah: { x: true, o: true }, zavrenaVyhrava: false },
    { kod: 9, jmeno: "caro", presah: { x: false, o: false }, zavrenaVyhrava: false },
  ];
  // The row of a code; throws on a code no rule has.
  function pravidlo(kod = 0) {
    const radek = PRAVIDLA.find((p) => p.kod === Number(kod));
    if (!radek) throw new Error(`rule ${kod}: not one of ${PRAVIDLA.map((p) => p.kod).join(", ")}`);
    return radek;
  }

  // The cells of the winning line through (x, y) of its stone's side under
  // the rule (a code, 0 unless given): the first that wins, horizontal,
  // vertical, then the two diagonals, (x, y) first; empty when none wins.
  function petka(deska, x, y, rozmer = ROZMER, kod = 0) {
    const { presah, zavrenaVyhrava } = pravidlo(kod);
    const strana = deska[y * rozmer + x];
    if (strana === "-") return [];
    for (const [dx, dy] of SMERY) {
      const linie = [[x, y]];
      let zavrenych = 0;
      for (const smer of [1, -1]) {
        for (let k = 1; ; k++) {
          const bx = x + smer * k * dx, by = y + smer * k * dy;
          if (!naPlose(bx, by, rozmer)) break;
          const bunka = deska[by * rozmer + bx];
          if (bunka !== strana) {
            zavrenych += bunka !== "-";
            break;
          }
          linie.push([bx, by]);
        }
      }
      const vyhrava = (linie.length === 5 || (linie.length > 5 && presah[strana])) && (zavrenych < 2 || zavrenaVyhrava);
      if (vyhrava) return linie;
    }
    return [];
  }

  // The position after the first krok moves of a game (crosses first):
  // { deska, tahy (each with its strana), posledni, vyhra (the line the last
  // move won with under the rule, or []) }.
  function pozice(tahy, krok = tahy.length, rozmer = ROZMER, kod = 0) {
    const deska = prazdnaDeska(rozmer);
    const polozene = tahy.slice(0, krok).map((t, i) => Object.assign({ strana: naTahu(i) }, t));
    for (const t of polozene) deska[t.y * rozmer + t.x] = t.strana;
    const posledni = polozene[polozene.length - 1];
    return { deska, tahy: polozene, posledni, vyhra: posledni ? petka(deska, posledni.x, posledni.y, rozmer, kod) : [] };
  }

  const api = { ROZMER, PRAVIDLA, pravidlo, prazdnaDeska, naPlose, naTahu, souper, petka, pozice };
  if (typeof module === "object" && module.exports) module.exports = api;
  else vnejsi.gomokuPravidla = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
