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
const SMERY = [[1, 0], [0, 1], [1, 1], [1, -1]];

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
const prazdnaDeska = () => Array(ROZMER * ROZMER).fill("-");
const naPlose = (x, y) => x >= 0 && x < ROZMER && y >= 0 && y < ROZMER;

// The cells of the longest line of five or more through (x, y) of its stone's
// side; empty when there is none.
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

// ---- .psq records, as gomoku-match writes and reads them ----
function psq(tahy, jmena, vitez) {
  let text = "Piskvorky 20x20, 11:11, 0\n";
  for (const t of tahy) text += `${t.x + 1},${t.y + 1},${t.ms}\n`;
  text += `${jmena[0]}\n${jmena[1]}\n${vitez === "x" ? 1 : vitez === "o" ? 2 : 0}\n`;
  return text;
}

// Throws an Error naming the line of the first fault.
function prectiPsq(text, jmenoSouboru) {
  const radky = text.split("\n").map((r) => (r.endsWith("\r") ? r.slice(0, -1) : r));
  if (radky.length && radky[radky.length - 1] === "") radky.pop();
  const vadny = (i, co) => new Error(`${jmenoSouboru}:${i + 1}: ${co}`);
  if (!radky.length || !radky[0].startsWith("Piskvorky 20x20"))
    throw vadny(0, 'not a 20x20 .psq record (it must begin with "Piskvorky 20x20")');
  const deska = prazdnaDeska();
  const tahy = [];
  let vyhra = [];
  let i = 1;
  for (; i < radky.length; i++) {
    const m = /^\s*([+-]?\d+),\s*([+-]?\d+),\s*([+-]?\d+)$/.exec(radky[i]);
    if (!m) break;
    const x = Number(m[1]) - 1, y = Number(m[2]) - 1;
    if (!naPlose(x, y)) throw vadny(i, `move ${radky[i]} is off the board`);
    if (deska[y * ROZMER + x] !== "-") throw vadny(i, `move ${radky[i]} is on an occupied cell`);
    if (vyhra.length) throw vadny(i, "a move after the game was won");
    deska[y * ROZMER + x] = tahy.length % 2 === 0 ? "x" : "o";
    tahy.push({ x, y, ms: Number(m[3]) });
    vyhra = petka(deska, x, y);
  }
  if (i + 3 > radky.length) throw vadny(Math.min(i, radky.length), "the two names and the result are missing");
  const vysledek = radky[i + 2];
  if (!["0", "1", "2"].includes(vysledek))
    throw vadny(i + 2, `the result must be 0, 1 or 2, not "${vysledek}"`);
  for (let j = i + 3; j < radky.length; j++)
    if (radky[j] !== "") throw vadny(j, "unexpected line after the result");
  return { tahy, jmena: [radky[i], radky[i + 1]], vitez: vysledek === "1" ? "x" : vysledek === "2" ? "o" : null };
}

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
const jmenoStrany = (strana) => (strana === hra.clovek ? "you" : JMENO_ENGINU);

