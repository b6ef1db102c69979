// The types that both entries share.

export type Side = "x" | "o";

/** A cell of an array board: empty, cross, circle. */
export type Cell = 0 | 1 | 2 | "-" | "x" | "o";

/**
 * The board: the text of a PLOCHA.dat file (passed to the engine as it is,
 * a text as UTF-8), that file's bytes, or 20 rows of 20 cells, board[row][column].
 */
export type Board = string | Uint8Array | ReadonlyArray<Row>;

/** A row of an array board: cells, or a typed array of 0, 1, 2. */
export type Row = ReadonlyArray<Cell> | (ArrayBufferView & ArrayLike<number>);

/** A cell of the board: column and row, from 0. */
export interface Point {
  x: number;
  y: number;
}

/** One run of the engine, as the program would have run. */
export interface MoveResult {
  /** The column the engine wrote, or null when it wrote no move. */
  x: number | null;
  /** The row the engine wrote, or null when it wrote no move. */
  y: number | null;
  /** The program's exit code, 0 to 5 (1: the board was rejected). */
  code: number;
  /** What the program prints on standard output. */
  output: string;
  /** The text the program leaves in tah.dat. */
  tah: string | null;
}

/** One run on the program's two files as bytes; tah is null when there is none. */
export interface FilesResult {
  code: number;
  output: string;
  tah: Uint8Array | null;
}

/** A file's content: a text (written as UTF-8), bytes, or null for no file. */
export type FileContent = string | Uint8Array | ArrayBuffer | null;

/** The rule of a Game: exactFive, only a line of exactly five wins (gomoku-match --exact-five). */
export interface GameOptions {
  exactFive?: boolean;
}

/** A game on the 20 x 20 board, crosses first; five or more in a row wins. */
export declare class Game {
  constructor(options?: GameOptions);
  /** True when only a line of exactly five wins. */
  readonly exactFive: boolean;
  /** True after a five or on a full board. */
  readonly over: boolean;
  /** The cell on column x, row y: '-', 'x' or 'o'; throws off the board. */
  cell(x: number, y: number): "-" | Side;
  /** Puts the side to move on (x, y); throws off the board, on a stone, after a five. */
  play(x: number, y: number): void;
  /** Takes back the last move and returns it; throws when there is none. */
  undo(): Point;
  /** Plays the engine's move for the side to move and returns the run. */
  engineMove(): MoveResult;
  /** The side to move. */
  readonly turn: Side;
  /** The winning five (or longer line), in row order (by row, then column); null while there is none. */
  readonly five: Point[] | null;
  /** The side that made five, or null. */
  readonly winner: Side | null;
  /** The moves so far, crosses first. */
  readonly moves: Point[];
  /** The board as a manager writes PLOCHA.dat: 20 lines of 20 cells, CR LF. */
  readonly board: string;
}

/** The loaded engine. */
export interface Gomoku {
  /** The engine's move for side on board. */
  move(board: Board, side: Side): MoveResult;
  Game: typeof Game;
  /** One whole run on PLOCHA.dat and tah.dat as given (null: the file is missing). */
  runFiles(boardFile: FileContent, sideFile: FileContent): FilesResult;
}
