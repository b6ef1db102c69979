// The WebAssembly engine against the native one: every case runs the native
// build/gomoku-move in a scratch directory holding the two files (a missing
// one absent) and the WebAssembly build on the same bytes, and the two must
// print the same, exit with the same code and leave the same "tah.dat".
//
//   node --test web/tests/exactness.test.js
// GOMOKU_ENGINE names the native engine (default build/gomoku-move),
// GOMOKU_WEB the built page (default build-web/site), GOMOKU_WEB_BOARDS the
// number of generated boards (default 3000).
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { spawnSync } = require("node:child_process");

const KOREN = path.resolve(__dirname, "..", "..");
const ENGINE = process.env.GOMOKU_ENGINE || path.join(KOREN, "build", "gomoku-move");
const WEB = process.env.GOMOKU_WEB || path.join(KOREN, "build-web", "site");
const POCET_DESEK = Number(process.env.GOMOKU_WEB_BOARDS || 3000);
const ROZMER = 20;

const { nactiMotor } = require(path.join(WEB, "motor.js"));
const { splitmix64 } = require(path.join(WEB, "los.js"));

// ---- Boards drawn as 20 rows of 20 cells ----
const prazdna = () => Array.from({ length: ROZMER }, () => "-".repeat(ROZMER));
function kresba(radky) {
  const k = prazdna();
  for (const [i, radek] of Object.entries(radky)) k[i] = radek.padEnd(ROZMER, "-");
  return k;
}
const lf = (k) => k.map((r) => r + "\n").join("");
const crlf = (k) => k.map((r) => r + "\r\n").join("");
const bajty = (text) => Buffer.from(text, "latin1");

// ---- The native engine in a scratch directory ----
const adresar = fs.mkdtempSync(path.join(os.tmpdir(), "gomoku-web-exactness-"));
process.on("exit", () => fs.rmSync(adresar, { recursive: true, force: true }));

function nativni(plocha, tah) {
  for (const [jmeno, obsah] of [["PLOCHA.dat", plocha], ["tah.dat", tah]]) {
    const cesta = path.join(adresar, jmeno);
    fs.rmSync(cesta, { force: true });
    if (obsah !== null) fs.writeFileSync(cesta, obsah);
  }
  const beh = spawnSync(ENGINE, [], { cwd: adresar, stdio: ["ignore", "pipe", "pipe"] });
  if (beh.error) throw beh.error;
  const cestaTahu = path.join(adresar, "tah.dat");
  return {
    vystup: beh.stdout.toString("latin1"),
    kod: beh.status,
    tah: fs.existsSync(cestaTahu) ? fs.readFileSync(cestaTahu).toString("latin1") : null,
  };
}

let motor;
function webovy(plocha, tah) {
  const beh = motor.odehraj(plocha, tah);
  return {
    vystup: beh.vystup,
    kod: beh.kod,
    tah: beh.tah === null ? null : Buffer.from(beh.tah).toString("latin1"),
  };
}

function porovnej(popis, plocha, tah) {
  const p = plocha === null ? null : bajty(plocha);
  const t = tah === null ? null : bajty(tah);
  const ocekavany = nativni(p, t);
  assert.deepEqual(webovy(p, t), ocekavany, popis);
  return ocekavany;
}

test("the WebAssembly engine loads", async () => {
  motor = await nactiMotor();
  assert.equal(typeof motor.odehraj, "function");
});

