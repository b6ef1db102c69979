// The page: a person against gomoku-move. The engine chooses every one of its
// moves (motor.js); the page only keeps the game as a manager does: it writes
// the position as the engine's two files, reads back the move and the exit
// code, and ends the game on a five or a full board.
"use strict";

const ROZMER = 20;
const JMENO_ENGINU = "gomoku-move";
const JMENO_CLOVEKA = "human"; // as gomoku-match names a person in its records
const NAZEV_STRANY = { x: "crosses", o: "circles" };
const ZNAK = { x: "✕", o: "◯" };
const KAMEN = { "-": "empty", x: "cross", o: "circle" };

// How the engine found its move, in the words of src/kody_konce.h
// (kody_konce.js); a five completed and a five blocked are told apart from
// the board.
const { VYZNAMY_KODU, DOPLNUJE_PETKU, BLOKUJE_PETKU } = gomokuKodyKonce;
function jakNalezen(kod, deska, tah, strana) {
  for (const vyznam of VYZNAMY_KODU.filter((v) => v.kod === kod)) {
    if (vyznam.jak !== null) return vyznam.jak;
    if (petka(deska, tah.x, tah.y).length) return `${DOPLNUJE_PETKU}, ${vyznam.kdy}`;
    const souper = strana === "x" ? "o" : "x";
    deska[tah.y * ROZMER + tah.x] = souper;
    const blokuje = petka(deska, tah.x, tah.y).length > 0;
    deska[tah.y * ROZMER + tah.x] = strana;
    if (blokuje) return `${BLOKUJE_PETKU}, ${vyznam.kdy}`;
  }
  return "not an exit code of this engine";
}

// ---- The board and the five-in-a-row rule (five or more wins) ----
const { prazdnaDeska, naPlose, petka, psq, prectiPsq, zkontrolujVelikost } = gomokuZaznam; // zaznam.js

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

// ---- Random openings: gomoku-match's opening of the same seed (los.js) ----
const nahodneZahajeni = (k, seminko) =>
  gomokuLos.nahodneZahajeni(k, seminko, (deska, x, y) => petka(deska, x, y).length > 0);

// ---- Options, kept in the browser ----
const KLIC_VOLEB = "gomoku-move.volby";
const volby = { cislaTahu: false, zapis: "cisla" };
function nactiVolby() {
  let ulozene = null;
  try {
    ulozene = JSON.parse(localStorage.getItem(KLIC_VOLEB));
  } catch (chyba) {
    // No storage (a private window) or something else under the key: the defaults stay.
  }
  if (ulozene && typeof ulozene === "object") {
    volby.cislaTahu = ulozene.cislaTahu === true;
    volby.zapis = ulozene.zapis === "pismena" ? "pismena" : "cisla";
  }
}
function ulozVolby() {
  try {
    localStorage.setItem(KLIC_VOLEB, JSON.stringify(volby));
  } catch (chyba) {
    // The options then last as long as the page.
  }
}

// Coordinates as the engine counts them (column and row 0..19), or as the
// openings are written in the field: the column a letter from "a", the row
// a number from 1, both from the upper-left corner (a1 .. t20).
const PISMENA = "abcdefghijklmnopqrst";
const popisSloupce = (x) => (volby.zapis === "pismena" ? PISMENA[x] : String(x));
const popisRadku = (y) => (volby.zapis === "pismena" ? String(y + 1) : String(y));
const popisPole = (x, y) => (volby.zapis === "pismena" ? PISMENA[x] + (y + 1) : `${x},${y}`);

// ---- The game ----
const $ = (id) => document.getElementById(id);
let motor = null;
let hra = null; // { clovek, tahy: [{x, y, strana, ms, kdo, kod?, jak?}], deska, konec, zahajeni }
let zaznam = null; // an opened record being stepped through: { jmeno, tahy, jmena, vitez, krok }
let casTahu = 0; // when the person's turn began

