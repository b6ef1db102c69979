// The ES module: the engine is loaded when the import resolves.
import type { Board, FileContent, FilesResult, Gomoku, MoveResult, Side } from "./types.js";

export type { Board, Cell, FileContent, FilesResult, GameOptions, Gomoku, MoveResult, Point, Row, Side } from "./types.js";
export { Game } from "./types.js";

/** The engine's move for side on board. */
export declare function move(board: Board, side: Side): MoveResult;
/** One whole run on PLOCHA.dat and tah.dat as given (null: the file is missing). */
export declare function runFiles(boardFile: FileContent, sideFile: FileContent): FilesResult;
/** The same engine, for code that loads it itself. */
export declare function loadGomoku(): Promise<Gomoku>;
