// The board drawn into an element of a page: the browser board and the
// results page of a series draw it alike (deska.css gives its look). Touches
// no page when loaded: everything it draws into is handed to it.
(function (vnejsi) {
  "use strict";

  const { ROZMER } = typeof module === "object" && module.exports ? require("./pravidla.js") : vnejsi.gomokuPravidla;
  const KAMEN = { "-": "empty", x: "cross", o: "circle" };
  const ZNAK = { x: "✕", o: "◯" };

  // Coordinates as the engine counts them (zapis "cisla": column and row
  // 0..19), or as the openings are written in the field ("pismena": the
  // column a letter from "a", the row a number from 1, both from the
  // upper-left corner, a1 .. t20).
  const PISMENA = "abcdefghijklmnopqrst";
  const popisSloupce = (x, zapis) => (zapis === "pismena" ? PISMENA[x] : String(x));
  const popisRadku = (y, zapis) => (zapis === "pismena" ? String(y + 1) : String(y));
  const popisPole = (x, y, zapis) => (zapis === "pismena" ? PISMENA[x] + (y + 1) : `${x},${y}`);

  // Where a key moves the board's focus from (x, y): the arrows a cell, Home
  // and End to the ends of the row (the cell may be off the board); null for
  // another key.
  const KROKY_SIPEK = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  function posunKlavesou(klic, x, y) {
    if (KROKY_SIPEK[klic]) return { x: x + KROKY_SIPEK[klic][0], y: y + KROKY_SIPEK[klic][1] };
    if (klic === "Home") return { x: 0, y };
    if (klic === "End") return { x: ROZMER - 1, y };
    return null;
  }

  // The board's size, as postavDesku built it.
  const rozmerDesky = (plocha) => Number(plocha.dataset.rozmer) || ROZMER;
  const bunka = (plocha, x, y) => plocha.querySelector(`.bunka[data-x="${x}"][data-y="${y}"]`);

  // Fills the empty element plocha with the board: a row of column labels,
  // then rozmer rows of a label and rozmer cells (20 unless given). The board is a grid of fixed tracks
  // (deska.css): what a cell holds never changes the size of a cell, so
  // nothing moves as stones are placed. naKlik and naKlavesu(event, x, y)
  // hear the clicks and the keys on a cell.
  function postavDesku(plocha, naKlik, naKlavesu, rozmer = ROZMER) {
    const dokument = plocha.ownerDocument;
    plocha.dataset.rozmer = rozmer;
    if (rozmer !== ROZMER) plocha.style.setProperty("--rozmer", rozmer);
    const prvek = (trida, role) => {
      const p = dokument.createElement("div");
      p.className = trida;
      if (role) p.setAttribute("role", role);
      return p;
    };
    const hlavicka = prvek("radek", "row");
    hlavicka.appendChild(prvek("roh"));
    for (let x = 0; x < rozmer; x++) {
      const p = prvek("popisek sloupec", "columnheader");
      p.dataset.sloupec = x;
      hlavicka.appendChild(p);
    }
    plocha.appendChild(hlavicka);
    for (let y = 0; y < rozmer; y++) {
      const radek = prvek("radek", "row");
      const p = prvek("popisek radek-cislo", "rowheader");
      p.dataset.radek = y;
      radek.appendChild(p);
      for (let x = 0; x < rozmer; x++) {
        const b = prvek("bunka", "gridcell");
        b.dataset.x = x;
        b.dataset.y = y;
        b.appendChild(prvek("cislo"));
        radek.appendChild(b);
      }
      plocha.appendChild(radek);
    }
    const zBunky = (udalost, kam) => {
      const b = udalost.target.closest(".bunka");
      if (b) kam(udalost, Number(b.dataset.x), Number(b.dataset.y));
    };
    if (naKlik) plocha.addEventListener("click", (udalost) => zBunky(udalost, naKlik));
    if (naKlavesu) plocha.addEventListener("keydown", (udalost) => zBunky(udalost, naKlavesu));
  }

  // Draws a position (pravidla.js's pozice: deska, tahy, posledni, and the
  // five vyhra; znacka, a cell marked to be played, if any) on a board
  // postavDesku built; volby: { cislaTahu, zapis }; kurzor: the cell that
  // takes the focus.
  function vykresliDesku(plocha, pozice, volby, kurzor) {
    const { deska, tahy, posledni, vyhra, znacka } = pozice;
    const rozmer = rozmerDesky(plocha);
    const cisloTahu = new Map(tahy.map((t, i) => [t.y * rozmer + t.x, i + 1]));
    const vPetce = new Set(vyhra.map(([x, y]) => y * rozmer + x));
    const zapis = volby.zapis;
    plocha.classList.toggle("s-cisly", volby.cislaTahu);
    plocha.setAttribute("aria-label", `the board, columns ${popisSloupce(0, zapis)} to ${popisSloupce(rozmer - 1, zapis)}, rows ${popisRadku(0, zapis)} to ${popisRadku(rozmer - 1, zapis)}`);
    for (const p of plocha.querySelectorAll(".sloupec")) {
      p.textContent = popisSloupce(Number(p.dataset.sloupec), zapis);
      p.classList.toggle("znacka", !!znacka && znacka.x === Number(p.dataset.sloupec));
    }
    for (const p of plocha.querySelectorAll(".radek-cislo")) {
      p.textContent = popisRadku(Number(p.dataset.radek), zapis);
      p.classList.toggle("znacka", !!znacka && znacka.y === Number(p.dataset.radek));
    }
    for (const b of plocha.querySelectorAll(".bunka")) {
      const x = Number(b.dataset.x), y = Number(b.dataset.y);
      const i = y * rozmer + x;
      const kamen = deska[i];
      const cislo = cisloTahu.get(i);
      b.className = "bunka " + (kamen === "-" ? "prazdne" : kamen);
      if (posledni && i === posledni.y * rozmer + posledni.x) b.classList.add("posledni");
      if (vPetce.has(i)) b.classList.add("petka");
      if (znacka && i === znacka.y * rozmer + znacka.x) b.classList.add("znacka");
      b.tabIndex = i === kurzor.y * rozmer + kurzor.x ? 0 : -1;
      const oznacena = b.classList.contains("znacka") ? ", marked" : "";
      b.setAttribute("aria-label", `${popisPole(x, y, zapis)} ${KAMEN[kamen]}${cislo ? `, move ${cislo}` : ""}${oznacena}`);
      b.firstChild.textContent = cislo || "";
      b.firstChild.classList.toggle("dlouhe", cislo >= 100);
    }
  }

  // The focus of the board moved to (x, y).
  function presunKurzor(plocha, x, y) {
    for (const b of plocha.querySelectorAll(".bunka[tabindex='0']")) b.tabIndex = -1;
    const cil = bunka(plocha, x, y);
    cil.tabIndex = 0;
    cil.focus();
  }

  // The list of moves (an <ol>): the side's mark, the cell, who played it
  // (kdo(t)), and what popis(t) says of it (engine moves: the exit code);
  // scrolled to the last.
  function vypisTahy(seznam, tahy, zapis, kdo, popis) {
    const dokument = seznam.ownerDocument;
    seznam.replaceChildren();
    for (const t of tahy) {
      const li = dokument.createElement("li");
      const kus = (znacka, trida, text) => {
        const p = dokument.createElement(znacka);
        if (trida) p.className = trida;
        p.textContent = text;
        li.append(" ", p);
      };
      li.append(ZNAK[t.strana]);
      kus("b", "", popisPole(t.x, t.y, zapis));
      kus("span", "kdo", kdo(t));
      kus("span", "jak", "");
      if (popis) popis(t, li);
      seznam.appendChild(li);
    }
    seznam.scrollTop = seznam.scrollHeight;
  }

  const api = { popisSloupce, popisRadku, popisPole, posunKlavesou, postavDesku, vykresliDesku, presunKurzor, vypisTahy };
  if (typeof module === "object" && module.exports) module.exports = api;
  else vnejsi.gomokuKresba = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
