// The installed package as an ES module: every move equals what the native
// program does on the same files, bad input is refused with a clear error,
// and a Game is judged as the game manager judges one.
import assert from "node:assert/strict";
import { test } from "node:test";
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";
import { move, Game, runFiles, loadGomoku } from "gomoku-move";

const require = createRequire(import.meta.url);
const { ROZMER, nativni, ocekavanyTah, prazdna, kresba, crlf, PRIKLADY, los, nahodnaPoloha } =
  require("./nativni.cjs");
const POCET_DESEK = Number(process.env.GOMOKU_NPM_BOARDS || 300);
// An error of this class whose message matches.
const chyba = (Chyba, zprava) => (e) => {
  assert.ok(e instanceof Chyba, `${e} is not a ${Chyba.name}`);
  assert.match(e.message, zprava);
  return true;
};
const latin1 = (bajty) => (bajty === null ? null : Buffer.from(bajty).toString("latin1"));

test("the ES module's exports are the loaded engine's", async () => {
  const gomoku = await loadGomoku();
  assert.equal(gomoku.move, move);
  assert.equal(gomoku.Game, Game);
  assert.equal(gomoku.runFiles, runFiles);
  assert.equal(await loadGomoku(), gomoku, "one engine, however often it is asked for");
});

test("import and require() in one process share one engine", async () => {
  // The CommonJS entry is another file holding the same engine: it must
  // hand over the instance this module loaded, not load a second one.
  const tovarna = require("gomoku-move");
  const gomoku = await tovarna.loadGomoku();
  assert.equal(gomoku.move, move);
  assert.equal(gomoku.Game, Game);
  assert.equal(gomoku, await loadGomoku());
  assert.ok(new gomoku.Game() instanceof Game);
});

test("the examples give the program's run", () => {
  for (const { jmeno, plocha, tah } of PRIKLADY) {
    for (const strana of ["x", "o"]) {
      const ocekavany = ocekavanyTah(plocha, strana);
      assert.deepEqual(move(plocha, strana), ocekavany, `${jmeno}, ${strana}, as bytes`);
      assert.deepEqual(move(plocha.toString("latin1"), strana), ocekavany, `${jmeno}, ${strana}, as text`);
    }
    // The example's own files, byte for byte.
    const beh = runFiles(plocha, tah);
    assert.deepEqual({ ...beh, tah: latin1(beh.tah) }, nativni(plocha, tah), `${jmeno}, its files`);
  }
});

test("boards the engine rejects get its answer, as the program gives it", () => {
  const radky = kresba({ 5: "-----xx-xx" });
  const pripady = [
    ["399 cells", crlf(radky).replace("-", "")],
    ["401 cells", crlf(radky) + "o"],
    ["no cells", ""],
    ["a byte 26 after 200 cells", crlf(radky).slice(0, 220) + "\x1a" + crlf(radky).slice(220)],
    // More than the engine's first 16 MB of memory.
    ["17 MB of cells", "-".repeat(17 << 20)],
    ["17 MB of cells as bytes", Buffer.alloc(17 << 20, "x")],
  ];
  for (const [popis, plocha] of pripady) {
    const tah = move(plocha, "o");
    assert.deepEqual(tah, ocekavanyTah(plocha, "o"), popis);
    assert.deepEqual([tah.code, tah.x, tah.y, tah.output], [1, null, null, "Spatna vstupni data!"], popis);
  }
});

// A position in each form move() takes; the file the program gets for it.
const PODOBY = [
  ["CR LF text", (r) => crlf(r), (r) => crlf(r)],
  ["LF text", (r) => r.map((s) => s + "\n").join(""), (r) => r.map((s) => s + "\n").join("")],
  ["one line", (r) => r.join(""), (r) => r.join("")],
  ["bytes", (r) => Buffer.from(crlf(r)), (r) => crlf(r)],
  ["rows of '-', 'x', 'o'", (r) => r.map((s) => [...s]), (r) => crlf(r)],
  ["rows of 0, 1, 2", (r) => r.map((s) => [...s].map((c) => "-xo".indexOf(c))), (r) => crlf(r)],
  ["rows as typed arrays", (r) => r.map((s) => Uint8Array.from([...s].map((c) => "-xo".indexOf(c)))), (r) => crlf(r)],
];

