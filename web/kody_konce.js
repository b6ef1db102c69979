// Made by tools/exit-codes from src/kody_konce.h: the exit codes' words for
// the page. Edit the header, then run tools/exit-codes.
(function (vnejsi) {
  "use strict";
  const api = {
    "DOPLNUJE_PETKU": "completes a five",
    "BLOKUJE_PETKU": "blocks the opponent's five",
    "POPIS_PETKY": "a line of four stones and a gap completed (own five) or blocked (the opponent's)",
    "VYZNAMY_KODU": [
      {
        "kod": 0,
        "jak": "best summed score",
        "kdy": "the empty cell with the highest summed score of the two sides' score boards, the first in row order among equals",
        "tah_dat": "that cell; `0,0` when nothing scores and no circle is on the board"
      },
      {
        "kod": 1,
        "jak": "board rejected",
        "kdy": "the board does not hold exactly 400 cells",
        "tah_dat": "unchanged"
      },
      {
        "kod": 2,
        "jak": "opening move",
        "kdy": "crosses to move on an empty board",
        "tah_dat": "`10,10`"
      },
      {
        "kod": 3,
        "jak": null,
        "kdy": "the gap two cells from the stone the check started at",
        "tah_dat": "the gap"
      },
      {
        "kod": 4,
        "jak": null,
        "kdy": "the gap three cells from the start stone",
        "tah_dat": "the gap"
      },
      {
        "kod": 5,
        "jak": null,
        "kdy": "the gap four cells from the start stone",
        "tah_dat": "the gap"
      },
      {
        "kod": 5,
        "jak": "fallback: nothing scored, first empty cell",
        "kdy": "nothing scores and a circle is on the board",
        "tah_dat": "the first empty cell in row order"
      }
    ]
  };
  if (typeof module === "object" && module.exports) module.exports = api;
  else vnejsi.gomokuKodyKonce = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
