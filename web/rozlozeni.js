// Where the board goes on a screen: beside the panel (the controls) or above
// it, and how wide it is. Of the two, the layout that gives the larger board
// with cells of at least 16 px, so that a phone turned sideways gets the
// board as tall as the screen with the panel beside it, and a tablet upright
// the board across its width with the panel below. Touches no page when
// loaded: usporadej(document) measures and applies it, rozloz() is the rule.
(function (vnejsi) {
  "use strict";

  // The board's width in cells: 20 columns and the track of the row labels
  // (deska.css: 0.8 of a cell).
  const SIRKA_V_BUNKACH = 20.8;
  const NEJMENSI_BUNKA = 16;
  // The panel beside the board is never narrower than this (its buttons in
  // two rows at most).
  const NEJUZSI_PANEL = 288;

  // mira: the screen's size (sirka, vyska), the page's margin (okraj, each
  // side) and gap (mezera), and what must be in view with a board above it:
  // the title above the board (nad), the status and the main buttons below
  // it (pod). Gives { vedle, deska }: the panel beside the board (true) or
  // below it, and the board's width in px.
  function rozloz({ sirka, vyska, okraj, mezera, nad, pod }) {
    const nejmensi = NEJMENSI_BUNKA * SIRKA_V_BUNKACH;
    const vedle = Math.min(vyska - 2 * okraj, sirka - 2 * okraj - mezera - NEJUZSI_PANEL);
    const nadPanelem = Math.min(sirka - 2 * okraj, vyska - 2 * okraj - nad - pod - 2 * mezera);
    if (vedle >= nejmensi && vedle >= nadPanelem) return { vedle: true, deska: Math.floor(vedle) };
    if (nadPanelem >= nejmensi) return { vedle: false, deska: Math.floor(nadPanelem) };
    // No layout shows the whole board with the controls at that size: the
    // board fills the width, and the panel follows below it.
    return { vedle: false, deska: Math.floor(sirka - 2 * okraj) };
  }

  const px = (hodnota) => parseFloat(hodnota) || 0;
  const vyskaSOkraji = (prvek, okno) => {
    const styl = okno.getComputedStyle(prvek);
    return prvek.getBoundingClientRect().height + px(styl.marginTop) + px(styl.marginBottom);
  };

  // Lays the page out for its window: the board's width into --deska, the
  // layout into body's data-rozlozeni ("vedle" or "pod"). What must be in
  // view below the board is measured as the panel stands above it.
  function usporadej(dokument) {
    const okno = dokument.defaultView;
    const telo = dokument.body;
    telo.dataset.rozlozeni = "pod";
    const styl = okno.getComputedStyle(telo);
    const stav = dokument.getElementById("stav");
    const hlavni = dokument.getElementById("hlavni");
    const rozlozeni = rozloz({
      sirka: dokument.documentElement.clientWidth,
      vyska: okno.innerHeight,
      okraj: px(styl.paddingTop),
      mezera: px(styl.rowGap),
      nad: vyskaSOkraji(dokument.querySelector("header h1"), okno),
      pod: hlavni.getBoundingClientRect().bottom - stav.getBoundingClientRect().top + px(okno.getComputedStyle(hlavni).marginBottom),
    });
    telo.dataset.rozlozeni = rozlozeni.vedle ? "vedle" : "pod";
    telo.style.setProperty("--deska", `${rozlozeni.deska}px`);
    return rozlozeni;
  }

  const api = { rozloz, usporadej, SIRKA_V_BUNKACH, NEJMENSI_BUNKA };
  if (typeof module === "object" && module.exports) module.exports = api;
  else vnejsi.gomokuRozlozeni = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