test(`${POCET_DESEK} generated boards give the program's run`, () => {
  const dalsi = los(20261225);
  const kody = new Map();
  for (let i = 0; i < POCET_DESEK; i++) {
    const radky = nahodnaPoloha(dalsi);
    const strana = dalsi() < 0.5 ? "x" : "o";
    const [popis, podoba, soubor] = PODOBY[i % PODOBY.length];
    const tah = move(podoba(radky), strana);
    assert.deepEqual(tah, ocekavanyTah(soubor(radky), strana), `board ${i} (${popis}), ${strana}:\n${radky.join("\n")}`);
    kody.set(tah.code, (kody.get(tah.code) || 0) + 1);
  }
  // Every way a move on an accepted board is found was compared.
  for (const kod of [0, 3, 4, 5]) assert.ok(kody.get(kod) > 0, `exit code ${kod} never met: ${[...kody]}`);
});

test("bad input is refused with an error that names it", () => {
  const radky = () => prazdna().map((r) => [...r]);
  const s = (uprav) => {
    const r = radky();
    uprav(r);
    return r;
  };
  const pripady = [
    ["19 rows", radky().slice(1), "x", RangeError, /^board has 19 rows; an array board is 20 rows of 20 cells$/],
    ["21 rows", [...radky(), radky()[0]], "x", RangeError, /^board has 21 rows/],
    ["a row of 21 cells", s((r) => r[4].push("-")), "x", RangeError, /^board\[4\] has 21 cells; a row has 20$/],
    ["a row of 19 cells", s((r) => r[19].pop()), "x", RangeError, /^board\[19\] has 19 cells/],
    ["a row as a string", s((r) => (r[3] = "-".repeat(20))), "x", TypeError, /^board\[3\] is "-{20}", not a row of 20 cells$/],
    ["a missing row", s((r) => (r[7] = undefined)), "x", TypeError, /^board\[7\] is undefined, not a row/],
    ["a cell 3", s((r) => (r[2][5] = 3)), "x", RangeError, /^board\[2\]\[5\] is number 3; a cell is 0, 1, 2 or '-', 'x', 'o'$/],
    ["a cell -1", s((r) => (r[0][0] = -1)), "o", RangeError, /^board\[0\]\[0\] is number -1;/],
    ["a cell 1.5", s((r) => (r[9][9] = 1.5)), "o", RangeError, /^board\[9\]\[9\] is number 1.5;/],
    ["a cell 'X'", s((r) => (r[0][19] = "X")), "x", RangeError, /^board\[0\]\[19\] is "X";/],
    ["a cell '1'", s((r) => (r[1][1] = "1")), "x", RangeError, /^board\[1\]\[1\] is "1";/],
    ["a cell null", s((r) => (r[5][6] = null)), "x", TypeError, /^board\[5\]\[6\] is null;/],
    ["a cell true", s((r) => (r[5][6] = true)), "x", TypeError, /^board\[5\]\[6\] is boolean true;/],
    ["a board that is a number", 400, "x", TypeError, /^board must be the text of PLOCHA.dat, its bytes, or 20 rows of 20 cells, not number 400$/],
    ["no board", undefined, "x", TypeError, /^board must be .*, not undefined$/],
    ["a board that is an object", { length: 20 }, "x", TypeError, /^board must be .*, not an Object$/],
    ["side 'X'", crlf(prazdna()), "X", RangeError, /^side must be 'x' or 'o', not "X"$/],
    ["side ''", crlf(prazdna()), "", RangeError, /^side must be 'x' or 'o', not ""$/],
    ["side 'x' and a line end", crlf(prazdna()), "x\r\n", RangeError, /^side must be 'x' or 'o'/],
    ["side 'xo'", crlf(prazdna()), "xo", RangeError, /^side must be 'x' or 'o'/],
    ["side 1", crlf(prazdna()), 1, TypeError, /^side must be 'x' or 'o', not number 1$/],
    ["no side", crlf(prazdna()), undefined, TypeError, /^side must be 'x' or 'o', not undefined$/],
  ];
  for (const [popis, deska, strana, Chyba, zprava] of pripady)
    assert.throws(() => move(deska, strana), chyba(Chyba, zprava), popis);
  // The side is checked before the board, and either mistake leaves the engine as it was.
  assert.throws(() => move(400, "X"), RangeError);
  const [{ plocha }] = PRIKLADY;
  assert.deepEqual(move(plocha, "x"), ocekavanyTah(plocha, "x"));
  assert.throws(() => runFiles(12, null), /^TypeError: the board file must be a string, a Uint8Array or null, not number 12$/);
});

