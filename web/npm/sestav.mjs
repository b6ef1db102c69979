// Puts the package's two engine files together from emscripten's loader,
// the engine's WebAssembly and jadro.js:
//   node sestav.mjs LOADER.js ENGINE.wasm jadro.js VERSION OUTPUT_DIR
// index.mjs is an ES module (Node and browsers); gomoku-move.js a plain
// script that is also a CommonJS module (a <script> tag sets gomokuMove;
// require() returns the same). The WebAssembly is inside each as base64.
import fs from "node:fs";
import path from "node:path";

const [nakladac, wasm, jadro, verze, cil] = process.argv.slice(2);
if (!cil) {
  console.error("usage: node sestav.mjs LOADER.js ENGINE.wasm jadro.js VERSION OUTPUT_DIR");
  process.exit(2);
}

// The loader ends by handing its factory to module.exports, define or
// exports when they exist; inside a function whose parameters of those
// names are undefined it only defines gomokuMoveWasm, in every kind of file.
const zavadec = `const gomokuMoveWasm = (function (module, exports, define) {
${fs.readFileSync(nakladac, "utf8").trim()}
return gomokuMoveWasm;
})();
const VERZE = "${verze}";
const WASM = "${fs.readFileSync(wasm).toString("base64")}";
${fs.readFileSync(jadro, "utf8").trim()}
`;
const hlavicka = (kind) => `// gomoku-move ${verze}, the gomoku-move engine as WebAssembly: ${kind}.
// Made by web/npm/sestav.mjs from the engine's sources; see README.md.
`;

fs.mkdirSync(cil, { recursive: true });
fs.writeFileSync(
  path.join(cil, "index.mjs"),
  `${hlavicka("the ES module")}
${zavadec}
const gomoku = await loadGomoku();
export const { move, Game, runFiles } = gomoku;
export { loadGomoku };
`,
);
fs.writeFileSync(
  path.join(cil, "gomoku-move.js"),
  `${hlavicka("a script for a page (it sets gomokuMove) and a CommonJS module")}
(function (koren) {
"use strict";
${zavadec}
const api = { loadGomoku };
if (typeof module === "object" && module && module.exports) module.exports = api;
else koren.gomokuMove = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
`,
);