function novaHra(zahajeni) {
  zaznam = null;
  hra = { clovek: document.querySelector('input[name="strana"]:checked').value, tahy: [], deska: prazdnaDeska(), konec: null, zahajeni };
  const kamenyZahajeni = zahajeni ? nahodneZahajeni(zahajeni.k, zahajeni.seminko) : [];
  for (const t of kamenyZahajeni) poloz(t.x, t.y, 0, "opening");
  $("info-zahajeni").textContent = zahajeni
    ? `Opening: ${kamenyZahajeni.length} random stones near the centre, seed ${zahajeni.seminko}.`
    : "";
  if (!hra.konec && naTahu() !== hra.clovek) tahEnginu();
  casTahu = performance.now();
  vykresli();
}

const naTahu = () => (hra.tahy.length % 2 === 0 ? "x" : "o");
// Who won, in the player's words, and with which stones.
const vyhral = (strana) => `${strana === hra.clovek ? "You" : JMENO_ENGINU} won (${NAZEV_STRANY[strana]})`;

function poloz(x, y, ms, kdo, navic) {
  const strana = naTahu();
  hra.deska[y * ROZMER + x] = strana;
  const tah = Object.assign({ x, y, strana, ms, kdo }, navic);
  hra.tahy.push(tah);
  const vyhra = petka(hra.deska, x, y);
  if (vyhra.length) {
    hra.konec = { vitez: strana, petka: vyhra, text: `${vyhral(strana)}: five in a row.` };
  } else if (hra.tahy.length === ROZMER * ROZMER) {
    hra.konec = { vitez: null, petka: [], text: "A draw: the board is full, with no five on it." };
  }
  return tah;
}

// The engine plays the side to move: the position goes in as its two files,
// its move and exit code come back.
function tahEnginu() {
  const strana = naTahu();
  const zacatek = performance.now();
  const beh = motor.odehraj(souborPlochy(hra.deska), strana + "\r\n");
  const ms = Math.round(performance.now() - zacatek);
  const text = beh.tah === null ? "" : gomokuMotor.textBajtu(beh.tah);
  const tah = beh.kod === 1 ? null : prectiTah(text);
  let vada = null;
  if (beh.kod === 1) vada = `it rejected the board (${beh.vystup})`;
  else if (!tah) vada = `"tah.dat" holds no move: ${JSON.stringify(text)}`;
  else if (!naPlose(tah.x, tah.y)) vada = `its move ${tah.x},${tah.y} is off the board`;
  else if (hra.deska[tah.y * ROZMER + tah.x] !== "-") vada = `its move ${tah.x},${tah.y} is on an occupied cell`;
  if (vada) {
    const souper = strana === "x" ? "o" : "x";
    hra.konec = {
      vitez: souper,
      petka: [],
      text: `${vyhral(souper)}: ${JMENO_ENGINU} (${NAZEV_STRANY[strana]}) lost, ${vada}.`,
    };
    return;
  }
  const polozeny = poloz(tah.x, tah.y, ms, "engine", { kod: beh.kod, zapsano: text });
  polozeny.jak = jakNalezen(beh.kod, hra.deska, tah, strana);
}

function klik(x, y) {
  if (zaznam || !hra || hra.konec || naTahu() !== hra.clovek) return;
  if (hra.deska[y * ROZMER + x] !== "-") return;
  kurzor = { x, y };
  poloz(x, y, Math.round(performance.now() - casTahu), "person");
  if (!hra.konec) tahEnginu();
  casTahu = performance.now();
  vykresli();
}

// Back to the person's turn before their last move: the engine's answer and
// the person's move go; the opening's stones stay.
function vratTahy() {
  if (zaznam || !muzeVratit()) return;
  while (hra.tahy[hra.tahy.length - 1].kdo === "engine") odeber();
  odeber();
  casTahu = performance.now();
  vykresli();
}
const muzeVratit = () => hra && hra.tahy.some((t) => t.kdo === "person");
function odeber() {
  const t = hra.tahy.pop();
  hra.deska[t.y * ROZMER + t.x] = "-";
  hra.konec = null;
}

