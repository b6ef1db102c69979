// The page: a person against gomoku-move. What it wires together: the game
// (hra.js), the board's drawing (kresba.js), .psq records read (zaznam.js) and
// written (zapis.js), and the options kept in the browser.
"use strict";

const { naPlose, pozice } = gomokuPravidla;
const { JMENO_ENGINU, NAZEV_STRANY } = gomokuHra;
const JMENO_CLOVEKA = "human"; // as gomoku-match names a person in its records

// ---- Options, kept in the browser ----
const KLIC_VOLEB = "gomoku-move.volby";
const volby = { cislaTahu: false, zapis: "cisla", hned: false };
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
    volby.hned = ulozene.hned === true;
  }
}
function ulozVolby() {
  try {
    localStorage.setItem(KLIC_VOLEB, JSON.stringify(volby));
  } catch (chyba) {
    // The options then last as long as the page.
  }
}

// ---- The game ----
const $ = (id) => document.getElementById(id);
const hodiny = () => performance.now();
let motor = null;
let hra = null; // hra.js's game: { clovek, tahy: [{x, y, strana, ms, kdo, kod?, jak?}], deska, konec, zahajeni }
let zaznam = null; // an opened record being stepped through: { jmeno, tahy, jmena, vitez, krok }
let casTahu = 0; // when the person's turn began
let kurzor = { x: 10, y: 10 }; // the board's cell that takes the focus
// A touch marks an empty cell first and plays it on a second touch, as a
// fingertip covers more than one cell (volby.hned: at once). The arrow keys
// move the mark too. null: no cell marked.
let znacka = null;
let ukazatel = "mouse"; // what pressed the board last: "mouse", "touch", "pen"

function novaHra(zahajeni) {
  zaznam = null;
  znacka = null;
  hra = gomokuHra.novaHra(document.querySelector('input[name="strana"]:checked').value, zahajeni, motor, hodiny);
  $("info-zahajeni").textContent = gomokuHra.popisZahajeni(hra);
  casTahu = hodiny();
  vykresli();
}

// A touch on an empty cell not marked marks it; a mouse, the keyboard, the
// second touch on the mark, or any touch with volby.hned plays.
function klik(x, y, dotykem) {
  if (zaznam || !hra || hra.konec) return;
  const naZnacce = znacka && znacka.x === x && znacka.y === y;
  if (dotykem && !volby.hned && !naZnacce) {
    if (hra.deska[y * gomokuPravidla.ROZMER + x] !== "-") return;
    znacka = kurzor = { x, y };
    vykresli();
    return;
  }
  if (!gomokuHra.tahCloveka(hra, x, y, Math.round(hodiny() - casTahu), motor, hodiny)) return;
  znacka = null;
  kurzor = { x, y };
  casTahu = hodiny();
  vykresli();
}

function vratTahy() {
  if (zaznam || !hra || !gomokuHra.vrat(hra)) return;
  znacka = null;
  casTahu = hodiny();
  vykresli();
}

// A game in progress is saved too, as the Windows manager saves one: its
// record says it is unfinished (no result), and opening it plays on.
function stahni() {
  if (zaznam || !hra) return;
  const text = gomokuZapis.zaznamHry(hra, JMENO_CLOVEKA, JMENO_ENGINU);
  const odkaz = document.createElement("a");
  odkaz.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
  odkaz.download = gomokuZapis.jmenoStazeneho(new Date());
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
  znacka = null;
  vykresli();
  try {
    gomokuZaznam.zkontrolujVelikost(soubor.name, soubor.size);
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
      zaznam = Object.assign(gomokuZaznam.prectiPsq(text, soubor.name), { jmeno: soubor.name, krok: 0 });
    } catch (chyba) {
      zaznam = null;
      vykresli();
      ukazChybu(chyba.message);
      return;
    }
    vykresli();
    // The steps are under the status; a panel scrolled down brings them back.
    $("prehravani").scrollIntoView({ block: "nearest" });
  };
  cteni.readAsArrayBuffer(soubor);
}

// An unfinished game opened is played on from its last move: the person
// takes the side the record names them on (else the side chosen).
function hrajDal() {
  if (!zaznam || !zaznam.bezVysledku) return;
  const zvolena = document.querySelector('input[name="strana"]:checked').value;
  const clovek = zaznam.jmena[0] === JMENO_CLOVEKA ? "x" : zaznam.jmena[1] === JMENO_CLOVEKA ? "o" : zvolena;
  for (const volba of document.querySelectorAll('input[name="strana"]')) volba.checked = volba.value === clovek;
  hra = gomokuHra.pokracujHru(clovek, zaznam.tahy, motor, hodiny);
  zaznam = null;
  znacka = null;
  $("info-zahajeni").textContent = "";
  casTahu = hodiny();
  vykresli();
}

function krokZaznamu(kam) {
  if (!zaznam) return;
  zaznam.krok = Math.max(0, Math.min(zaznam.tahy.length, kam));
  vykresli();
}

