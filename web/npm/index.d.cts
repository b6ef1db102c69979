// The CommonJS module: require() gives the factory of the loaded engine.
import type { Gomoku } from "./types.js";

export type { Board, Cell, FileContent, FilesResult, Game, GameOptions, Gomoku, MoveResult, Point, Row, Side } from "./types.js";

/** Loads the engine (once; every call gives the same one). */
export declare function loadGomoku(): Promise<Gomoku>;