// A record holds a result, so only a finished game is saved: a game half
// played has none that would be true.
function stahni() {
  if (zaznam || !hra.konec) return;
  const jmena = hra.clovek === "x" ? [JMENO_CLOVEKA, JMENO_ENGINU] : [JMENO_ENGINU, JMENO_CLOVEKA];
  // The end code: -2 for a loss with no five (the engine's fault), else 0.
  const kod = hra.konec.vitez && !hra.konec.petka.length ? -2 : 0;
  const text = psq(hra.tahy, jmena, hra.konec.vitez, kod);
  const ted = new Date();
  const cislo = (n) => String(n).padStart(2, "0");
  const odkaz = document.createElement("a");
  odkaz.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
  odkaz.download = `gomoku-${ted.getFullYear()}${cislo(ted.getMonth() + 1)}${cislo(ted.getDate())}-${cislo(ted.getHours())}${cislo(ted.getMinutes())}${cislo(ted.getSeconds())}.psq`;
  odkaz.click();
  setTimeout(() => URL.revokeObjectURL(odkaz.href), 60000);
}

function ukazChybu(zprava) {
  $("stav").textContent = zprava;
  $("stav").classList.add("chyba");
}

// The size is known before a byte is read: a file that cannot be a record is
// refused at once, whatever it holds.
function otevriZaznam(soubor) {
  zaznam = null;
  vykresli();
  try {
    zkontrolujVelikost(soubor.name, soubor.size);
  } catch (chyba) {
    ukazChybu(chyba.message);
    return;
  }
  $("stav").textContent = `Reading ${soubor.name}…`;
  const cteni = new FileReader();
  cteni.onerror = () => ukazChybu(`${soubor.name}: cannot be read`);
  cteni.onload = () => {
    // One character per byte, as the manager reads the file.
    const bajty = new Uint8Array(cteni.result);
    let text = "";
    for (let i = 0; i < bajty.length; i += 8192) text += String.fromCharCode.apply(null, bajty.subarray(i, i + 8192));
    try {
      zaznam = Object.assign(prectiPsq(text, soubor.name), { jmeno: soubor.name, krok: 0 });
    } catch (chyba) {
      zaznam = null;
      vykresli();
      ukazChybu(chyba.message);
      return;
    }
    vykresli();
  };
  cteni.readAsArrayBuffer(soubor);
}

function krokZaznamu(kam) {
  if (!zaznam) return;
  zaznam.krok = Math.max(0, Math.min(zaznam.tahy.length, kam));
  vykresli();
}

// The board from the keyboard: one cell takes the focus, the arrows move it
// (Home and End to the ends of the row), Enter or the space bar plays there.
let kurzor = { x: 10, y: 10 };
const KROKY_SIPEK = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
function klavesa(udalost, x, y) {
  if (udalost.key === "Enter" || udalost.key === " ") {
    udalost.preventDefault();
    klik(x, y);
    return;
  }
  let nx = x, ny = y;
  if (KROKY_SIPEK[udalost.key]) {
    nx += KROKY_SIPEK[udalost.key][0];
    ny += KROKY_SIPEK[udalost.key][1];
  } else if (udalost.key === "Home") {
    nx = 0;
  } else if (udalost.key === "End") {
    nx = ROZMER - 1;
  } else {
    return;
  }
  udalost.preventDefault();
  if (!naPlose(nx, ny)) return;
  kurzor = { x: nx, y: ny };
  for (const b of $("deska").querySelectorAll(".bunka[tabindex='0']")) b.tabIndex = -1;
  const cil = bunka(nx, ny);
  cil.tabIndex = 0;
  cil.focus();
}

// ---- Drawing ----
// The board is a grid of fixed tracks (style.css): what a cell holds never
// changes the size of a cell, so nothing moves as stones are placed.
const bunka = (x, y) => $("deska").querySelector(`.bunka[data-x="${x}"][data-y="${y}"]`);
function postavDesku() {
  const deska = $("deska");
  const prvek = (trida, role) => {
    const p = document.createElement("div");
    p.className = trida;
    if (role) p.setAttribute("role", role);
    return p;
  };
  const hlavicka = prvek("radek", "row");
  hlavicka.appendChild(prvek("roh"));
  for (let x = 0; x < ROZMER; x++) {
    const p = prvek("popisek sloupec", "columnheader");
    p.dataset.sloupec = x;
    hlavicka.appendChild(p);
  }
  deska.appendChild(hlavicka);
  for (let y = 0; y < ROZMER; y++) {
    const radek = prvek("radek", "row");
    const p = prvek("popisek radek-cislo", "rowheader");
    p.dataset.radek = y;
    radek.appendChild(p);
    for (let x = 0; x < ROZMER; x++) {
      const b = prvek("bunka", "gridcell");
      b.dataset.x = x;
      b.dataset.y = y;
      b.appendChild(prvek("cislo"));
      radek.appendChild(b);
    }
    deska.appendChild(radek);
  }
  const zBunky = (udalost) => udalost.target.closest(".bunka");
  deska.addEventListener("click", (udalost) => {
    const b = zBunky(udalost);
    if (b) klik(Number(b.dataset.x), Number(b.dataset.y));
  });
  deska.addEventListener("keydown", (udalost) => {
    const b = zBunky(udalost);
    if (b) klavesa(udalost, Number(b.dataset.x), Number(b.dataset.y));
  });
}

