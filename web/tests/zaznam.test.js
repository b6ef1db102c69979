// The page's .psq reader on a table of records: every bad one is refused with
// the message gomoku-match gives for it (the line at fault and why), every good
// one is read move by move, and a file too large is refused from its size.
//
//   node --test web/tests/zaznam.test.js
// GOMOKU_WEB names the built page (default: the sources in web/).
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const path = require("node:path");

const WEB = process.env.GOMOKU_WEB || path.resolve(__dirname, "..");
const { prectiPsq, zkontrolujVelikost, vysledekZaznamu } = require(path.join(WEB, "zaznam.js"));

const HLAVA = "Piskvorky 20x20, 11:11, 0";
// A record from moves given as "column,row" counted from 1, as the file has them.
const zaznam = (tahy, konec, hlava = HLAVA) =>
  [hlava, ...tahy.map((t) => `${t},0`), ...konec].join("\n") + "\n";

// Crosses take row 10 from column 3 on, circles answer on row 12: after nine
// moves crosses hold 3..7 of row 10, five in a row.
const PETKA_KRIZKU = ["3,10", "3,12", "4,10", "4,12", "5,10", "5,12", "6,10", "6,12", "7,10"];
// Circles complete theirs on move ten, crosses having scattered their stones.
const PETKA_KOLECEK = ["1,1", "3,12", "1,3", "4,12", "1,5", "5,12", "1,7", "6,12", "20,20", "7,12"];

// A full board without a five: pairs of one side along the rows, each row
// the opposite of the one above, so no line holds more than two of a side.
const PLNA = [
  "xxooxxooxxooxxooxxoo", "ooxxooxxooxxooxxooxx", "xxooxxooxxooxxooxxoo", "ooxxooxxooxxooxxooxx",
  "xxooxxooxxooxxooxxoo", "ooxxooxxooxxooxxooxx", "xxooxxooxxooxxooxxoo", "ooxxooxxooxxooxxooxx",
  "xxooxxooxxooxxooxxoo", "ooxxooxxooxxooxxooxx", "xxooxxooxxooxxooxxoo", "ooxxooxxooxxooxxooxx",
  "xxooxxooxxooxxooxxoo", "ooxxooxxooxxooxxooxx", "xxooxxooxxooxxooxxoo", "ooxxooxxooxxooxxooxx",
  "xxooxxooxxooxxooxxoo", "ooxxooxxooxxooxxooxx", "xxooxxooxxooxxooxxoo", "ooxxooxxooxxooxxooxx",
];
function tahyDesky(radky) {
  const strana = { x: [], o: [] };
  radky.forEach((radek, y) => [...radek].forEach((c, x) => c !== "-" && strana[c].push(`${x + 1},${y + 1}`)));
  assert.equal(strana.x.length, strana.o.length, "the drawn board alternates from crosses");
  return strana.x.flatMap((t, i) => [t, strana.o[i]]);
}
const PLNA_TAHY = tahyDesky(PLNA);

