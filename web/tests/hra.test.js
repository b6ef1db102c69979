// The page's game (hra.js) against an engine of the test's own, whose every
// answer is written here: the files the engine is handed, the words for how it
// found each move, its faults, the five, the full board, the opening, and
// taking moves back. Needs no build:
//
//   node --test web/tests/hra.test.js
// GOMOKU_WEB names the built page (default: the sources in web/).
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const fs = require("node:fs");
const path = require("node:path");

const WEB = process.env.GOMOKU_WEB || path.resolve(__dirname, "..");
const gomokuHra = require(path.join(WEB, "hra.js"));
const { novaHra, tahCloveka, vrat, muzeVratit, vysledek, popisZahajeni, prectiTah } = gomokuHra;

const ROZMER = 20;
const bajty = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));

// An engine that answers from a list: each answer { kod, tah: what it leaves
// in "tah.dat" (null: no file), vystup }, "x,y" for a plain move of exit code
// 0. It keeps the two files it was handed.
function scenar(odpovedi) {
  const zbyva = odpovedi.map((o) => (typeof o === "string" ? { kod: 0, tah: o } : o));
  const motor = {
    soubory: [],
    odehraj(plocha, tah) {
      motor.soubory.push([plocha, tah]);
      assert.ok(zbyva.length, "the engine was asked for one move more than the test has");
      const o = zbyva.shift();
      return { kod: o.kod, tah: o.tah === null ? null : bajty(o.tah), vystup: o.vystup || "" };
    },
    zbyva,
  };
  return motor;
}
// A clock that moves on by krok ms at every look.
const hodiny = (krok = 0) => {
  let ted = 1000;
  return () => (ted += krok);
};
const bunka = (hra, x, y) => hra.deska[y * ROZMER + x];
// Plays the person's moves ("x,y") in turn, each answered from the engine's list.
function odehraj(hra, motor, tahy, cas = hodiny()) {
  for (const t of tahy) {
    const [x, y] = t.split(",").map(Number);
    assert.ok(tahCloveka(hra, x, y, 0, motor, cas), `the person's move ${t} was refused`);
  }
}

test("the engine is handed the board and the side as a manager writes them", () => {
  const motor = scenar(["10,10", "11,11"]);
  const hra = novaHra("x", null, motor, hodiny());
  odehraj(hra, motor, ["9,9", "3,0"]);
  // The second position: crosses at 9,9 and 3,0, the engine's circle at 10,10.
  const radky = Array.from({ length: ROZMER }, () => "-".repeat(ROZMER));
  radky[0] = "---x----------------";
  radky[9] = "---------x----------";
  radky[10] = "----------o---------";
  assert.deepEqual(motor.soubory[1], [radky.map((r) => r + "\r\n").join(""), "o\r\n"]);
  assert.equal(motor.soubory[0][0].length, ROZMER * (ROZMER + 2));
  assert.equal(bunka(hra, 11, 11), "o");
  assert.equal(hra.tahy.length, 4);
});

test("the person's and the engine's thinking times are kept with their moves", () => {
  const motor = scenar(["10,10"]);
  const hra = novaHra("x", null, motor, hodiny(42));
  assert.ok(tahCloveka(hra, 9, 9, 1234, motor, hodiny(42)));
  assert.deepEqual(hra.tahy.map((t) => [t.kdo, t.ms]), [["person", 1234], ["engine", 42]]);
});

// How the engine found its move, by exit code, in src/kody_konce.h's words.
// The person's moves set up the board; the engine's last answer is judged.
const JAK = [
  ["0: the best summed score", [], [], { kod: 0, tah: "10,10" }, "best summed score"],
  ["2: the opening move", [], [], { kod: 2, tah: "10,10" }, "opening move"],
  ["3 completing its own five", ["0,5", "1,5", "2,5", "0,9", "2,9"], ["0,0", "1,0", "2,0", "3,0"],
    { kod: 3, tah: "4,0" }, "completes a five, the gap two cells from the stone the check started at"],
  ["4 blocking the crosses' five", ["0,5", "1,5", "2,5", "3,5"], ["0,0", "1,0", "2,0"],
    { kod: 4, tah: "4,5" }, "blocks the opponent's five, the gap three cells from the start stone"],
  ["5 with a five completed", ["0,5", "1,5", "2,5", "0,9", "2,9"], ["0,0", "1,0", "2,0", "3,0"],
    { kod: 5, tah: "4,0" }, "completes a five, the gap four cells from the start stone"],
  ["5 with nothing completed or blocked: the fallback", [], [], { kod: 5, tah: "0,0" },
    "fallback: nothing scored, first empty cell"],
  ["an exit code the engine has not", [], [], { kod: 9, tah: "10,10" }, "not an exit code of this engine"],
];