function vykresli() {
  // The position shown: the game, or the record up to its current step.
  let deska, tahy, posledni, vyhra;
  if (zaznam) {
    deska = prazdnaDeska();
    tahy = zaznam.tahy.slice(0, zaznam.krok).map((t, i) => Object.assign({ strana: i % 2 === 0 ? "x" : "o" }, t));
    for (const t of tahy) deska[t.y * ROZMER + t.x] = t.strana;
    posledni = tahy[tahy.length - 1];
    vyhra = posledni ? petka(deska, posledni.x, posledni.y) : [];
  } else {
    deska = hra.deska;
    tahy = hra.tahy;
    posledni = tahy[tahy.length - 1];
    vyhra = hra.konec ? hra.konec.petka : [];
  }
  const cisloTahu = new Map(tahy.map((t, i) => [t.y * ROZMER + t.x, i + 1]));
  const vPetce = new Set(vyhra.map(([x, y]) => y * ROZMER + x));
  const plocha = $("deska");
  plocha.classList.toggle("s-cisly", volby.cislaTahu);
  plocha.setAttribute("aria-label", `the board, columns ${popisSloupce(0)} to ${popisSloupce(ROZMER - 1)}, rows ${popisRadku(0)} to ${popisRadku(ROZMER - 1)}`);
  for (const p of plocha.querySelectorAll(".sloupec")) p.textContent = popisSloupce(Number(p.dataset.sloupec));
  for (const p of plocha.querySelectorAll(".radek-cislo")) p.textContent = popisRadku(Number(p.dataset.radek));
  for (const b of plocha.querySelectorAll(".bunka")) {
    const x = Number(b.dataset.x), y = Number(b.dataset.y);
    const i = y * ROZMER + x;
    const kamen = deska[i];
    const cislo = cisloTahu.get(i);
    b.className = "bunka " + (kamen === "-" ? "prazdne" : kamen);
    if (posledni && i === posledni.y * ROZMER + posledni.x) b.classList.add("posledni");
    if (vPetce.has(i)) b.classList.add("petka");
    b.tabIndex = i === kurzor.y * ROZMER + kurzor.x ? 0 : -1;
    b.setAttribute("aria-label", `${popisPole(x, y)} ${KAMEN[kamen]}${cislo ? `, move ${cislo}` : ""}`);
    b.firstChild.textContent = cislo || "";
    b.firstChild.classList.toggle("dlouhe", cislo >= 100);
  }

  const seznam = $("tahy");
  seznam.replaceChildren();
  for (const t of tahy) {
    const li = document.createElement("li");
    const kdo = zaznam ? zaznam.jmena[t.strana === "x" ? 0 : 1] : t.kdo === "engine" ? JMENO_ENGINU : t.kdo === "person" ? "you" : "opening";
    li.innerHTML = `${ZNAK[t.strana]} <b></b> <span class="kdo"></span> <span class="jak"></span>`;
    li.querySelector("b").textContent = popisPole(t.x, t.y);
    li.querySelector(".kdo").textContent = kdo;
    if (t.kdo === "engine") {
      li.dataset.kod = t.kod;
      li.dataset.tah = t.zapsano;
      li.querySelector(".jak").textContent = `exit ${t.kod}: ${t.jak}`;
    }
    seznam.appendChild(li);
  }
  seznam.scrollTop = seznam.scrollHeight;

  const stav = $("stav");
  stav.classList.remove("chyba");
  $("prehravani").hidden = !zaznam;
  $("zpet").disabled = !!zaznam || !muzeVratit();
  $("stahni").disabled = !!zaznam || !hra.konec;
  $("stahni").title = $("stahni").disabled ? "a game can be saved once it has ended" : "";
  delete document.body.dataset.vysledek;
  if (zaznam) {
    document.body.dataset.stav = "prehravani";
    const konec = zaznam.krok === zaznam.tahy.length;
    $("info-zaznamu").textContent = `${zaznam.jmeno}: ${zaznam.jmena[0]} (crosses) against ${zaznam.jmena[1]} (circles), move ${zaznam.krok} of ${zaznam.tahy.length}`;
    stav.textContent = konec ? vysledekZaznamu(vyhra.length > 0) : `${NAZEV_STRANY[tahy.length % 2 === 0 ? "x" : "o"]} to move`;
    $("krok-zacatek").disabled = $("krok-zpet").disabled = zaznam.krok === 0;
    $("krok-vpred").disabled = $("krok-konec").disabled = konec;
  } else if (hra.konec) {
    document.body.dataset.stav = "konec";
    document.body.dataset.vysledek = !hra.konec.vitez ? "remiza" : hra.konec.vitez === hra.clovek ? "vyhra" : "prohra";
    stav.textContent = hra.konec.text;
  } else {
    document.body.dataset.stav = "tah-cloveka";
    stav.textContent = `Your move: you play ${NAZEV_STRANY[hra.clovek]}. Tap or click an empty cell.`;
  }
}