const ODMITNUTE = [
  ["a header of another size", zaznam(PETKA_KRIZKU, ["A", "B", "1"], "Piskvorky 20x200, 11:11, 0"),
    'r.psq:1: not a 20x20 .psq record (it must begin with "Piskvorky 20x20")'],
  ["a header with more after the size", zaznam(PETKA_KRIZKU, ["A", "B", "1"], "Piskvorky 20x20x5"),
    'r.psq:1: not a 20x20 .psq record (it must begin with "Piskvorky 20x20")'],
  ["a 15x15 header", zaznam(PETKA_KRIZKU, ["A", "B", "1"], "Piskvorky 15x15, 11:11, 0"),
    'r.psq:1: not a 20x20 .psq record (it must begin with "Piskvorky 20x20")'],
  ["an empty file", "", 'r.psq:1: not a 20x20 .psq record (it must begin with "Piskvorky 20x20")'],
  ["circles said to win against the crosses' five", zaznam(PETKA_KRIZKU, ["A", "B", "2"]),
    "r.psq:13: the result 2 contradicts the board: crosses have five in a row"],
  ["a draw said of the crosses' five", zaznam(PETKA_KRIZKU, ["A", "B", "0", "0"]),
    "r.psq:13: the result 0 contradicts the board: crosses have five in a row"],
  ["crosses said to win against the circles' five", zaznam(PETKA_KOLECEK, ["A", "B", "1"]),
    "r.psq:14: the result 1 contradicts the board: circles have five in a row"],
  ["a win on a full board without a five", zaznam(PLNA_TAHY, ["A", "B", "1"]),
    "r.psq:404: the result 1 contradicts the board: it is full and holds no five"],
  ["circles to move said to win, before an end code", zaznam(["10,10", "11,11", "12,12"], ["A", "B", "2", "15"]),
    "r.psq:7: the result 2 contradicts the board: no five, and circles were to move, so only they can have lost"],
  ["circles to move said to win without a five", zaznam(["10,10", "11,11", "12,12"], ["A", "B", "2"]),
    "r.psq:7: the result 2 contradicts the board: no five, and circles were to move, so only they can have lost"],
  ["crosses to move said to win without a five", zaznam(["10,10", "11,11"], ["A", "B", "1"]),
    "r.psq:6: the result 1 contradicts the board: no five, and crosses were to move, so only they can have lost"],
  ["a move off the board", zaznam(["10,10", "21,1"], ["A", "B", "1"]), "r.psq:3: move 21,1,0 is off the board"],
  ["a move at column 0", zaznam(["0,5"], ["A", "B", "2"]), "r.psq:2: move 0,5,0 is off the board"],
  ["a move on an occupied cell", zaznam(["10,10", "11,11", "10,10"], ["A", "B", "2"]),
    "r.psq:4: move 10,10,0 is on an occupied cell"],
  ["a move after the five", zaznam([...PETKA_KRIZKU, "1,1"], ["A", "B", "1"]),
    "r.psq:11: a move after the game was won"],
  ["no names and no result", zaznam(["10,10", "11,11"], []), "r.psq:4: the two names and the result are missing"],
  ["a last line that is neither a result nor an end code", zaznam(["10,10"], ["A", "B", "3"]),
    'r.psq:5: the last line must be a result (0, 1 or 2) or an end code (0, 15, -2 or -1), not "3"'],
  ["a result that is not 0, 1 or 2 before an end code", zaznam(["10,10"], ["A", "B", "3", "0"]),
    'r.psq:5: the result must be 0, 1 or 2, not "3"'],
  ["a line after the result", zaznam(["10,10"], ["A", "B", "2", "more"]),
    'r.psq:6: the end code must be 0, 15, -2 or -1, not "more"'],
  ["a line after the end code", zaznam(["10,10"], ["A", "B", "2", "0", "more"]), "r.psq:7: unexpected line after the end code"],
  ["an end code alone that is no end code", zaznam(["10,10"], ["7"]), "r.psq:3: the two names and the result are missing"],
  ["a column that wraps past 32 bits", zaznam(["4294967297,2"], ["A", "B", "1", "0"]),
    "r.psq:2: move 4294967297,2,0: a number out of range"],
  ["a time past 64 bits", [HLAVA, "1,2,99999999999999999999", "A", "B", "1", "0"].join("\n"),
    "r.psq:2: move 1,2,99999999999999999999: a number out of range"],
];

test("bad records are refused with the line at fault and why", () => {
  for (const [popis, text, zprava] of ODMITNUTE)
    assert.throws(() => prectiPsq(text, "r.psq"), { message: zprava }, popis);
});

// Moves as the reader gives them: columns and rows from 0.
const od0 = (tahy) => tahy.map((t) => t.split(",").map((v) => Number(v) - 1));

