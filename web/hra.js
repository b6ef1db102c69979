// A game of a person against gomoku-move, kept as a manager keeps one: the
// engine (motor.js) chooses every one of its moves; the game writes the
// position as the engine's two files, reads back the move and the exit code,
// and ends on a five or a full board. Touches no page when loaded: the page
// and the tests under Node share it (the tests with an engine of their own).
(function (vnejsi) {
  "use strict";

  const vNode = typeof module === "object" && module.exports;
  const { ROZMER, prazdnaDeska, naPlose, petka, souper } = vNode ? require("./pravidla.js") : vnejsi.gomokuPravidla;
  const gomokuLos = vNode ? require("./los.js") : vnejsi.gomokuLos;
  const gomokuKodyKonce = vNode ? require("./kody_konce.js") : vnejsi.gomokuKodyKonce;
  const { textBajtu } = vNode ? require("./motor.js") : vnejsi.gomokuMotor;

  const JMENO_ENGINU = "gomoku-move";
  const NAZEV_STRANY = { x: "crosses", o: "circles" };

  // How the engine found its move, in the words of src/kody_konce.h
  // (kody_konce.js); a five completed and a five blocked are told apart from
  // the board, which holds the move.
  const { VYZNAMY_KODU, DOPLNUJE_PETKU, BLOKUJE_PETKU } = gomokuKodyKonce;
  function jakNalezen(kod, deska, tah, strana) {
    for (const vyznam of VYZNAMY_KODU.filter((v) => v.kod === kod)) {
      if (vyznam.jak !== null) return vyznam.jak;
      if (petka(deska, tah.x, tah.y).length) return `${DOPLNUJE_PETKU}, ${vyznam.kdy}`;
      deska[tah.y * ROZMER + tah.x] = souper(strana);
      const blokuje = petka(deska, tah.x, tah.y).length > 0;
      deska[tah.y * ROZMER + tah.x] = strana;
      if (blokuje) return `${BLOKUJE_PETKU}, ${vyznam.kdy}`;
    }
    return "not an exit code of this engine";
  }

  // The files a manager writes before each move: 20 lines of 20 cells and the
  // side to move, CR LF line ends.
  function souborPlochy(deska) {
    let text = "";
    for (let y = 0; y < ROZMER; y++) text += deska.slice(y * ROZMER, (y + 1) * ROZMER).join("") + "\r\n";
    return text;
  }

  // "tah.dat" as a manager reads it: column, comma, row, anything after ignored.
  function prectiTah(text) {
    const m = /^\s*([+-]?\d+)\s*,\s*([+-]?\d+)/.exec(text);
    return m ? { x: Number(m[1]), y: Number(m[2]) } : null;
  }

  // Random openings: gomoku-match's opening of the same seed (los.js).
  const nahodneZahajeni = (k, seminko) =>
    gomokuLos.nahodneZahajeni(k, seminko, (deska, x, y) => petka(deska, x, y).length > 0);

  const naTahu = (hra) => (hra.tahy.length % 2 === 0 ? "x" : "o");
  // Who won, in the player's words, and with which stones.
  const vyhral = (hra, strana) => `${strana === hra.clovek ? "You" : JMENO_ENGINU} won (${NAZEV_STRANY[strana]})`;

  // Places the side to move's stone; ends the game on a five or a full board.
  function poloz(hra, x, y, ms, kdo, navic) {
    const strana = naTahu(hra);
    hra.deska[y * ROZMER + x] = strana;
    const tah = Object.assign({ x, y, strana, ms, kdo }, navic);
    hra.tahy.push(tah);
    const vyhra = petka(hra.deska, x, y);
    if (vyhra.length) {
      hra.konec = { vitez: strana, petka: vyhra, text: `${vyhral(hra, strana)}: five in a row.` };
    } else if (hra.tahy.length === ROZMER * ROZMER) {
      hra.konec = { vitez: null, petka: [], text: "A draw: the board is full, with no five on it." };
    }
    return tah;
  }

  // The engine plays the side to move: the position goes in as its two
  // files, its move and exit code come back. A move that is not on an empty
  // cell, or none, loses the game for it. hodiny(): now, in ms.
  function tahEnginu(hra, motor, hodiny) {
    const strana = naTahu(hra);
    const zacatek = hodiny();
    const beh = motor.odehraj(souborPlochy(hra.deska), strana + "\r\n");
    const ms = Math.round(hodiny() - zacatek);
    const text = beh.tah === null ? "" : textBajtu(beh.tah);
    const tah = beh.kod === 1 ? null : prectiTah(text);
    let vada = null;
    if (beh.kod === 1) vada = `it rejected the board (${beh.vystup})`;
    else if (!tah) vada = `"tah.dat" holds no move: ${JSON.stringify(text)}`;
    else if (!naPlose(tah.x, tah.y)) vada = `its move ${tah.x},${tah.y} is off the board`;
    else if (hra.deska[tah.y * ROZMER + tah.x] !== "-") vada = `its move ${tah.x},${tah.y} is on an occupied cell`;
    if (vada) {
      const vitez = souper(strana);
      hra.konec = {
        vitez,
        petka: [],
        text: `${vyhral(hra, vitez)}: ${JMENO_ENGINU} (${NAZEV_STRANY[strana]}) lost, ${vada}.`,
      };
      return;
    }
    const polozeny = poloz(hra, tah.x, tah.y, ms, "engine", { kod: beh.kod, zapsano: text });
    polozeny.jak = jakNalezen(beh.kod, hra.deska, tah, strana);
  }

  // A new game, the person playing clovek ("x" or "o"), from zahajeni's
  // random stones ({k, seminko}, or null for an empty board); the engine
  // moves at once when it is its turn.
  function novaHra(clovek, zahajeni, motor, hodiny) {
    const hra = { clovek, tahy: [], deska: prazdnaDeska(), konec: null, zahajeni, kamenuZahajeni: 0 };
    const kameny = zahajeni ? nahodneZahajeni(zahajeni.k, zahajeni.seminko) : [];
    for (const t of kameny) poloz(hra, t.x, t.y, 0, "opening");
    hra.kamenuZahajeni = kameny.length;
    if (!hra.konec && naTahu(hra) !== hra.clovek) tahEnginu(hra, motor, hodiny);
    return hra;
  }

  // A game saved unfinished played on: the record's moves (from 0), the
  // person's as theirs and the others as the engine's, so that a move can be
  // taken back; the engine moves at once when it is its turn.
  function pokracujHru(clovek, tahy, motor, hodiny) {
    const hra = { clovek, tahy: [], deska: prazdnaDeska(), konec: null, zahajeni: null, kamenuZahajeni: 0 };
    for (const t of tahy) poloz(hra, t.x, t.y, t.ms, naTahu(hra) === clovek ? "person" : "engine");
    if (!hra.konec && naTahu(hra) !== hra.clovek) tahEnginu(hra, motor, hodiny);
    return hra;
  }

  const popisZahajeni = (hra) =>
    hra.zahajeni ? `Opening: ${hra.kamenuZahajeni} random stones near the centre, seed ${hra.zahajeni.seminko}.` : "";

  // The person's move at (x, y), taking ms, and the engine's answer; false
  // when it is not the person's turn or the cell is taken.
  function tahCloveka(hra, x, y, ms, motor, hodiny) {
    if (hra.konec || naTahu(hra) !== hra.clovek || !naPlose(x, y)) return false;
    if (hra.deska[y * ROZMER + x] !== "-") return false;
    poloz(hra, x, y, ms, "person");
    if (!hra.konec) tahEnginu(hra, motor, hodiny);
    return true;
  }

  // Back to the person's turn before their last move: the engine's answer
  // and the person's move go; the opening's stones stay.
  const muzeVratit = (hra) => hra.tahy.some((t) => t.kdo === "person");
  function odeber(hra) {
    const t = hra.tahy.pop();
    hra.deska[t.y * ROZMER + t.x] = "-";
    hra.konec = null;
  }
  function vrat(hra) {
    if (!muzeVratit(hra)) return false;
    while (hra.tahy[hra.tahy.length - 1].kdo === "engine") odeber(hra);
    odeber(hra);
    return true;
  }

  // The end from the person's side: "vyhra", "prohra", "remiza", or null
  // while the game goes on.
  const vysledek = (hra) =>
    !hra.konec ? null : !hra.konec.vitez ? "remiza" : hra.konec.vitez === hra.clovek ? "vyhra" : "prohra";

  const api = {
    JMENO_ENGINU, NAZEV_STRANY, jakNalezen, souborPlochy, prectiTah, nahodneZahajeni,
    novaHra, pokracujHru, popisZahajeni, naTahu, tahCloveka, muzeVratit, vrat, vysledek,
  };
  if (vNode) module.exports = api;
  else vnejsi.gomokuHra = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
