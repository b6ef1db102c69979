// A TypeScript user of the ES module: tsc must accept this against the
// package's declarations, and must refuse each line marked as an error.
import { move, Game, loadGomoku, runFiles } from "gomoku-move";
import type { Board, MoveResult, Point, Side } from "gomoku-move";

const tah: MoveResult = move("-".repeat(400), "x");
const sloupec: number | null = tah.x;
const kod: number = tah.code;
const text: string | null = tah.tah;
const radky: Board = [[0, 1, 2, "-", "x", "o"], new Uint8Array(20)];
move(radky, "o");
move(new Uint8Array(400), "o");

const hra = new Game();
hra.play(10, 10);
const strana: Side = hra.turn;
const vitez: Side | null = hra.winner;
const petka: Point[] | null = hra.five;
const posledni: Point = hra.undo();
const deska: string = hra.board;
const presne: boolean = new Game({ exactFive: true }).exactFive;
const konec: boolean = hra.over;
const bunka: "-" | Side = hra.cell(0, 0);
hra.engineMove().code.toFixed();

const gomoku = await loadGomoku();
const beh = runFiles(null, "x\r\n");
const bajty: Uint8Array | null = beh.tah;
new gomoku.Game().moves.length.toFixed();

// @ts-expect-error a side is 'x' or 'o'
move("", "X");
// @ts-expect-error a cell is 0, 1, 2 or '-', 'x', 'o'
move([[3]], "x");
// @ts-expect-error a game's turn is read only
hra.turn = "o";
// @ts-expect-error the rule is a boolean
new Game({ exactFive: 1 });
// @ts-expect-error x may be null: no move
tah.x.toFixed();

export { sloupec, kod, text, strana, vitez, petka, posledni, deska, bajty, presne, konec, bunka };
