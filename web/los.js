// The seeded random numbers of the page's openings and of the tests' generated
// boards: SplitMix64 in BigInt arithmetic, step for step the generator of
// gomoku-match (spolecne/los.cpp), so that a seed names the same opening in
// the page and in gomoku-match. The same code serves the page and Node.
(function (vnejsi) {
  "use strict";

  const MASKA = (1n << 64n) - 1n;
  const KROK = 0x9e3779b97f4a7c15n; // 2^64 divided by the golden ratio, odd

  // The output function, a bijection of 64-bit values.
  function promichej(z) {
    z = ((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n) & MASKA;
    z = ((z ^ (z >> 27n)) * 0x94d049bb133111ebn) & MASKA;
    return z ^ (z >> 31n);
  }

  // A generator from a seed (a BigInt or a whole Number, taken modulo 2^64).
  function splitmix64(seminko) {
    let stav = BigInt.asUintN(64, BigInt(seminko));
    const los = {
      // The next 64-bit output, a BigInt.
      dalsi() {
        stav = (stav + KROK) & MASKA;
        return promichej(stav);
      },
      // A whole number from 0 to n - 1, each equally likely, of n's type (a
      // Number or a BigInt): an output among the last 2^64 mod n values is
      // drawn again, then the remainder by n is taken.
      pod(n) {
        const m = BigInt(n);
        const zbytek = (1n << 64n) % m;
        let x = los.dalsi();
        while (x > MASKA - zbytek) x = los.dalsi();
        return typeof n === "bigint" ? x % m : Number(x % m);
      },
      // A Number in [0, 1): the output's top 53 bits.
      zlomek() {
        return Number(los.dalsi() >> 11n) / 2 ** 53;
      },
    };
    return los;
  }

  // The generator of opening `poradi` (from 0) of a seed's series: started
  // from output `poradi` of SplitMix64 started from the seed.
  function proZahajeni(seminko, poradi) {
    const zaklad = BigInt.asUintN(64, BigInt(seminko));
    return splitmix64(promichej((zaklad + (BigInt(poradi) + 1n) * KROK) & MASKA));
  }

  const ROZMER = 20;

  // Opening `poradi` of a seed as gomoku-match draws it (nahodne_zahajeni):
  // k stones alternating from crosses, each a column then a row drawn as
  // pod(8) + 6, drawn again while the cell is taken or the stone would make a
  // five (davaPetku(deska, x, y) with the stone on the board). It stops
  // early, with the stones placed, when the side to move has no such cell
  // left (gomoku-match refuses such an opening). The board is an array of
  // 400 cells, row after row.
  function nahodneZahajeni(k, seminko, davaPetku, poradi = 0) {
    const los = proZahajeni(seminko, poradi);
    const deska = Array(ROZMER * ROZMER).fill("-");
    const tahy = [];
    const zbyvaMisto = () => {
      const strana = tahy.length % 2 === 0 ? "x" : "o";
      for (let x = 6; x <= 13; x++)
        for (let y = 6; y <= 13; y++) {
          if (deska[y * ROZMER + x] !== "-") continue;
          deska[y * ROZMER + x] = strana;
          const pet = davaPetku(deska, x, y);
          deska[y * ROZMER + x] = "-";
          if (!pet) return true;
        }
      return false;
    };
    for (let overeno = false; tahy.length < k; ) {
      if (!overeno && !(overeno = zbyvaMisto())) break;
      const x = 6 + los.pod(8);
      const y = 6 + los.pod(8);
      if (deska[y * ROZMER + x] !== "-") continue;
      deska[y * ROZMER + x] = tahy.length % 2 === 0 ? "x" : "o";
      if (davaPetku(deska, x, y)) {
        deska[y * ROZMER + x] = "-";
        continue;
      }
      tahy.push({ x, y });
      overeno = false;
    }
    return tahy;
  }

  const api = { splitmix64, proZahajeni, nahodneZahajeni };
  if (typeof module === "object" && module.exports) module.exports = api;
  else vnejsi.gomokuLos = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
