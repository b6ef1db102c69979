"""A typed user of gomoku_move: mypy --strict must accept it against the
module's stub (tools/check-python), and each line marked "type: ignore" must
be an error that the stub finds: --strict reports an ignore that is not
needed, so a stub too loose fails as a stub too strict does."""
from typing import Optional, Tuple

import numpy

import gomoku_move

tah: gomoku_move.Move = gomoku_move.move(b"-" * 400, "x")
sloupec: Optional[int] = tah.x
pole: Optional[Tuple[int, int]] = tah.cell
kod: int = tah.code
soubor: Optional[bytes] = tah.tah
gomoku_move.move([[0] * 20] * 20, "o")
gomoku_move.move(["-" * 20] * 20, "o")
gomoku_move.move(numpy.zeros((20, 20), dtype=numpy.uint8), "x")
gomoku_move.move(memoryview(bytes(400)).cast("B", (20, 20)), "x")
beh = gomoku_move.run(None, "x")
stejne: bool = beh == tah and hash(tah) == hash(beh)

hra = gomoku_move.Game(exact_five=True)
hra.play(9, 9)
vraceny: Tuple[int, int] = hra.undo()
petka: Optional[list[Tuple[int, int]]] = hra.five
presne: bool = hra.exact_five
odpoved: gomoku_move.Move = hra.engine_move()
deska: str = hra.board + str(hra) + hra.cell(0, 0) + hra.turn

gomoku_move.move(b"-" * 400, "X")  # type: ignore[arg-type]
gomoku_move.move(400, "x")  # type: ignore[arg-type]
gomoku_move.run(b"", 5)  # type: ignore[arg-type]
hra.play("9", 9)  # type: ignore[arg-type]
tah.x + 1  # type: ignore[operator]
hra.turn = "o"  # type: ignore[misc]
gomoku_move.Game(exact_five="yes")  # type: ignore[arg-type]