const PRECTENE = [
  ["the crosses' five, crosses won", zaznam(PETKA_KRIZKU, ["A", "B", "1"]), od0(PETKA_KRIZKU), ["A", "B"], "x"],
  ["the circles' five, circles won", zaznam(PETKA_KOLECEK, ["A", "B", "2"]), od0(PETKA_KOLECEK), ["A", "B"], "o"],
  ["a full board, a draw", zaznam(PLNA_TAHY, ["A", "B", "0"]), od0(PLNA_TAHY), ["A", "B"], null],
  ["no five, circles to move lost", zaznam(["10,10", "11,11", "12,12"], ["A", "B", "1"]),
    [[9, 9], [10, 10], [11, 11]], ["A", "B"], "x"],
  ["no five, crosses to move lost", zaznam(["10,10", "11,11"], ["A", "B", "2"]), [[9, 9], [10, 10]], ["A", "B"], "o"],
  ["the header alone on its line", zaznam(["10,10"], ["A", "B", "1"], "Piskvorky 20x20"), [[9, 9]], ["A", "B"], "x"],
  ["CR LF line ends and blank lines at the end",
    zaznam(["10,10", "11,11"], ["A", "B", "2", "", ""]).replace(/\n/g, "\r\n"), [[9, 9], [10, 10]], ["A", "B"], "o"],
  ["blanks before the numbers, signs", [HLAVA, " +10, 10,\t7", "A", "B", "1", ""].join("\n"), [[9, 9]], ["A", "B"], "x"],
  ["names that look like moves", zaznam(["10,10"], ["1,2,3", "4,5,6", "1"]), [[9, 9]], ["1,2,3", "4,5,6"], "x"],
  ["no final line end", zaznam(["10,10"], ["A", "B", "1"]).slice(0, -1), [[9, 9]], ["A", "B"], "x"],
  ["names and 0 before 375 stones (the Windows manager's batch game): circles to move lost",
    zaznam(["10,10", "11,11", "12,12"], ["A", "B", "0"]), [[9, 9], [10, 10], [11, 11]], ["A", "B"], "x"],
  ["as gomoku-match writes it now, the end code last", zaznam(["10,10", "11,11"], ["A", "B", "2", "15"]),
    [[9, 9], [10, 10]], ["A", "B"], "o"],
  ["names that look like moves, the end code last", zaznam(["10,10"], ["1,2,3", "4,5,6", "1", "0"]),
    [[9, 9]], ["1,2,3", "4,5,6"], "x"],
];

test("good records are read move by move, with their names and result", () => {
  for (const [popis, text, tahy, jmena, vitez] of PRECTENE) {
    const z = prectiPsq(text, "r.psq");
    assert.deepEqual(z.tahy.map((t) => [t.x, t.y]), tahy, popis);
    assert.deepEqual(z.jmena, jmena, popis);
    assert.equal(z.vitez, vitez, popis);
  }
});

// The Windows manager's records and the judge's: the last line an end code
// (0 a normal end, 15 a timeout, -2 an error, -1 saved from its window or by
// the judge), the names there or not; the judge's server's end with -1 and
// "result,tournament". The result comes from the board: a five wins; a full
// board, or 0 at its draw at 375 stones, is a draw; 15, -2 and 0 before 375
// stones (its batch games write 0 after a timeout too) lose for the side to
// move; -1 with no five and room left says nothing.
// A text in UTF-16 with its byte-order mark, one character a byte.
const utf16 = (text, le) =>
  (le ? "\xFF\xFE" : "\xFE\xFF") +
  [...Buffer.from(text, "utf16le").toString("latin1")]
    .map((c, i, vse) => (le ? c : vse[i % 2 ? i - 1 : i + 1]))
    .join("");