// The engine's black-box cases: positions of every rule, every layout and
// text rule of the board file, rejected boards, missing files.
const ctyriSMezerou = kresba({ 5: "-----xxxx-" });
ctyriSMezerou[5] = "-----xx-xx----------";
const pripady = [
  ["empty board, crosses", lf(prazdna()), "x"],
  ["empty board, circles", lf(prazdna()), "o"],
  ["empty board, no side", lf(prazdna()), ""],
  ["a lone cross, circles", lf(kresba({ 9: "---------x" })), "o"],
  ["a pair", lf(kresba({ 5: "-----xx" })), "o"],
  ["four with a gap, its side", lf(ctyriSMezerou), "x"],
  ["four with a gap, the other side", lf(ctyriSMezerou), "o"],
  ["four in a column", lf(kresba({ 3: "--o", 4: "--o", 5: "--o", 6: "--o" })), "x"],
  ["four on a diagonal at the edge", lf(kresba({ 16: "---x", 17: "--x", 18: "-x", 19: "x" })), "o"],
  ["both sides hold four", lf(kresba({ 2: "xxxx", 12: "-------oooo" })), "o"],
  ["gap four steps on", lf(kresba({ 7: "--oooo" })), "o"],
  ["gap at the start", lf(kresba({ 7: "---oooo" })), "o"],
  ["full board", lf(Array.from({ length: ROZMER }, (_, r) => (r % 4 < 2 ? "xxoo" : "ooxx").repeat(5))), "x"],
  ["only circles, no score", lf(kresba({ 0: "o" })), "o"],
  ["one line", ctyriSMezerou.join(""), "x"],
  ["CR LF", crlf(ctyriSMezerou), "x\r\n"],
  ["CR LF and byte 26 with junk after it", crlf(ctyriSMezerou) + "\x1axxxxxxx", "x\r\n"],
  ["upper case and digits around", "X O 12\n" + crlf(ctyriSMezerou) + "END", "x"],
  ["bytes past 127 around", "\xff\x80" + lf(ctyriSMezerou) + "\xe9", "o"],
  ["399 cells", "-".repeat(399), "x\n"],
  ["401 cells", "-".repeat(401), "x\n"],
  ["65936 cells", "-".repeat(65936), "x\n"],
  ["65936 cells of both sides", "x".repeat(32968) + "o".repeat(32968), "x\n"],
  ["upper case", "X".repeat(400), "x\n"],
  ["a heading with a letter o", "Gomoku\n" + lf(ctyriSMezerou), "x\n"],
  ["byte 26 after 200 cells", lf(ctyriSMezerou).slice(0, 210) + "\x1a" + lf(ctyriSMezerou).slice(210), "x\n"],
  ["empty board file", "", "x\n"],
  ["no board file", null, "x"],
  ["no files at all", null, null],
  ["no side file", lf(ctyriSMezerou), null],
  ["no side file, a circle on the board", lf(kresba({ 0: "o", 5: "-----xx-xx" })), null],
  ["side file: upper case", lf(ctyriSMezerou), "X"],
  ["side file: CR first", lf(ctyriSMezerou), "\rx"],
  ["side file: line end first", lf(ctyriSMezerou), "\nx"],
  ["side file: byte 26 first", lf(ctyriSMezerou), "\x1ax"],
  ["side file: a move", lf(ctyriSMezerou), "10,10"],
  ["side file: a byte past 127", lf(ctyriSMezerou), "\xf8"],
];
for (const dir of ["block-the-four", "midgame", "opening"]) {
  const d = path.join(KOREN, "examples", dir);
  pripady.push([
    `examples/${dir}`,
    fs.readFileSync(path.join(d, "PLOCHA.dat"), "latin1"),
    fs.readFileSync(path.join(d, "tah.dat"), "latin1"),
  ]);
}

test("the engine's black-box cases give the native engine's run", () => {
  for (const [popis, plocha, tah] of pripady) porovnej(popis, plocha, tah);
});

// ---- Generated boards, seeded ----

const SMERY = [[1, 0], [0, 1], [1, 1], [1, -1]];
const STRANY = ["x", "o", "x\r\n", "o\n", "", "-", "X", null];

function nahodnaDeska(los) {
  const cela = (n) => Math.floor(los() * n);
  const bunky = Array.from({ length: ROZMER }, () => Array(ROZMER).fill("-"));
  const hustota = los() * los() * 0.7;
  for (let r = 0; r < ROZMER; r++)
    for (let s = 0; s < ROZMER; s++)
      if (los() < hustota) bunky[r][s] = los() < 0.5 ? "x" : "o";
  // Often a line of four and a gap, so that every completion rule is met.
  for (let n = cela(3); n > 0; n--) {
    const [dx, dy] = SMERY[cela(4)];
    const sx = cela(ROZMER), sy = cela(ROZMER), mezera = cela(5), kamen = los() < 0.5 ? "x" : "o";
    for (let k = 0; k < 5; k++) {
      const bx = sx + k * dx, by = sy + k * dy;
      if (bx >= 0 && bx < ROZMER && by >= 0 && by < ROZMER) bunky[by][bx] = k === mezera ? "-" : kamen;
    }
  }
  const radky = bunky.map((r) => r.join(""));
  const rozvrzeni = cela(10);
  let text =
    rozvrzeni < 5 ? crlf(radky) : rozvrzeni < 8 ? lf(radky) : rozvrzeni < 9 ? radky.join("") : radky.join(" 1\t");
  if (los() < 0.03) text = text.replace(/[-xo]/, ""); // 399 cells
  else if (los() < 0.03) text += "-"; // 401 cells
  else if (los() < 0.03) text += "\x1a" + "xo".repeat(cela(50));
  return [text, STRANY[cela(STRANY.length)]];
}

test(`${POCET_DESEK} generated boards give the native engine's run`, () => {
  const generator = splitmix64(20261223);
  const los = () => generator.zlomek();
  const kody = new Map();
  for (let i = 0; i < POCET_DESEK; i++) {
    const [plocha, tah] = nahodnaDeska(los);
    const { kod } = porovnej(`generated board ${i}`, plocha, tah);
    kody.set(kod, (kody.get(kod) || 0) + 1);
  }
  // The set reaches every exit code, so every rule was compared.
  for (const kod of [0, 1, 2, 3, 4, 5]) assert.ok(kody.get(kod) > 0, `exit code ${kod} never met`);
});
