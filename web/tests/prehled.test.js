// The results page's script (prehled.js) under Node: the moves as the
// manager writes them into the page, and the two images it draws, the test's
// ratio against its bounds and the ratings with their intervals.
//
//   node --test web/tests/prehled.test.js
// GOMOKU_WEB names the built page (default: the sources in web/).
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const path = require("node:path");

const WEB = process.env.GOMOKU_WEB || path.resolve(__dirname, "..");
const { prectiTahy, grafLlr, grafElo } = require(path.join(WEB, "prehled.js"));

test("a game's moves are two letters each, the column then the row from a for 0", () => {
  const PRECTENE = [
    ["", []],
    ["kk", [[10, 10]]],
    ["kkjlat", [[10, 10], [9, 11], [0, 19]]],
    ["taat", [[19, 0], [0, 19]]],
  ];
  for (const [text, tahy] of PRECTENE) assert.deepEqual(prectiTahy(text).map((t) => [t.x, t.y]), tahy, text);
  const ODMITNUTE = [
    ["kkl", 'moves "kkl": an odd number of letters'],
    ["kkua", 'move 2 "ua" is off the board'],
    ["kkA", 'moves "kkA": an odd number of letters'],
    ["kkAa", 'move 2 "Aa" is off the board'],
    ["kkllkk", "move 3 is on an occupied cell"],
  ];
  for (const [text, zprava] of ODMITNUTE) assert.throws(() => prectiTahy(text), { message: zprava }, text);
});

// The attributes of the SVG elements of a kind, in order.
const prvky = (svg, znacka) =>
  [...svg.matchAll(new RegExp(`<${znacka}\\b([^>]*)>`, "g"))].map((m) =>
    Object.fromEntries([...m[1].matchAll(/([\w-]+)="([^"]*)"/g)].map((a) => [a[1], a[2]])));

test("the ratio is drawn from 0 through every game, its bounds as lines at their values", () => {
  const dolni = -2.944, horni = 2.944;
  const llr = [0, 0.5, 0.5, 1.2, 1.2, 2.944, 2.944, 3.2];
  const svg = grafLlr(llr, dolni, horni);
  const meze = prvky(svg, "line").filter((l) => l.class.startsWith("mez"));
  assert.deepEqual(meze.map((l) => [l.class, Number(l["data-llr"])]), [["mez horni", horni], ["mez dolni", dolni]]);
  for (const l of meze) assert.equal(l.y1, l.y2, "a bound is level");
  const [cara] = prvky(svg, "polyline");
  const body = cara.points.split(" ").map((b) => b.split(",").map(Number));
  assert.equal(body.length, llr.length + 1, "a point before the first game and one after each");
  // Left to right, evenly; a point at a bound's value lies on its line, and a
  // higher ratio is drawn higher (a smaller y).
  for (let i = 1; i < body.length; i++) assert.ok(body[i][0] > body[i - 1][0]);
  assert.equal(body[6][1], Number(meze[0].y1));
  assert.equal(body[0][1], Number(prvky(svg, "line").find((l) => l.class === "nula").y1));
  assert.ok(body[8][1] < body[6][1] && body[6][1] < body[4][1] && body[4][1] < body[0][1]);
  assert.match(svg, /accept H1 at \+2\.94/);
  assert.match(svg, /accept H0 at −2\.94/);
  assert.match(svg, /game 8</);
  // Below the lower bound, the lower bound stays in the picture above it.
  const dolu = grafLlr([-1, -3.5], dolni, horni);
  const [, spodni] = prvky(dolu, "line").filter((l) => l.class.startsWith("mez"));
  const posledni = prvky(dolu, "polyline")[0].points.split(" ").pop().split(",").map(Number);
  assert.ok(posledni[1] > Number(spodni.y1));
  assert.ok(posledni[1] <= 260);
});

test("each engine's rating is a dot on its interval, an infinite end drawn open to the edge", () => {
  const svg = grafElo([
    { jmeno: "A: one <b>", elo: 40, dolni: -20, horni: 100 },
    { jmeno: "B: two", elo: -40, dolni: -100, horni: 20 },
    { jmeno: "C: all lost", elo: null, dolni: null, horni: null },
  ]);
  assert.equal(svg.includes("<b>"), false, "a name is text, not markup");
  assert.match(svg, /A: one &lt;b&gt;/);
  const intervaly = prvky(svg, "line").filter((l) => l.class.startsWith("interval"));
  const tecky = prvky(svg, "circle");
  assert.deepEqual(intervaly.map((l) => l.class), ["interval", "interval", "interval otevreny"]);
  assert.equal(tecky.length, 2, "an infinite rating has no dot");
  const x = (l, k) => Number(l[k]);
  // A's interval mirrors B's around 0, the dots inside them.
  const nula = Number(prvky(svg, "line").find((l) => l.class === "nula").x1);
  assert.ok(Math.abs(x(intervaly[0], "x1") - nula + (x(intervaly[1], "x2") - nula)) < 0.2);
  assert.ok(x(intervaly[0], "x1") < Number(tecky[0].cx) && Number(tecky[0].cx) < x(intervaly[0], "x2"));
  assert.ok(Number(tecky[1].cx) < nula && nula < Number(tecky[0].cx));
  // C's interval spans the whole axis.
  assert.ok(x(intervaly[2], "x1") < x(intervaly[1], "x1") && x(intervaly[2], "x2") > x(intervaly[0], "x2"));
  assert.match(svg, /\+40\.0</);
  assert.match(svg, />∞</);
});

test("the ratio of a long series is drawn whole", () => {
  // 200,000 games: more than a call takes arguments.
  const llr = Array.from({ length: 200000 }, (_, i) => (i % 1000) / 500 - 1);
  const svg = grafLlr(llr, -2.944, 2.944);
  assert.equal(prvky(svg, "polyline")[0].points.split(" ").length, 200001);
});

test("a board of another size takes moves up to its last column and row", () => {
  assert.deepEqual(prectiTahy("vvaa", 22).map((t) => [t.x, t.y]), [[21, 21], [0, 0]]);
  assert.throws(() => prectiTahy("vv"), { message: 'move 1 "vv" is off the board' });
  assert.throws(() => prectiTahy("kkoapa", 15), { message: 'move 3 "pa" is off the board' });
});