const DRUHY_WINDOWS = [
  ["a batch game, a five", zaznam(PETKA_KRIZKU, ["A", "B", "0"]), ["A", "B"], "x", false],
  ["a tournament game, a five of circles", zaznam(PETKA_KOLECEK, ["A", "B", "0"]), ["A", "B"], "o", false],
  ["a timeout of circles", zaznam(["10,10", "11,11", "12,12"], ["A", "B", "15"]), ["A", "B"], "x", false],
  ["an error of crosses", zaznam(["10,10", "11,11"], ["A", "B", "-2"]), ["A", "B"], "o", false],
  ["its draw at 375 stones", zaznam(PLNA_TAHY.slice(0, 375), ["A", "B", "0"]), ["A", "B"], null, false],
  ["a full board", zaznam(PLNA_TAHY, ["A", "B", "0"]), ["A", "B"], null, false],
  ["saved from its window, a five", zaznam(PETKA_KRIZKU, ["-1"]), ["", ""], "x", false],
  ["saved from its window unfinished", zaznam(["10,10", "11,11"], ["-1"]), ["", ""], null, true],
  ["the judge's, a full board", zaznam(PLNA_TAHY, ["-1"]), ["", ""], null, false],
  ["no names, a timeout of crosses", zaznam(["10,10", "11,11"], ["15"]), ["", ""], "o", false],
  ["no names, 375 stones", zaznam(PLNA_TAHY.slice(0, 375), ["0"]), ["", ""], null, false],
  ["CR LF line ends", zaznam(PETKA_KOLECEK, ["A", "B", "0"]).replace(/\n/g, "\r\n"), ["A", "B"], "o", false],
  ["a batch game lost on time by circles", zaznam(["10,10", "11,11", "12,12"], ["A", "B", "0"]), ["A", "B"], "x", false],
  ["no names, 374 stones, crosses to move", zaznam(PLNA_TAHY.slice(0, 374), ["0"]), ["", ""], "o", false],
  ["the judge's, circles won", zaznam(["10,10", "11,11"], ["A", "B", "-1", "2,cup 2027"]), ["A", "B"], "o", false],
  ["the judge's, a five", zaznam(PETKA_KRIZKU, ["A", "B", "-1", "1,cup"]), ["A", "B"], "x", false],
  ["the judge's, a draw", zaznam(["10,10", "11,11", "12,12"], ["A", "B", "-1", "0,cup"]), ["A", "B"], null, false],
  ["a UTF-8 byte-order mark", "\xEF\xBB\xBF" + zaznam(["10,10", "11,11", "12,12"], ["Ann\xC3\xA9", "B", "15"]),
    ["Ann\xC3\xA9", "B"], "x", false],
  ["UTF-16, little-endian", utf16(zaznam(["10,10", "11,11", "12,12"], ["Ann\u00e9", "B", "15"]).replace(/\n/g, "\r\n"), true),
    ["Ann\xC3\xA9", "B"], "x", false],
  ["UTF-16, big-endian", utf16(zaznam(["10,10", "11,11"], ["A", "B", "-2"]), false), ["A", "B"], "o", false],
];

test("the Windows manager's and the judge's records are read, the result from the board", () => {
  for (const [popis, text, jmena, vitez, bezVysledku] of DRUHY_WINDOWS) {
    const z = prectiPsq(text, "r.psq");
    assert.deepEqual(z.jmena, jmena, popis);
    assert.equal(z.vitez, vitez, popis);
    assert.equal(z.bezVysledku, bezVysledku, popis);
  }
});

test("the five that ends a record is given with it", () => {
  const z = prectiPsq(zaznam(PETKA_KRIZKU, ["A", "B", "1"]), "r.psq");
  assert.deepEqual(z.petka.map(([x, y]) => `${x + 1},${y + 1}`).sort(), ["3,10", "4,10", "5,10", "6,10", "7,10"]);
  assert.deepEqual(prectiPsq(zaznam(["10,10", "11,11"], ["A", "B", "2"]), "r.psq").petka, []);
});

test("a file over 1 MiB is refused from its size alone", () => {
  assert.throws(() => zkontrolujVelikost("big.psq", 1048577), {
    message: "big.psq: larger than 1048576 bytes, too large for a .psq record",
  });
  assert.throws(() => zkontrolujVelikost("huge.psq", 300 * 1024 * 1024), {
    message: "huge.psq: larger than 1048576 bytes, too large for a .psq record",
  });
  assert.doesNotThrow(() => zkontrolujVelikost("edge.psq", 1048576));
});

test("the result line of a record is worded as gomoku-match words it", () => {
  const VYSLEDKY = [
    [zaznam(PETKA_KRIZKU, ["Ann", "Bob", "1"]), true, "Result: crosses (Ann) won with five in a row."],
    [zaznam(["10,10", "11,11"], ["Ann", "Bob", "2"]), false, "Result: circles (Bob) won."],
    [zaznam(PLNA_TAHY, ["Ann", "Bob", "0"]), false, "Result: a draw."],
    [zaznam(["10,10", "11,11"], ["-1"]), false, "Result: none on the board (the record ends with -1, saved unfinished)."],
  ];
  for (const [text, sPetkou, vysledek] of VYSLEDKY) assert.equal(vysledekZaznamu(prectiPsq(text, "r.psq"), sPetkou), vysledek);
});
