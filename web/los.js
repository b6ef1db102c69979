// A small seeded random generator (mulberry32): the page's random openings
// and the tests' generated boards draw from it. The same code serves the page
// and the tests under Node.
(function (vnejsi) {
  "use strict";

  // A function giving numbers in [0, 1), the same sequence for the same seed.
  function mulberry32(seminko) {
    let a = seminko >>> 0;
    return () => {
      a = (a + 0x6d2b79f5) >>> 0;
      let t = a;
      t = Math.imul(t ^ (t >>> 15), t | 1);
      t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
  }

  const api = { mulberry32 };
  if (typeof module === "object" && module.exports) module.exports = api;
  else vnejsi.gomokuLos = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