// ---- Game ----

// Five or more in a line, found by scanning the rows as text: the rule as
// the test's own data, not the package's.
function petkyVTextu(text) {
  const radky = text.split("\r\n").slice(0, ROZMER);
  const nalezene = [];
  for (const [dx, dy] of [[1, 0], [0, 1], [1, 1], [1, -1]])
    for (let y = 0; y < ROZMER; y++)
      for (let x = 0; x < ROZMER; x++) {
        const c = radky[y][x];
        const pred = radky[y - dy] && radky[y - dy][x - dx];
        if (c === "-" || pred === c) continue;
        let n = 0;
        while (radky[y + n * dy] && radky[y + n * dy][x + n * dx] === c) n++;
        if (n >= 5) nalezene.push({ strana: c, delka: n });
      }
  return nalezene;
}

const rada = (n, f) => Array.from({ length: n }, (_, i) => f(i));
const bunky = (seznam) => seznam.map(([x, y]) => ({ x, y })).sort((a, b) => a.y - b.y || a.x - b.x);

test("a game finds the five as the manager does", () => {
  // Crosses and circles move in turn; the last move makes the five.
  const rozptylene = [[0, 0], [0, 2], [0, 4], [0, 6], [0, 8]];
  const pripady = [
    ["a row", rada(5, (i) => [3 + i, 5]), rozptylene.slice(0, 4), "x", rada(5, (i) => [3 + i, 5])],
    ["a column at the edge", rada(5, (i) => [19, 15 + i]), rozptylene.slice(0, 4), "x", rada(5, (i) => [19, 15 + i])],
    ["a diagonal from the corner", rada(5, (i) => [i + 1, i + 1]).reverse(), rozptylene.slice(0, 4), "x", rada(5, (i) => [i + 1, i + 1])],
    ["the other diagonal", rada(5, (i) => [19 - i, i]), rozptylene.slice(0, 4), "x", rada(5, (i) => [19 - i, i])],
    ["six, the gap filled last", [[2, 9], [3, 9], [5, 9], [6, 9], [7, 9], [4, 9]], rozptylene, "x", rada(6, (i) => [2 + i, 9])],
    ["circles", [[10, 0], [10, 2], [10, 4], [10, 6], [10, 8]], rada(5, (i) => [12, 10 + i]), "o", rada(5, (i) => [12, 10 + i])],
  ];
  for (const [popis, krizky, kolecka, vitez, petka] of pripady) {
    const hra = new Game();
    const tahy = [];
    for (let i = 0; i < Math.max(krizky.length, kolecka.length); i++) {
      if (krizky[i]) tahy.push(krizky[i]);
      if (kolecka[i]) tahy.push(kolecka[i]);
    }
    for (const [k, [x, y]] of tahy.entries()) {
      assert.equal(hra.five, null, `${popis}: no five before move ${k}`);
      hra.play(x, y);
    }
    assert.deepEqual(hra.five, bunky(petka), popis);
    assert.equal(hra.winner, vitez, popis);
    assert.throws(() => hra.play(15, 15), /^Error: 15,15: the game is over, [xo] made five$/, popis);
    assert.throws(() => hra.engineMove(), /^Error: the game is over/, popis);
    hra.undo();
    assert.deepEqual([hra.five, hra.winner], [null, null], `${popis}: taken back`);
  }
});