// The board from the keyboard: one cell takes the focus, the arrows move it
// (Home and End to the ends of the row) and the mark with it, Enter or the
// space bar plays there, Escape takes the mark away.
function klavesa(udalost, x, y) {
  if (udalost.key === "Enter" || udalost.key === " ") {
    udalost.preventDefault();
    klik(x, y, false);
    return;
  }
  if (udalost.key === "Escape" && znacka) {
    znacka = null;
    vykresli();
    return;
  }
  const cil = gomokuKresba.posunKlavesou(udalost.key, x, y);
  if (!cil) return;
  udalost.preventDefault();
  if (!naPlose(cil.x, cil.y)) return;
  kurzor = cil;
  if (!zaznam && hra && !hra.konec) {
    znacka = hra.deska[cil.y * gomokuPravidla.ROZMER + cil.x] === "-" ? cil : null;
    vykresli();
  }
  gomokuKresba.presunKurzor($("deska"), cil.x, cil.y);
}

// ---- Drawing ----
function vykresli() {
  // The position shown: the game, or the record up to its current step.
  const ukazana = zaznam
    ? pozice(zaznam.tahy, zaznam.krok)
    : { deska: hra.deska, tahy: hra.tahy, posledni: hra.tahy[hra.tahy.length - 1], vyhra: hra.konec ? hra.konec.petka : [] };
  gomokuKresba.vykresliDesku($("deska"), { ...ukazana, znacka: zaznam ? null : znacka }, volby, kurzor);
  const kdo = (t) =>
    zaznam ? zaznam.jmena[t.strana === "x" ? 0 : 1] : t.kdo === "engine" ? JMENO_ENGINU : t.kdo === "person" ? "you" : "opening";
  gomokuKresba.vypisTahy($("tahy"), ukazana.tahy, volby.zapis, kdo, (t, li) => {
    if (t.kdo !== "engine") return;
    li.dataset.kod = t.kod;
    li.dataset.tah = t.zapsano;
    li.querySelector(".jak").textContent = `exit ${t.kod}: ${t.jak}`;
  });

  const stav = $("stav");
  stav.classList.remove("chyba");
  $("prehravani").hidden = !zaznam;
  $("zpet").disabled = !!zaznam || !gomokuHra.muzeVratit(hra);
  $("stahni").disabled = !!zaznam;
  $("stahni").title = !hra.konec ? "the game so far, saved as unfinished: open it to play on" : "";
  $("hraj-dal").hidden = !zaznam || !zaznam.bezVysledku;
  delete document.body.dataset.vysledek;
  if (zaznam) {
    document.body.dataset.stav = "prehravani";
    const konec = zaznam.krok === zaznam.tahy.length;
    $("info-zaznamu").textContent = `${zaznam.jmeno}: ${zaznam.jmena[0]} (crosses) against ${zaznam.jmena[1]} (circles), move ${zaznam.krok} of ${zaznam.tahy.length}`;
    stav.textContent = konec
      ? gomokuZaznam.vysledekZaznamu(zaznam, ukazana.vyhra.length > 0)
      : `${NAZEV_STRANY[ukazana.tahy.length % 2 === 0 ? "x" : "o"]} to move`;
    $("krok-zacatek").disabled = $("krok-zpet").disabled = zaznam.krok === 0;
    $("krok-vpred").disabled = $("krok-konec").disabled = konec;
  } else if (hra.konec) {
    document.body.dataset.stav = "konec";
    document.body.dataset.vysledek = gomokuHra.vysledek(hra);
    stav.textContent = hra.konec.text;
  } else {
    document.body.dataset.stav = "tah-cloveka";
    // Two lines at most on the narrowest phone: the layout keeps room for two.
    stav.textContent = znacka
      ? `${gomokuKresba.popisPole(znacka.x, znacka.y, volby.zapis)} marked: tap it again (or Enter) to play it.`
      : `Your move, you play ${NAZEV_STRANY[hra.clovek]}: ${volby.hned ? "tap or click an empty cell." : "tap to mark a cell, tap again to play."}`;
  }
}

// ---- Start ----
async function start() {
  nactiVolby();
  $("cisla-tahu").checked = volby.cislaTahu;
  for (const volba of document.querySelectorAll('input[name="zapis"]')) volba.checked = volba.value === volby.zapis;
  $("hned").checked = volby.hned;
  gomokuRozlozeni.usporadej(document);
  addEventListener("resize", () => gomokuRozlozeni.usporadej(document));
  $("deska").addEventListener("pointerdown", (udalost) => {
    ukazatel = udalost.pointerType;
  });
  gomokuKresba.postavDesku($("deska"), (udalost, x, y) => klik(x, y, ukazatel !== "mouse"), klavesa);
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
  $("hraj-dal").addEventListener("click", hrajDal);
  $("konec-prehravani").addEventListener("click", () => {
    zaznam = null;
    vykresli();
  });
  const zmenaVoleb = () => {
    volby.cislaTahu = $("cisla-tahu").checked;
    volby.zapis = document.querySelector('input[name="zapis"]:checked').value;
    volby.hned = $("hned").checked;
    ulozVolby();
    vykresli();
  };
  $("cisla-tahu").addEventListener("change", zmenaVoleb);
  $("hned").addEventListener("change", zmenaVoleb);
  for (const volba of document.querySelectorAll('input[name="zapis"]')) volba.addEventListener("change", zmenaVoleb);
  novaHra(null);
}

start();