test("each engine move says how it was found, a five completed and blocked told apart", () => {
  for (const [popis, clovek, engine, posledni, jak] of JAK) {
    // The person's last move is answered by the judged one.
    const tahy = clovek.length ? clovek : ["9,9"];
    const motor = scenar([...engine.slice(0, tahy.length - 1), posledni]);
    const hra = novaHra("x", null, motor, hodiny());
    odehraj(hra, motor, tahy);
    const t = hra.tahy[hra.tahy.length - 1];
    assert.equal(t.kdo, "engine", popis);
    assert.equal(`${t.x},${t.y}`, posledni.tah, popis);
    assert.equal(t.kod, posledni.kod, popis);
    assert.equal(t.zapsano, posledni.tah, popis);
    assert.equal(t.jak, jak, popis);
  }
});

// An answer that is no move loses the game for the engine, saying why.
const VADY = [
  ["it rejects the board", { kod: 1, tah: "10,10", vystup: "wrong size" }, "it rejected the board (wrong size)"],
  ["no tah.dat", { kod: 0, tah: null }, '"tah.dat" holds no move: ""'],
  ["no move in tah.dat", { kod: 0, tah: "x\r\n" }, '"tah.dat" holds no move: "x\\r\\n"'],
  ["off the board", { kod: 0, tah: "20,3" }, "its move 20,3 is off the board"],
  ["off the board, below zero", { kod: 0, tah: "-1,3" }, "its move -1,3 is off the board"],
  ["on the person's stone", { kod: 0, tah: "9,9" }, "its move 9,9 is on an occupied cell"],
];

test("an engine's answer that is no legal move loses it the game", () => {
  for (const [popis, odpoved, proc] of VADY) {
    const motor = scenar([odpoved]);
    const hra = novaHra("x", null, motor, hodiny());
    odehraj(hra, motor, ["9,9"]);
    assert.equal(hra.tahy.length, 1, popis);
    assert.deepEqual(hra.konec, { vitez: "x", petka: [], text: `You won (crosses): gomoku-move (circles) lost, ${proc}.` }, popis);
    assert.equal(vysledek(hra), "vyhra", popis);
  }
  // The person as circles: the engine's first move is its fault.
  const hra = novaHra("o", null, scenar([{ kod: 0, tah: "20,0" }]), hodiny());
  assert.equal(hra.konec.text, "You won (circles): gomoku-move (crosses) lost, its move 20,0 is off the board.");
});

test("a five ends the game for its side and is given with it", () => {
  // The person's five on row 5, columns 3 to 7; the engine never answers it.
  const motor = scenar(["0,0", "1,0", "2,0", "3,0"]);
  const hra = novaHra("x", null, motor, hodiny());
  odehraj(hra, motor, ["3,5", "4,5", "5,5", "6,5", "7,5"]);
  assert.equal(motor.soubory.length, 4);
  assert.equal(hra.konec.vitez, "x");
  assert.equal(hra.konec.text, "You won (crosses): five in a row.");
  assert.deepEqual(hra.konec.petka.map(([x, y]) => `${x},${y}`).sort(), ["3,5", "4,5", "5,5", "6,5", "7,5"]);
  assert.equal(vysledek(hra), "vyhra");
  // Nothing more is played on a finished game.
  assert.equal(tahCloveka(hra, 10, 10, 0, motor, hodiny()), false);
  assert.equal(hra.tahy.length, 9);

  // The engine's five: a loss for the person.
  const jeho = scenar(["0,0", "1,0", "2,0", "3,0", "4,0"]);
  const prohra = novaHra("x", null, jeho, hodiny());
  odehraj(prohra, jeho, ["0,9", "2,9", "4,9", "6,9", "8,9"]);
  assert.equal(prohra.konec.text, "gomoku-move won (circles): five in a row.");
  assert.equal(vysledek(prohra), "prohra");
});