// The games that Python's Game judges too (tests/petky_vazeb.json): the same
// line in the same order, the same null, the same exactFive.
const { cases: SPOLECNE_PETKY } = JSON.parse(
  fs.readFileSync(path.join(process.env.GOMOKU_ROOT, "tests", "petky_vazeb.json"), "utf8"),
);

test("a game judges as Python's Game", () => {
  assert.ok(SPOLECNE_PETKY.length >= 10);
  for (const { name, exact_five, crosses, circles, winner, five } of SPOLECNE_PETKY) {
    const hra = new Game({ exactFive: exact_five });
    assert.equal(hra.exactFive, exact_five, name);
    for (let i = 0; i < crosses.length + circles.length; i++) {
      assert.deepEqual([hra.five, hra.over], [null, false], `${name}: before move ${i}`);
      hra.play(...(i % 2 === 0 ? crosses : circles)[i >> 1]);
    }
    const [x, y] = crosses[crosses.length - 1];
    assert.equal(hra.cell(x, y), "x", name);
    assert.deepEqual(hra.five, five && five.map(([x, y]) => ({ x, y })), name);
    assert.deepEqual([hra.winner, hra.over], [winner, five !== null], name);
  }
  assert.equal(new Game().exactFive, false);
  assert.equal(new Game({}).cell(0, 0), "-");
  assert.throws(() => new Game({ exactFive: 1 }), chyba(TypeError, /^exactFive must be true or false, not number 1$/));
  assert.throws(() => new Game().cell(20, 0), chyba(RangeError, /^20,0 is off the board/));
  assert.throws(() => new Game().cell("0", 0), chyba(TypeError, /^a move is two numbers/));
});

// The five rule's table (tests/five-rule-cases.txt, the verdicts written as
// data) that the manager's referee, Python's Game and pravidla.js are run
// against too: the codes a Game plays, 0 and 1 (exactFive), on 20 x 20.
// The drawn stones are played in turn, with stones far below the drawing to
// even the count, and '*' last.
function pripadyPetky() {
  const text = fs.readFileSync(path.join(process.env.GOMOKU_ROOT, "tests", "five-rule-cases.txt"), "utf8");
  const pripady = [];
  let pripad = null;
  for (const radek of [...text.split("\n"), ""]) {
    if (radek === "") {
      if (pripad) pripady.push(pripad);
      pripad = null;
    } else if (!radek.startsWith("#")) {
      pripad ??= { kresba: [] };
      const m = /^(\w+): (.*)$/.exec(radek);
      if (m) pripad[m[1]] = m[2];
      else pripad.kresba.push(radek);
    }
  }
  return pripady.filter((p) => (p.rule === "0" || p.rule === "1") && !p.size);
}

test("a game judges the five rule's table", () => {
  const pripady = pripadyPetky();
  assert.ok(pripady.length >= 8);
  for (const p of pripady) {
    const kameny = { x: [], o: [] };
    let tah = null;
    p.kresba.forEach((radek, y) => [...radek].forEach((c, x) => (c === "*" ? (tah = [x, y]) : kameny[c]?.push([x, y]))));
    const naskok = p.side === "x" ? 0 : 1; // crosses' stones beyond circles' before '*'
    for (let i = 0; kameny.x.length - kameny.o.length < naskok; i++) kameny.x.push([19 - 2 * i, 19]);
    for (let i = 0; kameny.x.length - kameny.o.length > naskok; i++) kameny.o.push([19 - 2 * i, 17]);
    const hra = new Game({ exactFive: p.rule === "1" });
    for (let i = 0; i < kameny.x.length + kameny.o.length; i++) hra.play(...(i % 2 === 0 ? kameny.x : kameny.o)[i >> 1]);
    assert.equal(hra.turn, p.side, p.case);
    hra.play(...tah);
    const delka = Number(p.five);
    assert.equal(hra.five ? hra.five.length : 0, delka, p.case);
    assert.equal(hra.winner, delka ? p.side : null, p.case);
  }
});

