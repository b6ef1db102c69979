// The board's rules and .psq records as gomoku-match writes and reads them:
// the same checks and the same messages as its reader, so a record the page
// opens is one the manager replays, and the other way round. Touches no page
// when loaded: the page and the tests under Node share it.
(function (vnejsi) {
  "use strict";

  const ROZMER = 20;
  const SMERY = [[1, 0], [0, 1], [1, 1], [1, -1]];
  // A record of a whole game is a few kilobytes; anything past this is not one
  // and is refused from its size alone, before a byte of it is read.
  const NEJVETSI_ZAZNAM = 1048576;
  const ZAHLAVI = "Piskvorky 20x20";

  const prazdnaDeska = () => Array(ROZMER * ROZMER).fill("-");
  const naPlose = (x, y) => x >= 0 && x < ROZMER && y >= 0 && y < ROZMER;
  const naTahu = (tahu) => (tahu % 2 === 0 ? "x" : "o");
  const strany = (s) => (s === "x" ? "crosses" : "circles");

  // The cells of the longest line of five or more through (x, y) of its
  // stone's side; empty when there is none.
  function petka(deska, x, y) {
    const strana = deska[y * ROZMER + x];
    let nejdelsi = [];
    if (strana === "-") return nejdelsi;
    for (const [dx, dy] of SMERY) {
      const linie = [[x, y]];
      for (const smer of [1, -1]) {
        for (let k = 1; ; k++) {
          const bx = x + smer * k * dx, by = y + smer * k * dy;
          if (!naPlose(bx, by) || deska[by * ROZMER + bx] !== strana) break;
          linie.push([bx, by]);
        }
      }
      if (linie.length >= 5 && linie.length > nejdelsi.length) nejdelsi = linie;
    }
    return nejdelsi;
  }

  // vitez: "x", "o", or null for a draw.
  function psq(tahy, jmena, vitez) {
    let text = ZAHLAVI + ", 11:11, 0\n";
    for (const t of tahy) text += `${t.x + 1},${t.y + 1},${t.ms}\n`;
    text += `${jmena[0]}\n${jmena[1]}\n${vitez === "x" ? 1 : vitez === "o" ? 2 : 0}\n`;
    return text;
  }

  // Throws when a file of this many bytes cannot be a record.
  function zkontrolujVelikost(jmenoSouboru, bajtu) {
    if (bajtu > NEJVETSI_ZAZNAM)
      throw new Error(`${jmenoSouboru}: larger than ${NEJVETSI_ZAZNAM} bytes, too large for a .psq record`);
  }

  // A move line as the manager's scanf("%d,%d,%ld") takes it: blanks before
  // each number, nothing after the last.
  const TAH = /^[ \t\n\v\f\r]*([+-]?\d+),[ \t\n\v\f\r]*([+-]?\d+),[ \t\n\v\f\r]*([+-]?\d+)$/;
  const jeVysledek = (r) => r === "0" || r === "1" || r === "2";

  // text: the file's bytes, one character each. Returns { tahy: [{x, y, ms}],
  // jmena, vitez, petka }; throws an Error naming the line of the first fault.
  function prectiPsq(text, jmenoSouboru) {
    const radky = text.split("\n");
    if (radky[radky.length - 1] === "") radky.pop();
    for (let j = 0; j < radky.length; j++) if (radky[j].endsWith("\r")) radky[j] = radky[j].slice(0, -1);
    const vadny = (i, co) => new Error(`${jmenoSouboru}:${i + 1}: ${co}`);
    if (!radky.length || !(radky[0] === ZAHLAVI || radky[0].startsWith(ZAHLAVI + ",")))
      throw vadny(0, `not a 20x20 .psq record (it must begin with "${ZAHLAVI}")`);

    // The moves run up to the two names and the result. A name may look like
    // a move: when the moves would leave no room for them, the last three
    // lines are the names and the result.
    let n = radky.length;
    while (n > 1 && radky[n - 1] === "") n--;
    let i = 1;
    while (i < n && TAH.test(radky[i])) i++;
    if (i + 3 > n && n >= 4 && i > n - 3 && jeVysledek(radky[n - 1])) i = n - 3;
    if (i + 3 > n) throw vadny(Math.min(i, radky.length), "the two names and the result are missing");

    const deska = prazdnaDeska();
    const tahy = [];
    let vyhra = [];
    for (let j = 1; j < i; j++) {
      const m = TAH.exec(radky[j]);
      const x = Number(m[1]) - 1, y = Number(m[2]) - 1;
      if (!naPlose(x, y)) throw vadny(j, `move ${radky[j]} is off the board`);
      if (deska[y * ROZMER + x] !== "-") throw vadny(j, `move ${radky[j]} is on an occupied cell`);
      if (vyhra.length) throw vadny(j, "a move after the game was won");
      deska[y * ROZMER + x] = naTahu(tahy.length);
      tahy.push({ x, y, ms: Number(m[3]) });
      vyhra = petka(deska, x, y);
    }
    const jmena = [radky[i], radky[i + 1]];
    const vysledek = radky[i + 2];
    if (!jeVysledek(vysledek)) throw vadny(i + 2, `the result must be 0, 1 or 2, not "${vysledek}"`);
    const vitez = vysledek === "1" ? "x" : vysledek === "2" ? "o" : null;
    for (let j = i + 3; j < radky.length; j++)
      if (radky[j] !== "") throw vadny(j, "unexpected line after the result");

    // The result must be one the board allows: a five wins for its side; with
    // no five, a full board is a draw, and otherwise the side to move lost
    // (it gave no valid move or resigned).
    const rozpor = (proc) => vadny(i + 2, `the result ${vysledek} contradicts the board: ${proc}`);
    if (vyhra.length) {
      const [x, y] = vyhra[0];
      const strana = deska[y * ROZMER + x];
      if (vitez !== strana) throw rozpor(`${strany(strana)} have five in a row`);
    } else if (tahy.length === ROZMER * ROZMER) {
      if (vitez !== null) throw rozpor("it is full and holds no five");
    } else if (vitez === null) {
      throw rozpor("a draw needs a full board");
    } else if (vitez === naTahu(tahy.length)) {
      throw rozpor(`no five, and ${strany(vitez)} were to move, so only they can have lost`);
    }
    return { tahy, jmena, vitez, petka: vyhra };
  }

  const api = { ROZMER, NEJVETSI_ZAZNAM, prazdnaDeska, naPlose, petka, psq, zkontrolujVelikost, prectiPsq };
  if (typeof module === "object" && module.exports) module.exports = api;
  else vnejsi.gomokuZaznam = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