test("a five of six counts, and a line of four does not", () => {
  // Crosses 0..2 and 4..5 of row 3, then 3,3 joins them into six.
  const motor = scenar(["0,0", "2,0", "4,0", "6,0", "8,0"]);
  const hra = novaHra("x", null, motor, hodiny());
  odehraj(hra, motor, ["0,3", "1,3", "2,3", "4,3", "5,3"]);
  assert.equal(hra.konec, null);
  odehraj(hra, motor, ["3,3"]);
  assert.equal(hra.konec.petka.length, 6);
});

// A full board with no five: pairs of one side along the rows, each row the
// opposite of the one above, so no line holds more than two of a side.
const PLNA = Array.from({ length: ROZMER }, (_, y) => (y % 2 === 0 ? "xxoo" : "ooxx").repeat(5));

test("a full board without a five is a draw", () => {
  const strana = { x: [], o: [] };
  PLNA.forEach((radek, y) => [...radek].forEach((c, x) => strana[c].push(`${x},${y}`)));
  const motor = scenar(strana.o);
  const hra = novaHra("x", null, motor, hodiny());
  odehraj(hra, motor, strana.x);
  assert.equal(hra.tahy.length, ROZMER * ROZMER);
  assert.deepEqual(hra.konec, { vitez: null, petka: [], text: "A draw: the board is full, with no five on it." });
  assert.equal(vysledek(hra), "remiza");
  assert.equal(motor.zbyva.length, 0);
});

// Opening 0 of seed 1 with four stones, from the table of seeds that the
// manager's tests read too.
const SEMENA = fs.readFileSync(path.resolve(__dirname, "..", "..", "tests", "openings-of-seeds.txt"), "latin1");
const kamenySemene = (k, s) => {
  const radek = SEMENA.split("\n").find((r) => r.startsWith(`${k} ${s} 0:`));
  return radek.split(": ")[1].trim().split(" ");
};

test("a random opening is the manager's for its seed, and the engine moves when it is its turn", () => {
  const kameny = kamenySemene(4, 1);
  const motor = scenar(["10,10"]);
  const hra = novaHra("x", { k: 4, seminko: 1 }, motor, hodiny());
  assert.deepEqual(hra.tahy.map((t) => `${t.x},${t.y}`), kameny);
  assert.deepEqual(hra.tahy.map((t) => t.kdo), ["opening", "opening", "opening", "opening"]);
  assert.deepEqual(hra.tahy.map((t) => t.strana), ["x", "o", "x", "o"]);
  assert.equal(motor.soubory.length, 0, "crosses to move are the person's");
  assert.equal(popisZahajeni(hra), "Opening: 4 random stones near the centre, seed 1.");

  const jeho = scenar(["10,10"]);
  const kolecka = novaHra("o", { k: 4, seminko: 1 }, jeho, hodiny());
  assert.equal(jeho.soubory.length, 1);
  assert.equal(jeho.soubory[0][1], "x\r\n");
  assert.deepEqual(kolecka.tahy.map((t) => t.kdo), ["opening", "opening", "opening", "opening", "engine"]);
  assert.equal(popisZahajeni(novaHra("x", null, scenar([]), hodiny())), "");
});

test("taking back goes to the person's turn before their last move, the opening staying", () => {
  const motor = scenar(["10,10", "11,11", { kod: 0, tah: "0,0" }]);
  const hra = novaHra("x", { k: 4, seminko: 1 }, motor, hodiny());
  const zahajeni = hra.deska.slice();
  assert.equal(muzeVratit(hra), false);
  odehraj(hra, motor, ["0,19", "1,19", "0,0"]);
  // The engine's third answer was on the person's stone: it lost.
  assert.ok(hra.konec);
  assert.equal(hra.tahy.length, 9);
  assert.ok(vrat(hra));
  assert.equal(hra.konec, null, "the fault goes with the move it answered");
  assert.equal(hra.tahy.length, 8);
  assert.equal(bunka(hra, 0, 0), "-");
  assert.ok(vrat(hra));
  assert.equal(hra.tahy.length, 6);
  assert.equal(bunka(hra, 1, 19), "-");
  assert.equal(bunka(hra, 11, 11), "-");
  assert.ok(vrat(hra));
  assert.equal(vrat(hra), false);
  assert.equal(muzeVratit(hra), false);
  assert.deepEqual(hra.deska, zahajeni);
  assert.equal(hra.tahy.length, 4);
});