function poloz(x, y, ms, kdo, navic) {
  const strana = naTahu();
  hra.deska[y * ROZMER + x] = strana;
  const tah = Object.assign({ x, y, strana, ms, kdo }, navic);
  hra.tahy.push(tah);
  const vyhra = petka(hra.deska, x, y);
  if (vyhra.length) {
    const nazev = NAZEV_STRANY[strana];
    hra.konec = {
      vitez: strana,
      petka: vyhra,
      text: `${nazev[0].toUpperCase() + nazev.slice(1)} (${jmenoStrany(strana)}) won with five in a row.`,
    };
  } else if (hra.tahy.length === ROZMER * ROZMER) {
    hra.konec = { vitez: null, petka: [], text: "A draw: the board is full." };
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
      text: `${JMENO_ENGINU} (${NAZEV_STRANY[strana]}) lost: ${vada}. ${NAZEV_STRANY[souper]} (you) won.`,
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

function stahni(odkaz) {
  const jmena = hra.clovek === "x" ? [JMENO_CLOVEKA, JMENO_ENGINU] : [JMENO_ENGINU, JMENO_CLOVEKA];
  const text = psq(hra.tahy, jmena, hra.konec ? hra.konec.vitez : null);
  if (odkaz.href.startsWith("blob:")) URL.revokeObjectURL(odkaz.href);
  odkaz.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
  const ted = new Date();
  const cislo = (n) => String(n).padStart(2, "0");
  odkaz.download = `gomoku-${ted.getFullYear()}${cislo(ted.getMonth() + 1)}${cislo(ted.getDate())}-${cislo(ted.getHours())}${cislo(ted.getMinutes())}${cislo(ted.getSeconds())}.psq`;
}

function otevriZaznam(soubor) {
  const cteni = new FileReader();
  cteni.onload = () => {
    try {
      zaznam = Object.assign(prectiPsq(cteni.result, soubor.name), { jmeno: soubor.name });
      zaznam.krok = 0;
    } catch (chyba) {
      zaznam = null;
      vykresli();
      $("stav").textContent = chyba.message;
      $("stav").classList.add("chyba");
      return;
    }
    vykresli();
  };
  cteni.readAsText(soubor, "latin1");
}

function krokZaznamu(kam) {
  if (!zaznam) return;
  zaznam.krok = Math.max(0, Math.min(zaznam.tahy.length, kam));
  vykresli();
}

// The board from the keyboard: one cell takes the focus, the arrows move it,
// Enter or the space bar plays there.
let kurzor = { x: 10, y: 10 };
const KROKY_SIPEK = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
function klavesa(udalost, x, y) {
  if (udalost.key === "Enter" || udalost.key === " ") {
    udalost.preventDefault();
    klik(x, y);
  } else if (KROKY_SIPEK[udalost.key]) {
    udalost.preventDefault();
    const [dx, dy] = KROKY_SIPEK[udalost.key];
    const nx = x + dx, ny = y + dy;
    if (!naPlose(nx, ny)) return;
    kurzor = { x: nx, y: ny };
    for (const td of $("deska").querySelectorAll("td[tabindex='0']")) td.tabIndex = -1;
    const cil = $("deska").querySelector(`td[data-x="${nx}"][data-y="${ny}"]`);
    cil.tabIndex = 0;
    cil.focus();
  }
}

// ---- Drawing ----
function postavDesku() {
  const tabulka = $("deska");
  const popisky = () => {
    const radek = document.createElement("tr");
    radek.appendChild(document.createElement("th"));
    for (let x = 0; x < ROZMER; x++) {
      const th = document.createElement("th");
      th.textContent = x;
      th.scope = "col";
      radek.appendChild(th);
    }
    radek.appendChild(document.createElement("th"));
    return radek;
  };
  tabulka.appendChild(popisky());
  for (let y = 0; y < ROZMER; y++) {
    const radek = document.createElement("tr");
    const vlevo = document.createElement("th");
    vlevo.textContent = y;
    vlevo.scope = "row";
    radek.appendChild(vlevo);
    for (let x = 0; x < ROZMER; x++) {
      const td = document.createElement("td");
      td.dataset.x = x;
      td.dataset.y = y;
      td.addEventListener("click", () => klik(x, y));
      td.addEventListener("keydown", (udalost) => klavesa(udalost, x, y));
      radek.appendChild(td);
    }
    const vpravo = document.createElement("th");
    vpravo.textContent = y;
    radek.appendChild(vpravo);
    tabulka.appendChild(radek);
  }
  tabulka.appendChild(popisky());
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
  const vPetce = new Set(vyhra.map(([x, y]) => y * ROZMER + x));
  for (const td of $("deska").querySelectorAll("td")) {
    const i = Number(td.dataset.y) * ROZMER + Number(td.dataset.x);
    const bunka = deska[i];
    td.className = bunka === "-" ? "prazdne" : bunka;
    td.tabIndex = i === kurzor.y * ROZMER + kurzor.x ? 0 : -1;
    td.setAttribute("aria-label", `${td.dataset.x},${td.dataset.y} ${KAMEN[bunka]}`);
    td.textContent = bunka === "-" ? "" : ZNAK[bunka];
    if (posledni && i === posledni.y * ROZMER + posledni.x) td.classList.add("posledni");
    if (vPetce.has(i)) td.classList.add("petka");
  }

  const seznam = $("tahy");
  seznam.replaceChildren();
  for (const t of tahy) {
    const li = document.createElement("li");
    const kdo = zaznam ? zaznam.jmena[t.strana === "x" ? 0 : 1] : t.kdo === "engine" ? JMENO_ENGINU : t.kdo === "person" ? "you" : "opening";
    li.innerHTML = `${ZNAK[t.strana]} <b>${t.x},${t.y}</b> <span class="kdo"></span> <span class="jak"></span>`;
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
  if (zaznam) {
    document.body.dataset.stav = "prehravani";
    const konec = zaznam.krok === zaznam.tahy.length;
    $("info-zaznamu").textContent = `${zaznam.jmeno}: ${zaznam.jmena[0]} (crosses) against ${zaznam.jmena[1]} (circles), move ${zaznam.krok} of ${zaznam.tahy.length}`;
    stav.textContent = konec ? vysledekZaznamu(vyhra.length > 0) : `${NAZEV_STRANY[tahy.length % 2 === 0 ? "x" : "o"]} to move`;
    $("krok-zacatek").disabled = $("krok-zpet").disabled = zaznam.krok === 0;
    $("krok-vpred").disabled = $("krok-konec").disabled = konec;
  } else if (hra.konec) {
    document.body.dataset.stav = "konec";
    stav.textContent = hra.konec.text;
  } else {
    document.body.dataset.stav = "tah-cloveka";
    stav.textContent = `Your move: you play ${NAZEV_STRANY[hra.clovek]}. Click an empty cell.`;
  }
}

// The result line of a record, worded as gomoku-match words it.
function vysledekZaznamu(sPetkou) {
  if (!zaznam.vitez) return "Result: a draw.";
  const kdo = zaznam.vitez === "x" ? `crosses (${zaznam.jmena[0]})` : `circles (${zaznam.jmena[1]})`;
  return `Result: ${kdo} won${sPetkou ? " with five in a row" : ""}.`;
}

// ---- Start ----
async function start() {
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
  $("stahni").addEventListener("click", (udalost) => stahni(udalost.currentTarget));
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
  novaHra(null);
}

start();
