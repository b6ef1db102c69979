// The installed package in headless Chromium: the ES module imported by a
// page from a local server, and the script in a page opened as a file (no
// server, no network); both must play the native program's moves.
import assert from "node:assert/strict";
import { test } from "node:test";
import { createRequire } from "node:module";
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const require = createRequire(import.meta.url);
const { ocekavanyTah, crlf, PRIKLADY, los, nahodnaPoloha } = require("./nativni.cjs");
const CHROMIUM = process.env.GOMOKU_CHROMIUM || "chromium";
const MISTO = path.dirname(fileURLToPath(import.meta.url));
const BALIK = path.join(MISTO, "node_modules", "gomoku-move");

const dalsi = los(4242);
const desky = [
  ...PRIKLADY.map(({ plocha }, i) => [plocha.toString("latin1"), i % 2 ? "o" : "x"]),
  ...Array.from({ length: 40 }, (_, i) => [crlf(nahodnaPoloha(dalsi)), i % 2 ? "x" : "o"]),
  ["-".repeat(399), "x"],
];
const ocekavane = desky.map(([plocha, strana]) => ocekavanyTah(plocha, strana));

// A page that writes its answers as JSON into its body.
const stranka = (skripty) => `<!DOCTYPE html><meta charset="utf-8"><title>gomoku-move</title><body>…</body>
<script>const DESKY = ${JSON.stringify(desky)};</script>
${skripty}`;

// The body of the page after its scripts ran, as --dump-dom prints it.
async function chromium(adresa) {
  const profil = fs.mkdtempSync(path.join(MISTO, "profile-"));
  const argumenty = [
    "--headless=new",
    "--disable-gpu",
    `--user-data-dir=${profil}`,
    "--virtual-time-budget=10000",
    "--dump-dom",
    adresa,
  ];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) argumenty.unshift("--no-sandbox");
  const proces = spawn(CHROMIUM, argumenty, { stdio: ["ignore", "pipe", "pipe"] });
  let vystup = "";
  let chyby = "";
  proces.stdout.on("data", (d) => (vystup += d));
  proces.stderr.on("data", (d) => (chyby += d));
  await new Promise((hotovo, selhani) => {
    proces.on("error", selhani);
    proces.on("close", hotovo);
  });
  fs.rmSync(profil, { recursive: true, force: true });
  const telo = /<body>([\s\S]*?)<\/body>/.exec(vystup);
  assert.ok(telo, `no page from Chromium: ${vystup.slice(0, 300)} ${chyby.slice(-500)}`);
  return JSON.parse(telo[1].replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&"));
}

test("the ES module in a page from a server", async () => {
  const html = stranka(`<script type="module">
import { move, Game } from "/gomoku-move/index.mjs";
const hra = new Game();
for (const [x, y] of [[0, 0], [1, 0], [0, 1], [1, 1], [0, 2], [1, 2], [0, 3], [1, 3], [0, 4]]) hra.play(x, y);
document.body.textContent = JSON.stringify({ tahy: DESKY.map(([p, s]) => move(p, s)), vitez: hra.winner, petka: hra.five });
</script>`);
  // The page, and the package's files under /gomoku-move/.
  const server = http.createServer((pozadavek, odpoved) => {
    const cesta = decodeURIComponent(pozadavek.url.split("?")[0]);
    if (cesta === "/") return odpoved.writeHead(200, { "content-type": "text/html" }).end(html);
    const soubor = path.join(BALIK, path.normalize(cesta.replace(/^\/gomoku-move\//, "/")));
    if (!cesta.startsWith("/gomoku-move/") || !fs.existsSync(soubor)) return odpoved.writeHead(404).end();
    odpoved.writeHead(200, { "content-type": "text/javascript" }).end(fs.readFileSync(soubor));
  });
  await new Promise((hotovo) => server.listen(0, "127.0.0.1", hotovo));
  try {
    const { tahy, vitez, petka } = await chromium(`http://127.0.0.1:${server.address().port}/`);
    assert.deepEqual(tahy, ocekavane);
    assert.equal(vitez, "x");
    assert.deepEqual(petka, [0, 1, 2, 3, 4].map((y) => ({ x: 0, y })));
  } finally {
    server.close();
  }
});

test("the script in a page opened as a file", async () => {
  const soubor = path.join(MISTO, "script.html");
  fs.writeFileSync(
    soubor,
    stranka(`<script src="node_modules/gomoku-move/gomoku-move.js"></script>
<script>
gomokuMove.loadGomoku().then(
  ({ move }) => (document.body.textContent = JSON.stringify(DESKY.map(([p, s]) => move(p, s)))),
  (e) => (document.body.textContent = JSON.stringify(String(e))),
);
</script>`),
  );
  assert.deepEqual(await chromium(pathToFileURL(soubor).href), ocekavane);
});
