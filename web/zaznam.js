// .psq records of a 20 x 20 game as gomoku-match reads them: the same checks
// and the same messages as its reader, so a record the page opens is one the
// manager replays, and a 20 x 20 record the manager replays the page opens.
// The page plays the 20 x 20 engine, so it refuses the other sizes that the
// manager reads. The board's rules are pravidla.js's.
// Touches no page when loaded: the page and the tests under Node share it.
(function (vnejsi) {
  "use strict";

  const { ROZMER, prazdnaDeska, naPlose, naTahu, petka } =
    typeof module === "object" && module.exports ? require("./pravidla.js") : vnejsi.gomokuPravidla;
  // A record of a whole game is a few kilobytes; anything past this is not one
  // and is refused from its size alone, before a byte of it is read.
  const NEJVETSI_ZAZNAM = 1048576;
  const ZAHLAVI = "Piskvorky 20x20";

  const strany = (s) => (s === "x" ? "crosses" : "circles");

  // Throws when a file of this many bytes cannot be a record.
  function zkontrolujVelikost(jmenoSouboru, bajtu) {
    if (bajtu > NEJVETSI_ZAZNAM)
      throw new Error(`${jmenoSouboru}: larger than ${NEJVETSI_ZAZNAM} bytes, too large for a .psq record`);
  }

  // A move line as the manager reads it: blanks before each number, nothing
  // after the last; the column and row must fit 32 bits and the time 64, or
  // the move is refused (a 4294967297 does not wrap to 1).
  const TAH = /^[ \t\n\v\f\r]*([+-]?\d+),[ \t\n\v\f\r]*([+-]?\d+),[ \t\n\v\f\r]*([+-]?\d+)$/;
  const vRozsahu = (cislo, bitu) => {
    const n = BigInt(cislo), mez = 1n << BigInt(bitu - 1);
    return n >= -mez && n < mez;
  };
  const jeVysledek = (r) => r === "0" || r === "1" || r === "2";
  const jeKod = (r) => r === "0" || r === "15" || r === "-2" || r === "-1";
  // The judge's server's last line: "result,tournament".
  const jeSoudce = (r) => /^[012],/.test(r);
  // The Windows manager declares a draw at width x height - 25 stones only;
  // its batch games end with 0 whatever the end.
  const REMIZA_WINDOWS = ROZMER * ROZMER - 25;

  // A record saved by a Windows editor, as bytes one character each: a UTF-8
  // byte-order mark dropped, UTF-16 (by its mark, either byte order) made UTF-8.
  function jakoUtf8(text) {
    if (text.startsWith("\xEF\xBB\xBF")) return text.slice(3);
    const le = text.startsWith("\xFF\xFE");
    if (!le && !text.startsWith("\xFE\xFF")) return text;
    let znaky = "";
    for (let i = 2; i + 1 < text.length; i += 2) {
      const a = text.charCodeAt(i), b = text.charCodeAt(i + 1);
      znaky += String.fromCharCode(le ? a | (b << 8) : (a << 8) | b);
    }
    // Half a surrogate pair becomes U+FFFD, as the manager makes it.
    const bajty = new TextEncoder().encode(znaky.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, "\uFFFD"));
    let vysledek = "";
    for (const b of bajty) vysledek += String.fromCharCode(b);
    return vysledek;
  }

  // The result from what the record claims (vitez "x", "o", null a draw, or
  // undefined: only the end code kod) and the board. Returns the game's end
  // { vitez, bezVysledku } or throws through rozpor(why).
  function urciVysledek(deska, tahy, vyhra, vitez, kod, rozpor) {
    const naRade = naTahu(tahy.length);
    if (vyhra.length) {
      const [x, y] = vyhra[0];
      const strana = deska[y * ROZMER + x];
      if (vitez !== undefined && vitez !== strana) throw rozpor(`${strany(strana)} have five in a row`);
      return { vitez: strana, bezVysledku: false };
    }
    if (tahy.length === ROZMER * ROZMER) {
      if (vitez !== undefined && vitez !== null) throw rozpor("it is full and holds no five");
      return { vitez: null, bezVysledku: false };
    }
    if (vitez !== undefined) {
      if (vitez === naRade) throw rozpor(`no five, and ${strany(vitez)} were to move, so only they can have lost`);
      return { vitez, bezVysledku: false };
    }
    if (kod === 15 || kod === -2 || (kod === 0 && tahy.length < REMIZA_WINDOWS))
      return { vitez: naRade === "x" ? "o" : "x", bezVysledku: false };
    // 0 at the Windows manager's limit: its draw; -1: saved from a window,
    // the end not on the board.
    return { vitez: null, bezVysledku: kod === -1 };
  }

  // text: the file's bytes, one character each. Returns { tahy: [{x, y, ms}],
  // jmena, vitez, petka, kod, bezVysledku }; throws an Error naming the line of
  // the first fault. The end is the names, our result and the end code (4
  // lines), the names and a result or an end code (3), or an end code alone.
  function prectiPsq(text, jmenoSouboru) {
    const radky = jakoUtf8(text).split("\n");
    if (radky[radky.length - 1] === "") radky.pop();
    for (let j = 0; j < radky.length; j++) if (radky[j].endsWith("\r")) radky[j] = radky[j].slice(0, -1);
    const vadny = (i, co) => new Error(`${jmenoSouboru}:${i + 1}: ${co}`);
    if (!radky.length || !(radky[0] === ZAHLAVI || radky[0].startsWith(ZAHLAVI + ",")))
      throw vadny(0, `not a 20x20 .psq record (it must begin with "${ZAHLAVI}")`);

    let n = radky.length;
    while (n > 1 && radky[n - 1] === "") n--;
    let i = 1;
    while (i < n && TAH.test(radky[i])) i++;
    const odSoudce = n >= 2 && radky[n - 2] === "-1" && jeSoudce(radky[n - 1]);
    const sedi = (s) => {
      const k = n - s;
      return (k === 1 && jeKod(radky[n - 1])) ||
        (k === 3 && (jeVysledek(radky[n - 1]) || jeKod(radky[n - 1]))) ||
        (k === 4 && jeVysledek(radky[n - 2]) && jeKod(radky[n - 1])) ||
        (k === 4 && odSoudce);
    };
    // Where the end may begin, most likely first: our own four lines (a name
    // that looks like a move taken as the name), what follows the moves, then
    // the last four or three lines. The first that makes a game by the rules
    // is the record.
    const zacatky = [];
    const zkus = (s) => { if (s >= 1 && s <= i && sedi(s) && !zacatky.includes(s)) zacatky.push(s); };
    if (n >= 5 && radky[n - 1] !== "-1") zkus(n - 4);
    zkus(i);
    if (n >= 5) zkus(n - 4);
    if (n >= 4) zkus(n - 3);
    if (!zacatky.length) {
      const s = i, k = n - s;
      if (k === 3)
        throw vadny(n - 1, `the last line must be a result (0, 1 or 2) or an end code (0, 15, -2 or -1), not "${radky[n - 1]}"`);
      if (k >= 4 && !jeVysledek(radky[s + 2])) throw vadny(s + 2, `the result must be 0, 1 or 2, not "${radky[s + 2]}"`);
      if (k >= 4 && !jeKod(radky[s + 3])) throw vadny(s + 3, `the end code must be 0, 15, -2 or -1, not "${radky[s + 3]}"`);
      if (k > 4) throw vadny(s + 4, "unexpected line after the end code");
      throw vadny(Math.min(i, radky.length), "the two names and the result are missing");
    }

    const precti = (s) => {
      const deska = prazdnaDeska();
      const tahy = [];
      let vyhra = [];
      for (let j = 1; j < s; j++) {
        const m = TAH.exec(radky[j]);
        if (!vRozsahu(m[1], 32) || !vRozsahu(m[2], 32) || !vRozsahu(m[3], 64))
          throw vadny(j, `move ${radky[j]}: a number out of range`);
        const x = Number(m[1]) - 1, y = Number(m[2]) - 1;
        if (!naPlose(x, y)) throw vadny(j, `move ${radky[j]} is off the board`);
        if (deska[y * ROZMER + x] !== "-") throw vadny(j, `move ${radky[j]} is on an occupied cell`);
        if (vyhra.length) throw vadny(j, "a move after the game was won");
        deska[y * ROZMER + x] = naTahu(tahy.length);
        tahy.push({ x, y, ms: Number(m[3]) });
        vyhra = petka(deska, x, y);
      }
      const jmena = n - s >= 3 ? [radky[s], radky[s + 1]] : ["", ""];
      // Ours end with the result, or the result and the end code; the Windows
      // manager's and the judge's with an end code. "0" is either: a draw, or
      // a normal end, whose winner the board shows.
      const posledni = radky[n - 1];
      const zVysledku = (r) => (r === "1" ? "x" : r === "2" ? "o" : null);
      let vitez, kod = 0;
      if (odSoudce) {
        vitez = zVysledku(posledni[0]);
        kod = -1;
      } else if (n - s === 4) {
        vitez = zVysledku(radky[n - 2]);
        kod = Number(posledni);
      } else if (n - s === 3 && (posledni === "1" || posledni === "2")) {
        vitez = zVysledku(posledni);
      } else {
        kod = Number(posledni);
      }
      const radek = n - s === 4 && !odSoudce ? n - 2 : n - 1;
      const rozpor = (proc) => vadny(radek, `the result ${radky[radek]} contradicts the board: ${proc}`);
      const konec = urciVysledek(deska, tahy, vyhra, vitez, kod, rozpor);
      return { tahy, jmena, vitez: konec.vitez, petka: vyhra, kod, bezVysledku: konec.bezVysledku };
    };
    // A record that is none is refused for what is wrong with the first.
    let prvni = null;
    for (const s of zacatky) {
      try {
        return precti(s);
      } catch (e) {
        if (!prvni) prvni = e;
      }
    }
    throw prvni;
  }

  // The result line of a record read, worded as gomoku-match words it;
  // sPetkou: the last move made a five.
  function vysledekZaznamu(zaznam, sPetkou) {
    if (zaznam.bezVysledku) return "Result: none on the board (the record ends with -1, saved unfinished).";
    if (!zaznam.vitez) return "Result: a draw.";
    const kdo = zaznam.vitez === "x" ? `crosses (${zaznam.jmena[0]})` : `circles (${zaznam.jmena[1]})`;
    return `Result: ${kdo} won${sPetkou ? " with five in a row" : ""}.`;
  }

  const api = { ZAHLAVI, NEJVETSI_ZAZNAM, zkontrolujVelikost, prectiPsq, vysledekZaznamu };
  if (typeof module === "object" && module.exports) module.exports = api;
  else vnejsi.gomokuZaznam = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
