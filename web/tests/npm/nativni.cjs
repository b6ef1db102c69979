// What the package's tests share: the native program run as a manager runs
// it, boards drawn as 20 text rows, and seeded generated positions.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { spawnSync } = require("node:child_process");

const KOREN = process.env.GOMOKU_ROOT || path.resolve(__dirname, "..", "..", "..");
const ENGINE = process.env.GOMOKU_ENGINE || path.join(KOREN, "build", "gomoku-move");
const ROZMER = 20;

// build/gomoku-move in a fresh directory holding the two files (null: the
// file is absent); its output and tah.dat as byte strings.
function nativni(plocha, tah) {
  const adresar = fs.mkdtempSync(path.join(os.tmpdir(), "gomoku-npm-"));
  try {
    if (plocha !== null) fs.writeFileSync(path.join(adresar, "PLOCHA.dat"), plocha);
    if (tah !== null) fs.writeFileSync(path.join(adresar, "tah.dat"), tah);
    const beh = spawnSync(ENGINE, [], { cwd: adresar, stdio: ["ignore", "pipe", "pipe"] });
    if (beh.error) throw beh.error;
    const cesta = path.join(adresar, "tah.dat");
    return {
      code: beh.status,
      output: beh.stdout.toString("latin1"),
      tah: fs.existsSync(cesta) ? fs.readFileSync(cesta).toString("latin1") : null,
    };
  } finally {
    fs.rmSync(adresar, { recursive: true, force: true });
  }
}

// What move() must give: the native run on the board file and the side file
// holding the letter alone, and the move read from what the program wrote.
function ocekavanyTah(plocha, strana) {
  const beh = nativni(plocha, strana);
  const tah = beh.tah && /^(\d+),(\d+)$/.exec(beh.tah);
  return {
    x: tah ? Number(tah[1]) : null,
    y: tah ? Number(tah[2]) : null,
    code: beh.code,
    output: beh.output,
    tah: beh.tah,
  };
}

const prazdna = () => Array.from({ length: ROZMER }, () => "-".repeat(ROZMER));
// A board drawn as rows: { row number: its text, the rest of it empty }.
function kresba(radky) {
  const k = prazdna();
  for (const [i, radek] of Object.entries(radky)) k[i] = radek.padEnd(ROZMER, "-");
  return k;
}
const crlf = (radky) => radky.map((r) => r + "\r\n").join("");

const PRIKLADY = ["block-the-four", "midgame", "opening"].map((jmeno) => {
  const d = path.join(KOREN, "examples", jmeno);
  return {
    jmeno: `examples/${jmeno}`,
    plocha: fs.readFileSync(path.join(d, "PLOCHA.dat")),
    tah: fs.readFileSync(path.join(d, "tah.dat")),
  };
});

// xorshift32: numbers in [0, 1), the same sequence for the same seed.
function los(seminko) {
  let s = seminko >>> 0 || 1;
  return () => {
    s ^= s << 13;
    s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5;
    s >>>= 0;
    return s / 4294967296;
  };
}

const SMERY = [[1, 0], [0, 1], [1, 1], [1, -1]];

// A position as 20 rows of '-', 'x', 'o': stones at a random density, and
// often a line of four with a gap, so that the completion rules are met.
function nahodnaPoloha(dalsi) {
  const cela = (n) => Math.floor(dalsi() * n);
  const bunky = Array.from({ length: ROZMER }, () => Array(ROZMER).fill("-"));
  const hustota = dalsi() * dalsi() * 0.6;
  for (let y = 0; y < ROZMER; y++)
    for (let x = 0; x < ROZMER; x++) if (dalsi() < hustota) bunky[y][x] = dalsi() < 0.5 ? "x" : "o";
  for (let n = cela(3); n > 0; n--) {
    const [dx, dy] = SMERY[cela(4)];
    const sx = cela(ROZMER), sy = cela(ROZMER), mezera = cela(5), kamen = dalsi() < 0.5 ? "x" : "o";
    for (let k = 0; k < 5; k++) {
      const bx = sx + k * dx, by = sy + k * dy;
      if (bx >= 0 && bx < ROZMER && by >= 0 && by < ROZMER) bunky[by][bx] = k === mezera ? "-" : kamen;
    }
  }
  return bunky.map((r) => r.join(""));
}

module.exports = { ROZMER, nativni, ocekavanyTah, prazdna, kresba, crlf, PRIKLADY, los, nahodnaPoloha };
