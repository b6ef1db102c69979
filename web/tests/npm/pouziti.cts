// A TypeScript user of the CommonJS module: require() gives the factory.
import gomokuMove = require("gomoku-move");
import type { Game, MoveResult } from "gomoku-move";

async function hraj(): Promise<MoveResult> {
  const { move, Game: Hra } = await gomokuMove.loadGomoku();
  const hra: Game = new Hra();
  hra.play(0, 0);
  return move(hra.board, hra.turn);
}

// @ts-expect-error only the factory: the engine is not loaded yet
gomokuMove.move("", "x");

export { hraj };
