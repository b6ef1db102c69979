// gomoku-move compiled to WebAssembly, through the npm package's script
// (gomoku-move.js): one call of odehraj is one whole run of the engine, given
// the bytes of "PLOCHA.dat" and "tah.dat" (null: the file does not exist).
// The same code serves the page and the tests under Node.
(function (vnejsi) {
  "use strict";

  // Loads the engine; resolves to { odehraj(plocha, tah) }, where plocha and
  // tah are Uint8Arrays or strings of byte values (or null), and the result is
  // { vystup: string, kod: number, tah: Uint8Array or null }.
  async function nactiMotor() {
    const balik =
      typeof module === "object" && module.exports ? require("./gomoku-move.js") : vnejsi.gomokuMove;
    const gomoku = await balik.loadGomoku();

    function odehraj(plocha, tah) {
      const beh = gomoku.runFiles(doBajtu(plocha), doBajtu(tah));
      return { vystup: beh.output, kod: beh.code, tah: beh.tah };
    }

    return { odehraj };
  }

  function doBajtu(data) {
    return typeof data === "string" ? bajtyTextu(data) : data;
  }

  // Strings here are byte strings: one character per byte, 0..255.
  function bajtyTextu(text) {
    const bajty = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bajty[i] = text.charCodeAt(i) & 0xff;
    return bajty;
  }

  function textBajtu(bajty) {
    let text = "";
    for (const b of bajty) text += String.fromCharCode(b);
    return text;
  }

  const api = { nactiMotor, bajtyTextu, textBajtu };
  if (typeof module === "object" && module.exports) module.exports = api;
  else vnejsi.gomokuMotor = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