test("four with a gap, or a line broken by the other side, is no five", () => {
  const hra = new Game();
  for (const [x, y] of [[0, 0], [4, 0], [1, 0], [0, 5], [2, 0], [0, 7], [3, 0], [0, 9], [5, 0]]) hra.play(x, y);
  assert.equal(hra.five, null);
  assert.equal(hra.winner, null);
});

test("a game's board, turn, moves and taking back", () => {
  const hra = new Game();
  assert.equal(hra.turn, "x");
  assert.equal(hra.board, crlf(prazdna()));
  hra.play(10, 10);
  hra.play(11, 9);
  hra.play(0, 19);
  assert.equal(hra.turn, "o");
  assert.equal(hra.board, crlf(kresba({ 9: "-----------o", 10: "----------x", 19: "x" })));
  assert.deepEqual(hra.moves, [{ x: 10, y: 10 }, { x: 11, y: 9 }, { x: 0, y: 19 }]);
  hra.moves.pop();
  assert.equal(hra.moves.length, 3, "moves is a copy");
  assert.deepEqual(hra.undo(), { x: 0, y: 19 });
  assert.equal(hra.turn, "x");
  assert.equal(hra.board, crlf(kresba({ 9: "-----------o", 10: "----------x" })));
  hra.undo();
  hra.undo();
  assert.equal(hra.board, crlf(prazdna()));
  assert.throws(() => hra.undo(), /^Error: no move to take back$/);
});

test("a move off the board, on a stone or not a number is refused", () => {
  const hra = new Game();
  hra.play(3, 4);
  const pripady = [
    [20, 0, RangeError, /^20,0 is off the board \(columns and rows 0 to 19\)$/],
    [0, 20, RangeError, /^0,20 is off the board/],
    [-1, 5, RangeError, /^-1,5 is off the board/],
    [1.5, 2, RangeError, /^1.5,2 is off the board/],
    [NaN, 2, RangeError, /^NaN,2 is off the board/],
    ["1", 2, TypeError, /^a move is two numbers, not "1", number 2$/],
    [3, undefined, TypeError, /^a move is two numbers/],
    [3, 4, Error, /^3,4 is occupied$/],
  ];
  for (const [x, y, Chyba, zprava] of pripady)
    assert.throws(() => hra.play(x, y), chyba(Chyba, zprava), `${x},${y}`);
  assert.deepEqual([hra.moves.length, hra.turn], [1, "o"], "a refused move changes nothing");
});

test("the engine plays a whole game as the program would", () => {
  const dalsi = los(7);
  const hra = new Game();
  // A few stones of an opening near the centre, then the engine for both sides.
  while (hra.moves.length < 4) {
    const x = 7 + Math.floor(dalsi() * 6), y = 7 + Math.floor(dalsi() * 6);
    if (!hra.moves.some((p) => p.x === x && p.y === y)) hra.play(x, y);
  }
  while (!hra.five && hra.moves.length < ROZMER * ROZMER) {
    const [plocha, strana] = [hra.board, hra.turn];
    assert.deepEqual(hra.engineMove(), ocekavanyTah(plocha, strana), `move ${hra.moves.length}`);
    assert.equal(hra.five === null, petkyVTextu(hra.board).length === 0, `five after move ${hra.moves.length}`);
  }
  assert.ok(hra.five, "the game ends with a five");
  assert.deepEqual(petkyVTextu(hra.board).map((p) => [p.strana, p.delka]), [[hra.winner, hra.five.length]]);
});
