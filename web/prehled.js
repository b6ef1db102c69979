// The results page of a series (gomoku-match --html): steps through any of
// its games on the board of kresba.js and draws the test's log-likelihood
// ratio against its bounds and each engine's rating with its interval. The
// manager writes the page with this script inside it, and every game as a
// row of its table whose data-tahy holds the moves; nothing is fetched.
// Touches no page when loaded: spust(document) starts it, and the tests
// under Node call the rest.
(function (vnejsi) {
  "use strict";

  const vNode = typeof module === "object" && module.exports;
  const { naPlose, pozice } = vNode ? require("./pravidla.js") : vnejsi.gomokuPravidla;
  const kresba = vNode ? require("./kresba.js") : vnejsi.gomokuKresba;

  // A game's moves as the manager writes them: two letters a move, its
  // column then its row, "a" for 0, on a board of rozmer (20 unless given).
  // Throws on anything else.
  function prectiTahy(text, rozmer) {
    if (text.length % 2) throw new Error(`moves "${text}": an odd number of letters`);
    const tahy = [];
    const obsazene = new Set();
    for (let i = 0; i < text.length; i += 2) {
      const x = text.charCodeAt(i) - 97, y = text.charCodeAt(i + 1) - 97;
      if (!naPlose(x, y, rozmer)) throw new Error(`move ${tahy.length + 1} "${text.slice(i, i + 2)}" is off the board`);
      if (obsazene.has(`${x},${y}`)) throw new Error(`move ${tahy.length + 1} is on an occupied cell`);
      obsazene.add(`${x},${y}`);
      tahy.push({ x, y });
    }
    return tahy;
  }

  const cislo = (v, mist = 2) => (v >= 0 ? "+" : "−") + Math.abs(v).toFixed(mist);
  const escape = (text) => String(text).replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c]);
  const SIRKA = 640, VYSKA = 260, OKRAJ = { vlevo: 56, vpravo: 150, nahore: 14, dole: 34 };

  // The ratio after each game (llr[i] after game i + 1, the first game's
  // start at 0) against the bounds of the test, as an SVG image: the bounds
  // are dashed lines named by their values, the ratio a line from 0.
  function grafLlr(llr, dolni, horni) {
    const n = llr.length;
    // A long series has more games than a call takes arguments: no spread.
    const nejnizsi = llr.reduce((a, v) => Math.min(a, v), dolni) * 1.1;
    const nejvyssi = llr.reduce((a, v) => Math.max(a, v), horni) * 1.1;
    const sirka = SIRKA - OKRAJ.vlevo - OKRAJ.vpravo, vyska = VYSKA - OKRAJ.nahore - OKRAJ.dole;
    const px = (hra) => OKRAJ.vlevo + (n ? (hra / n) * sirka : 0);
    const py = (v) => OKRAJ.nahore + ((nejvyssi - v) / (nejvyssi - nejnizsi)) * vyska;
    const f = (v) => v.toFixed(1);
    const body = [[0, 0], ...llr.map((v, i) => [i + 1, v])].map(([h, v]) => `${f(px(h))},${f(py(v))}`).join(" ");
    const mez = (trida, v, popis) =>
      `<line class="mez ${trida}" data-llr="${v}" x1="${OKRAJ.vlevo}" x2="${SIRKA - OKRAJ.vpravo}" y1="${f(py(v))}" y2="${f(py(v))}"/>` +
      `<text class="popis-meze" x="${SIRKA - OKRAJ.vpravo + 6}" y="${f(py(v) + 4)}">${popis} ${cislo(v)}</text>`;
    return `<svg xmlns="http://www.w3.org/2000/svg" class="graf" viewBox="0 0 ${SIRKA} ${VYSKA}" role="img" ` +
      `aria-label="the log-likelihood ratio over ${n} games against its bounds ${cislo(dolni)} and ${cislo(horni)}">` +
      `<rect class="pole" x="${OKRAJ.vlevo}" y="${OKRAJ.nahore}" width="${sirka}" height="${vyska}"/>` +
      `<line class="nula" x1="${OKRAJ.vlevo}" x2="${SIRKA - OKRAJ.vpravo}" y1="${f(py(0))}" y2="${f(py(0))}"/>` +
      mez("horni", horni, "accept H1 at") + mez("dolni", dolni, "accept H0 at") +
      `<polyline class="llr" points="${body}"/>` +
      `<text class="osa" x="${OKRAJ.vlevo - 6}" y="${f(py(0) + 4)}" text-anchor="end">0</text>` +
      `<text class="osa" x="${OKRAJ.vlevo}" y="${VYSKA - 14}">game 0</text>` +
      `<text class="osa" x="${SIRKA - OKRAJ.vpravo}" y="${VYSKA - 14}" text-anchor="end">game ${n}</text>` +
      `<text class="osa" x="${OKRAJ.vlevo + sirka / 2}" y="${VYSKA - 2}" text-anchor="middle">log-likelihood ratio after each game</text>` +
      "</svg>";
  }

  // Each engine's rating (an Elo difference against its opponents) and its
  // interval as an SVG image: a row an engine, the interval a bar, the rating
  // a dot. enginy: [{ jmeno, elo, dolni, horni }], null for an infinite value
  // (an interval end beyond every score is drawn to the edge, open).
  function grafElo(enginy) {
    const konecne = enginy.flatMap((e) => [e.elo, e.dolni, e.horni]).filter((v) => v !== null);
    const rozsah = Math.max(50, ...konecne.map(Math.abs)) * 1.15;
    const radek = 28;
    const vyska = OKRAJ.nahore + enginy.length * radek + OKRAJ.dole;
    const vlevo = 160, sirka = SIRKA - vlevo - 70;
    const px = (v) => vlevo + ((v + rozsah) / (2 * rozsah)) * sirka;
    const f = (v) => v.toFixed(1);
    const hodnota = (v) => (v === null ? "∞" : cislo(v, 1));
    let text = `<svg xmlns="http://www.w3.org/2000/svg" class="graf" viewBox="0 0 ${SIRKA} ${vyska}" role="img" ` +
      `aria-label="each engine's rating with its 95 % interval">` +
      `<line class="nula" x1="${f(px(0))}" x2="${f(px(0))}" y1="${OKRAJ.nahore}" y2="${vyska - OKRAJ.dole}"/>`;
    enginy.forEach((e, i) => {
      const y = OKRAJ.nahore + i * radek + radek / 2;
      const od = e.dolni === null ? px(-rozsah) : px(e.dolni), po = e.horni === null ? px(rozsah) : px(e.horni);
      text += `<g class="engine" data-elo="${e.elo === null ? "" : e.elo}">` +
        `<text class="jmeno" x="${vlevo - 8}" y="${f(y + 4)}" text-anchor="end">${escape(e.jmeno)}</text>` +
        `<line class="interval${e.dolni === null || e.horni === null ? " otevreny" : ""}" x1="${f(od)}" x2="${f(po)}" y1="${f(y)}" y2="${f(y)}"/>` +
        (e.elo === null ? "" : `<circle class="odhad" cx="${f(px(e.elo))}" cy="${f(y)}" r="4"/>`) +
        `<text class="hodnota" x="${SIRKA - 62}" y="${f(y + 4)}">${hodnota(e.elo)}</text></g>`;
    });
    const dole = vyska - OKRAJ.dole + 16;
    text += `<text class="osa" x="${f(px(-rozsah))}" y="${dole}">${cislo(-rozsah, 0)}</text>` +
      `<text class="osa" x="${f(px(0))}" y="${dole}" text-anchor="middle">0</text>` +
      `<text class="osa" x="${f(px(rozsah))}" y="${dole}" text-anchor="end">${cislo(rozsah, 0)}</text>` +
      `<text class="osa" x="${f(px(0))}" y="${vyska - 2}" text-anchor="middle">Elo, with its 95 % interval</text></svg>`;
    return text;
  }

  // A number of a data attribute: "" is an infinite value (null).
  const hodnotaAtributu = (text) => (text === "" || text === undefined ? null : Number(text));

  // The page: the games' rows, the board, the steps, the two images.
  function spust(dokument) {
    const $ = (id) => dokument.getElementById(id);
    const plocha = $("deska");
    const rozmer = Number(plocha.dataset.rozmer) || undefined;
    // The series' rule: a five the manager did not count is no win here.
    const pravidlo = Number(plocha.dataset.pravidlo) || 0;
    const volby = { cislaTahu: true, zapis: "cisla" };
    let ukazana = null; // { radek, tahy, zahajeni, krok }

    const radky = [...dokument.querySelectorAll("#hry tr[data-tahy]")];
    const enginy = [...dokument.querySelectorAll("#enginy tr[data-elo]")].map((r) => ({
      jmeno: r.dataset.jmeno,
      elo: hodnotaAtributu(r.dataset.elo),
      dolni: hodnotaAtributu(r.dataset.dolni),
      horni: hodnotaAtributu(r.dataset.horni),
    }));
    if (enginy.length && $("graf-elo")) $("graf-elo").innerHTML = grafElo(enginy);
    const llr = $("graf-llr");
    if (llr) {
      const body = radky.map((r) => Number(r.dataset.llr));
      llr.innerHTML = grafLlr(body, Number(llr.dataset.dolni), Number(llr.dataset.horni));
    }

    kresba.postavDesku(plocha, null, null, rozmer);
    const vykresli = () => {
      const p = pozice(ukazana ? ukazana.tahy : [], ukazana ? ukazana.krok : 0, rozmer, pravidlo);
      kresba.vykresliDesku(plocha, p, volby, { x: -1, y: -1 });
      if (!ukazana) return;
      const { radek, tahy, zahajeni, krok } = ukazana;
      // The row's cells: the game, crosses, circles, the opening, the moves,
      // the result, how it ended.
      const bunka = (i) => radek.cells[i].textContent;
      const jmena = [bunka(1), bunka(2)];
      kresba.vypisTahy($("tahy"), p.tahy, volby.zapis, (t) => {
        const i = p.tahy.indexOf(t);
        return i < zahajeni ? "opening" : jmena[t.strana === "x" ? 0 : 1];
      });
      $("info-hry").textContent = `Game ${radek.dataset.hra}: ${jmena[0]} (crosses) against ${jmena[1]} (circles), move ${krok} of ${tahy.length}`;
      $("vysledek-hry").textContent = krok === tahy.length ? `Result: ${bunka(5)}, ${bunka(6)}.` : "";
      $("krok").max = tahy.length;
      $("krok").value = krok;
      $("krok-zacatek").disabled = $("krok-zpet").disabled = krok === 0;
      $("krok-vpred").disabled = $("krok-konec").disabled = krok === tahy.length;
      for (const r of radky) r.classList.toggle("ukazana", r === radek);
      // The number box says which game is shown, however it was picked.
      $("cislo-hry").value = radek.dataset.hra;
    };
    const krok = (kam) => {
      if (!ukazana) return;
      ukazana.krok = Math.max(0, Math.min(ukazana.tahy.length, kam));
      const aktivni = dokument.activeElement;
      vykresli();
      // A step button disabled at the first or last move would drop the
      // focus to nowhere: it goes to the step the other way.
      if (aktivni && aktivni.disabled)
        $(ukazana.krok === 0 ? "krok-vpred" : "krok-zpet").focus();
    };
    const ukaz = (radek) => {
      try {
        const tahy = prectiTahy(radek.dataset.tahy, rozmer);
        ukazana = { radek, tahy, zahajeni: Number(radek.dataset.zahajeni) || 0, krok: tahy.length };
      } catch (chyba) {
        $("info-hry").textContent = `Game ${radek.dataset.hra}: ${chyba.message}`;
        return;
      }
      $("prohlizec").hidden = false;
      vykresli();
    };

    // A click on a game's row shows it (its record's link still opens the record).
    dokument.querySelector("#hry").addEventListener("click", (udalost) => {
      const radek = udalost.target.closest("tr[data-tahy]");
      if (!radek || udalost.target.closest("a")) return;
      ukaz(radek);
      $("prohlizec").scrollIntoView({ block: "nearest" });
    });
    $("krok-zacatek").addEventListener("click", () => krok(0));
    $("krok-zpet").addEventListener("click", () => krok(ukazana.krok - 1));
    $("krok-vpred").addEventListener("click", () => krok(ukazana.krok + 1));
    $("krok-konec").addEventListener("click", () => krok(ukazana.tahy.length));
    $("krok").addEventListener("input", () => krok(Number($("krok").value)));
    $("cislo-hry").max = radky.length;
    $("cislo-hry").addEventListener("change", () => {
      const radek = radky.find((r) => r.dataset.hra === String(Math.floor(Number($("cislo-hry").value))));
      if (radek) ukaz(radek);
    });
    $("prohlizec").addEventListener("keydown", (udalost) => {
      const kam = { ArrowLeft: -1, ArrowRight: 1 }[udalost.key];
      if (!kam || !ukazana || udalost.target.tagName === "INPUT") return;
      udalost.preventDefault();
      krok(ukazana.krok + kam);
    });
    if (radky.length) ukaz(radky[0]);
    else vykresli();
  }

  const api = { prectiTahy, grafLlr, grafElo, spust };
  if (vNode) module.exports = api;
  else vnejsi.gomokuPrehled = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
