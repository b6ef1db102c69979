// The package's own code, shared by its ESM and its script/CommonJS forms
// (sestav.mjs puts it after the emscripten loader, gomokuMoveWasm, and the
// engine's bytes in base64, WASM). One engine per page or process, loaded
// once: the WebAssembly holds the engine's global state, and every call
// runs to the end before the next can start.

const ROZMER = 20;
const BUNEK = ROZMER * ROZMER;
const UTF8 = new TextEncoder();
// The loading, kept where both copies of this code find it (index.mjs and
// gomoku-move.js each hold one): import and require() in one process, or a
// page's script and module, share one engine of this version.
const NACITANI = Symbol.for(`gomoku-move ${VERZE}`);

// The engine's bytes, without fetch or a file: a page opened from a folder
// and a process with no network load it alike.
function zBase64(text) {
  const znaky = atob(text);
  const bajty = new Uint8Array(znaky.length);
  for (let i = 0; i < znaky.length; i++) bajty[i] = znaky.charCodeAt(i);
  return bajty;
}

function loadGomoku() {
  if (!globalThis[NACITANI]) {
    const nacitani = gomokuMoveWasm({ wasmBinary: zBase64(WASM), print() {}, printErr() {} }).then(
      sestavRozhrani,
    );
    Object.defineProperty(globalThis, NACITANI, { value: nacitani });
  }
  return globalThis[NACITANI];
}

// One byte a character: the engine writes ASCII, and any other byte comes
// back as the character of the same number, so nothing is lost.
function textBajtu(bajty) {
  let text = "";
  for (let i = 0; i < bajty.length; i += 8192)
    text += String.fromCharCode.apply(null, bajty.subarray(i, i + 8192));
  return text;
}

// A file's bytes as they are. A text goes in as UTF-8 (as fs.writeFile
// writes it; a character past ASCII then never reads as a cell).
function bajtySouboru(data, jmeno) {
  if (typeof data === "string") return UTF8.encode(data);
  if (data instanceof Uint8Array) return data;
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  throw new TypeError(`${jmeno} must be a string, a Uint8Array or null, not ${popis(data)}`);
}

// A value as an error message names it: "X", number 3, null, an Object.
function popis(hodnota) {
  if (hodnota === null || hodnota === undefined) return String(hodnota);
  if (Array.isArray(hodnota)) return `an array of ${hodnota.length}`;
  if (typeof hodnota === "string") return JSON.stringify(hodnota.length > 20 ? hodnota.slice(0, 20) + "…" : hodnota);
  if (typeof hodnota === "object") {
    const druh = (hodnota.constructor && hodnota.constructor.name) || "object";
    return `${/^[aeiou]/i.test(druh) ? "an" : "a"} ${druh}`;
  }
  return `${typeof hodnota} ${String(hodnota)}`;
}

function kontrolaStrany(side) {
  if (typeof side !== "string") throw new TypeError(`side must be 'x' or 'o', not ${popis(side)}`);
  if (side !== "x" && side !== "o") throw new RangeError(`side must be 'x' or 'o', not ${popis(side)}`);
  return side;
}

// A cell of an array board, 0/1/2 or '-'/'x'/'o', and its byte in the file.
const BAJT_BUNKY = new Map([
  [0, 45], [1, 120], [2, 111],
  ["-", 45], ["x", 120], ["o", 111],
]);

// The board file as the game manager writes it: 20 lines of 20 cells, row 0
// first, each ended by CR LF; bajt(x, y) is a cell's byte.
function souborPlochy(bajt) {
  const soubor = new Uint8Array(ROZMER * (ROZMER + 2));
  let i = 0;
  for (let y = 0; y < ROZMER; y++) {
    for (let x = 0; x < ROZMER; x++) soubor[i++] = bajt(x, y);
    soubor[i++] = 13;
    soubor[i++] = 10;
  }
  return soubor;
}