test("the person plays only on an empty cell and in their turn", () => {
  const motor = scenar(["10,10"]);
  const hra = novaHra("x", null, motor, hodiny());
  assert.ok(tahCloveka(hra, 9, 9, 0, motor, hodiny()));
  for (const [x, y] of [[9, 9], [10, 10], [20, 0], [0, -1]]) assert.equal(tahCloveka(hra, x, y, 0, motor, hodiny()), false);
  assert.equal(hra.tahy.length, 2);
  // The person as circles on an empty board waits for the engine: a game whose
  // engine failed at once takes no move.
  const ztracena = novaHra("o", null, scenar([{ kod: 0, tah: null }]), hodiny());
  assert.equal(tahCloveka(ztracena, 5, 5, 0, motor, hodiny()), false);
});

test("tah.dat is read as a manager reads it", () => {
  const PRIPADY = [
    ["10,10", { x: 10, y: 10 }],
    ["10,10\r\n", { x: 10, y: 10 }],
    [" 3 , 4 and more", { x: 3, y: 4 }],
    ["+1,-2", { x: 1, y: -2 }],
    ["7,", null],
    ["a,b", null],
    ["", null],
  ];
  for (const [text, tah] of PRIPADY) assert.deepEqual(prectiTah(text), tah, JSON.stringify(text));
});

test("the rules hold on a board of another size", () => {
  const { pozice, naPlose } = require(path.join(WEB, "pravidla.js"));
  // Crosses down the last column of a 7 x 7 board, circles down the first.
  const tahy = [];
  for (let y = 0; y < 5; y++) tahy.push({ x: 6, y }, { x: 0, y });
  const p = pozice(tahy, 9, 7);
  assert.equal(p.deska.length, 49);
  assert.equal(p.deska[4 * 7 + 6], "x");
  assert.deepEqual(p.vyhra.map(([x, y]) => `${x},${y}`).sort(), ["6,0", "6,1", "6,2", "6,3", "6,4"]);
  assert.deepEqual(pozice(tahy, 8, 7).vyhra, []);
  assert.equal(naPlose(6, 6, 7), true);
  assert.equal(naPlose(7, 0, 7), false);
  assert.equal(naPlose(19, 19), true);
});

// An unfinished game opened from its record is played on from its last move:
// the person's stones are theirs to take back, and the engine moves at once
// when it is its turn.
test("a game saved unfinished is played on from its moves", () => {
  const zaznam = [{ x: 9, y: 9, ms: 5 }, { x: 10, y: 10, ms: 7 }, { x: 3, y: 3, ms: 2 }];
  // The person on crosses: circles, the engine, are to move and answer at once.
  const motor = scenar(["0,0"]);
  const hra = gomokuHra.pokracujHru("x", zaznam, motor, hodiny());
  assert.deepEqual(hra.tahy.map((t) => [t.x, t.y, t.kdo]),
    [[9, 9, "person"], [10, 10, "engine"], [3, 3, "person"], [0, 0, "engine"]]);
  assert.equal(bunka(hra, 0, 0), "o");
  assert.equal(hra.konec, null);
  assert.equal(motor.zbyva.length, 0);
  // Taking back goes to the person's turn before their last move.
  assert.ok(vrat(hra));
  assert.deepEqual(hra.tahy.map((t) => [t.x, t.y]), [[9, 9], [10, 10]]);
  // The person on circles of the same record: their turn, no engine move.
  const druha = gomokuHra.pokracujHru("o", zaznam, scenar([]), hodiny());
  assert.equal(druha.tahy.length, 3);
  assert.equal(gomokuHra.naTahu(druha), "o");
});
