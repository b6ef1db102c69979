// gomoku-move compiled to WebAssembly: one call of odehraj is one whole run of
// the engine, given the bytes of "PLOCHA.dat" and "tah.dat" (null: the file
// does not exist). The same code serves the page and the tests under Node.
(function (vnejsi) {
  "use strict";

  // Loads the engine; resolves to { odehraj(plocha, tah) }, where plocha and
  // tah are Uint8Arrays or strings of byte values (or null), and the result is
  // { vystup: string, kod: number, tah: Uint8Array or null }.
  async function nactiMotor() {
    const tovarna =
      typeof module === "object" && module.exports
        ? require("./gomoku-move-wasm.js")
        : vnejsi.gomokuMoveWasm;
    const M = await tovarna({ print: () => {}, printErr: () => {} });

    function doPameti(data) {
      if (data === null || data === undefined) return [0, -1];
      const bajty = typeof data === "string" ? bajtyTextu(data) : data;
      const ukazatel = M._malloc(bajty.length + 1);
      M.HEAPU8.set(bajty, ukazatel);
      return [ukazatel, bajty.length];
    }

    function odehraj(plocha, tah) {
      const [uPlochy, dPlochy] = doPameti(plocha);
      const [uTahu, dTahu] = doPameti(tah);
      let kod;
      try {
        kod = M._web_odehraj(uPlochy, dPlochy, uTahu, dTahu);
      } finally {
        if (uPlochy) M._free(uPlochy);
        if (uTahu) M._free(uTahu);
      }
      const vystup = M.HEAPU8.slice(M._web_vystup(), M._web_vystup() + M._web_delka_vystupu());
      const delkaTahu = M._web_delka_tahu();
      const novyTah =
        delkaTahu < 0 ? null : M.HEAPU8.slice(M._web_tah(), M._web_tah() + delkaTahu);
      return { vystup: textBajtu(vystup), kod, tah: novyTah };
    }

    return { odehraj };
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
