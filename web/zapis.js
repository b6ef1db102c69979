// .psq records as gomoku-match writes them, of the games played in the page.
// Touches no page when loaded: the page and the tests under Node share it.
(function (vnejsi) {
  "use strict";

  const { ZAHLAVI } = typeof module === "object" && module.exports ? require("./zaznam.js") : vnejsi.gomokuZaznam;

  // tahy: [{x, y, ms}] from 0; vitez: "x", "o", or null for a draw. The end
  // code goes last, as the Windows manager writes it: 0 a normal end, 15 a
  // timeout, -2 an error; -1 a game saved unfinished, which has no result
  // line (the names, then -1, as its readers take an unfinished game).
  function psq(tahy, jmena, vitez, kod = 0) {
    let text = ZAHLAVI + ", 11:11, 0\n";
    for (const t of tahy) text += `${t.x + 1},${t.y + 1},${t.ms}\n`;
    text += `${jmena[0]}\n${jmena[1]}\n`;
    if (kod !== -1) text += `${vitez === "x" ? 1 : vitez === "o" ? 2 : 0}\n`;
    return text + `${kod}\n`;
  }

  // The record of a game of the page (hra.js): the person named as
  // gomoku-match names one, and the end code -2 for a loss with no five (the
  // engine's fault), else 0; a game in progress is saved unfinished (-1).
  function zaznamHry(hra, jmenoCloveka, jmenoEnginu) {
    const jmena = hra.clovek === "x" ? [jmenoCloveka, jmenoEnginu] : [jmenoEnginu, jmenoCloveka];
    if (!hra.konec) return psq(hra.tahy, jmena, null, -1);
    const kod = hra.konec.vitez && !hra.konec.petka.length ? -2 : 0;
    return psq(hra.tahy, jmena, hra.konec.vitez, kod);
  }

  // The name of a download made at this local time: gomoku-YYYYMMDD-HHMMSS.psq.
  function jmenoStazeneho(ted) {
    const cislo = (n) => String(n).padStart(2, "0");
    return `gomoku-${ted.getFullYear()}${cislo(ted.getMonth() + 1)}${cislo(ted.getDate())}-` +
      `${cislo(ted.getHours())}${cislo(ted.getMinutes())}${cislo(ted.getSeconds())}.psq`;
  }

  const api = { psq, zaznamHry, jmenoStazeneho };
  if (typeof module === "object" && module.exports) module.exports = api;
  else vnejsi.gomokuZapis = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