// board[row][column], checked strictly: an array board is the caller's
// data, and a wrong one must not reach the engine as a different position.
function souborPoli(board) {
  if (board.length !== ROZMER)
    throw new RangeError(`board has ${board.length} rows; an array board is 20 rows of 20 cells`);
  for (let y = 0; y < ROZMER; y++) {
    const radek = board[y];
    if (!Array.isArray(radek) && !ArrayBuffer.isView(radek))
      throw new TypeError(`board[${y}] is ${popis(radek)}, not a row of 20 cells`);
    if (radek.length !== ROZMER)
      throw new RangeError(`board[${y}] has ${radek.length} cells; a row has 20`);
    for (let x = 0; x < ROZMER; x++) {
      const bunka = radek[x];
      if (!BAJT_BUNKY.has(bunka)) {
        const Chyba = typeof bunka === "number" || typeof bunka === "string" ? RangeError : TypeError;
        throw new Chyba(`board[${y}][${x}] is ${popis(bunka)}; a cell is 0, 1, 2 or '-', 'x', 'o'`);
      }
    }
  }
  return souborPlochy((x, y) => BAJT_BUNKY.get(board[y][x]));
}

function sestavRozhrani(M) {
  function doPameti(data, jmeno) {
    if (data === null || data === undefined) return [0, -1];
    // A board-sized text goes straight into the engine's memory as UTF-8
    // (at most 3 bytes a character); a longer one is measured first.
    const kratky = typeof data === "string" && data.length <= 1 << 16;
    const bajty = kratky ? null : bajtySouboru(data, jmeno);
    const mista = kratky ? 3 * data.length : bajty.length;
    const ukazatel = M._malloc(mista + 1);
    if (!ukazatel) throw new RangeError(`${jmeno} (${mista} bytes) does not fit into the engine's memory`);
    if (!kratky) {
      M.HEAPU8.set(bajty, ukazatel);
      return [ukazatel, bajty.length];
    }
    return [ukazatel, UTF8.encodeInto(data, M.HEAPU8.subarray(ukazatel, ukazatel + mista)).written];
  }

  // One whole run of gomoku-move on its two files (null: the file does not
  // exist), as the program in a folder holding them.
  function runFiles(boardFile, sideFile) {
    const [uPlochy, dPlochy] = doPameti(boardFile, "the board file");
    let uTahu = 0;
    let kod;
    try {
      const [u, d] = doPameti(sideFile, "the side file");
      uTahu = u;
      kod = M._web_odehraj(uPlochy, dPlochy, uTahu, d);
    } finally {
      if (uPlochy) M._free(uPlochy);
      if (uTahu) M._free(uTahu);
    }
    const output = textBajtu(M.HEAPU8.subarray(M._web_vystup(), M._web_vystup() + M._web_delka_vystupu()));
    const delkaTahu = M._web_delka_tahu();
    return {
      code: kod,
      output,
      tah: delkaTahu < 0 ? null : M.HEAPU8.slice(M._web_tah(), M._web_tah() + delkaTahu),
    };
  }

  // The side goes in as "tah.dat" holding its letter alone, as the Python
  // module gives it, so that both leave the same bytes after a rejected board.
  function move(board, side) {
    kontrolaStrany(side);
    let plocha;
    if (typeof board === "string" || board instanceof Uint8Array) plocha = board;
    else if (Array.isArray(board)) plocha = souborPoli(board);
    else
      throw new TypeError(
        `board must be the text of PLOCHA.dat, its bytes, or 20 rows of 20 cells, not ${popis(board)}`,
      );
    const beh = runFiles(plocha, side);
    const tah = beh.tah === null ? null : textBajtu(beh.tah);
    // The engine writes its move as "%d,%d"; a rejected board leaves the
    // side's letter, which holds no move.
    const zapsany = tah === null ? null : /^(\d+),(\d+)$/.exec(tah);
    return {
      x: zapsany ? Number(zapsany[1]) : null,
      y: zapsany ? Number(zapsany[2]) : null,
      code: beh.code,
      output: beh.output,
      tah,
    };
  }

  // The five-in-a-row rule of the game manager, run in the engine's module.
  const uDesky = M._malloc(BUNEK);
  const uRady = M._malloc(40 * 4);
  function petka(bunky, x, y, jenPetka) {
    M.HEAPU8.set(bunky, uDesky);
    const n = M._web_petka(uDesky, x, y, jenPetka ? 1 : 0, uRady);
    if (n === 0) return null;
    const cisla = M.HEAP32.subarray(uRady >> 2, (uRady >> 2) + 2 * n);
    const rada = [];
    for (let i = 0; i < n; i++) rada.push({ x: cisla[2 * i], y: cisla[2 * i + 1] });
    // From one end of the line to the other, in row order.
    return rada.sort((a, b) => a.y - b.y || a.x - b.x);
  }

  const ZNAK = { x: 120, o: 111 };
  const PRAZDNE = 45;

  const souradnice = (x, y) => Number.isInteger(x) && Number.isInteger(y) && x >= 0 && x < ROZMER && y >= 0 && y < ROZMER;
  function kontrolaPole(x, y) {
    if (typeof x !== "number" || typeof y !== "number")
      throw new TypeError(`a move is two numbers, not ${popis(x)}, ${popis(y)}`);
    if (!souradnice(x, y)) throw new RangeError(`${x},${y} is off the board (columns and rows 0 to 19)`);
  }

  // A game on the 20 x 20 board, crosses first; five or more in a row wins
  // (exactFive: exactly five, as gomoku-match --exact-five).
  class Game {
    #bunky = new Uint8Array(BUNEK).fill(PRAZDNE);
    #tahy = [];
    #petka = null;
    #jenPetka;

    constructor({ exactFive = false } = {}) {
      if (typeof exactFive !== "boolean") throw new TypeError(`exactFive must be true or false, not ${popis(exactFive)}`);
      this.#jenPetka = exactFive;
    }

    get exactFive() {
      return this.#jenPetka;
    }
    get over() {
      return this.#petka !== null || this.#tahy.length === BUNEK;
    }
    cell(x, y) {
      kontrolaPole(x, y);
      return String.fromCharCode(this.#bunky[y * ROZMER + x]);
    }

    get turn() {
      return this.#tahy.length % 2 === 0 ? "x" : "o";
    }
    get five() {
      return this.#petka && this.#petka.map((p) => ({ ...p }));
    }
    get winner() {
      if (!this.#petka) return null;
      const { x, y } = this.#petka[0];
      return String.fromCharCode(this.#bunky[y * ROZMER + x]);
    }
    get moves() {
      return this.#tahy.map((p) => ({ ...p }));
    }
    get board() {
      return textBajtu(this.#souborPlochy());
    }

    #souborPlochy() {
      return souborPlochy((x, y) => this.#bunky[y * ROZMER + x]);
    }

    play(x, y) {
      kontrolaPole(x, y);
      if (this.#petka) throw new Error(`${x},${y}: the game is over, ${this.winner} made five`);
      if (this.#bunky[y * ROZMER + x] !== PRAZDNE) throw new Error(`${x},${y} is occupied`);
      this.#bunky[y * ROZMER + x] = ZNAK[this.turn];
      this.#tahy.push({ x, y });
      this.#petka = petka(this.#bunky, x, y, this.#jenPetka);
    }

    undo() {
      const posledni = this.#tahy.pop();
      if (!posledni) throw new Error("no move to take back");
      this.#bunky[posledni.y * ROZMER + posledni.x] = PRAZDNE;
      this.#petka = null;
      return { ...posledni };
    }

    // The engine's move for the side to move, played; what move() returns.
    engineMove() {
      if (this.#petka) throw new Error(`the game is over, ${this.winner} made five`);
      if (this.#tahy.length === BUNEK) throw new Error("the board is full");
      const tah = move(this.#souborPlochy(), this.turn);
      if (tah.x === null)
        throw new Error(`the engine wrote no move (exit code ${tah.code}: ${tah.output})`);
      this.play(tah.x, tah.y);
      return tah;
    }
  }

  return { move, Game, runFiles };
}