// The result line of a record, worded as gomoku-match words it.
function vysledekZaznamu(sPetkou) {
  if (zaznam.bezVysledku) return "Result: none on the board (the record ends with -1, saved unfinished).";
  if (!zaznam.vitez) return "Result: a draw.";
  const kdo = zaznam.vitez === "x" ? `crosses (${zaznam.jmena[0]})` : `circles (${zaznam.jmena[1]})`;
  return `Result: ${kdo} won${sPetkou ? " with five in a row" : ""}.`;
}

// ---- Start ----
async function start() {
  nactiVolby();
  $("cisla-tahu").checked = volby.cislaTahu;
  for (const volba of document.querySelectorAll('input[name="zapis"]')) volba.checked = volba.value === volby.zapis;
  postavDesku();
  try {
    motor = await gomokuMotor.nactiMotor();
  } catch (chyba) {
    $("stav").textContent = `The engine did not load: ${chyba}`;
    $("stav").classList.add("chyba");
    return;
  }
  $("nova").addEventListener("click", () => novaHra(null));
  $("zpet").addEventListener("click", vratTahy);
  $("zahajeni").addEventListener("click", () => {
    const k = Math.max(1, Math.min(40, Math.floor(Number($("kamenu").value)) || 4));
    const zadane = $("seminko").value.trim();
    const seminko = zadane === "" ? crypto.getRandomValues(new Uint32Array(1))[0] : Number(zadane) >>> 0;
    novaHra({ k, seminko });
  });
  for (const volba of document.querySelectorAll('input[name="strana"]'))
    volba.addEventListener("change", () => novaHra(hra && hra.zahajeni));
  $("stahni").addEventListener("click", stahni);
  $("otevri").addEventListener("change", (udalost) => {
    if (udalost.target.files.length) otevriZaznam(udalost.target.files[0]);
    udalost.target.value = "";
  });
  $("krok-zacatek").addEventListener("click", () => krokZaznamu(0));
  $("krok-zpet").addEventListener("click", () => krokZaznamu(zaznam.krok - 1));
  $("krok-vpred").addEventListener("click", () => krokZaznamu(zaznam.krok + 1));
  $("krok-konec").addEventListener("click", () => krokZaznamu(zaznam.tahy.length));
  $("konec-prehravani").addEventListener("click", () => {
    zaznam = null;
    vykresli();
  });
  const zmenaVoleb = () => {
    volby.cislaTahu = $("cisla-tahu").checked;
    volby.zapis = document.querySelector('input[name="zapis"]:checked').value;
    ulozVolby();
    vykresli();
  };
  $("cisla-tahu").addEventListener("change", zmenaVoleb);
  for (const volba of document.querySelectorAll('input[name="zapis"]')) volba.addEventListener("change", zmenaVoleb);
  novaHra(null);
}

start();
