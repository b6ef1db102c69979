"""gomoku_move against the built program: on the same two files the same
output, exit code and tah.dat bytes; bad arguments refused with a clear
error; the Game helper by the manager's rules. CTest runs it with PYTHONPATH
at the built module and GOMOKU_MOVE naming the built program."""

import os
import random
import subprocess
import tempfile
from pathlib import Path

import pytest

import gomoku_move

ENGINE = os.path.abspath(os.environ.get("GOMOKU_MOVE", ""))
SOURCES = Path(os.environ.get("GOMOKU_ZDROJE", Path(__file__).resolve().parents[2]))
SIZE = 20
CELLS = "-xo"  # the cell codes 0, 1, 2

if not os.environ.get("GOMOKU_MOVE") or not os.access(ENGINE, os.X_OK):
    pytest.exit("GOMOKU_MOVE must name the built gomoku-move", returncode=2)


# A sanitized build preloads the sanitizer's runtime into this interpreter for
# the module; the program carries its own.
PROGRAM_ENV = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}


def program(plocha, tah):
    """The built program in a fresh directory: (stdout, exit code, tah.dat or None)."""
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        if plocha is not None:
            (folder / "PLOCHA.dat").write_bytes(plocha)
        if tah is not None:
            (folder / "tah.dat").write_bytes(tah)
        done = subprocess.run([ENGINE], cwd=folder, stdin=subprocess.DEVNULL, env=PROGRAM_ENV,
                              capture_output=True, timeout=60, check=False)
        assert done.stderr == b""
        side = folder / "tah.dat"
        return done.stdout, done.returncode, side.read_bytes() if side.exists() else None


def answer(move):
    return move.output.encode(), move.code, move.tah


def cell_of(tah):
    """The move in tah.dat as the engine writes it ("x,y"), or None."""
    if tah is None or b"," not in tah:
        return None
    x, y = tah.split(b",")
    return int(x), int(y)


def assert_move_fields(move, expected):
    """The fields agree with each other: the cell is what tah.dat says."""
    output, code, tah = expected
    if code == 1:
        assert (move.x, move.y, move.cell) == (None, None, None)
    else:
        assert move.cell == cell_of(tah) == (move.x, move.y)


def board_file(rows, line_end=b"\r\n"):
    return b"".join(row.encode() + line_end for row in rows)


def rows_of(text):
    """The 20 rows of a well-formed board file, by the file format's rule."""
    cells = [chr(b) for b in text.split(b"\x1a")[0] if chr(b) in CELLS]
    assert len(cells) == SIZE * SIZE
    return ["".join(cells[r * SIZE:(r + 1) * SIZE]) for r in range(SIZE)]


def examples():
    folders = sorted((SOURCES / "examples").iterdir())
    assert len(folders) >= 3
    return folders


@pytest.mark.parametrize("folder", examples(), ids=lambda f: f.name)
def test_examples_as_the_program(folder):
    plocha = (folder / "PLOCHA.dat").read_bytes()
    tah = (folder / "tah.dat").read_bytes()
    expected = program(plocha, tah)
    assert answer(gomoku_move.run(plocha, tah)) == expected
    side = tah.decode()[0]
    assert side in "xo"
    by_text = gomoku_move.move(plocha, side)
    assert answer(by_text) == program(plocha, side.encode())
    assert_move_fields(by_text, expected)
    # The same position as rows of characters and as rows of cell codes.
    rows = rows_of(plocha)
    codes = [[CELLS.index(c) for c in row] for row in rows]
    for board in (rows, [list(row) for row in rows], codes, tuple(map(tuple, codes))):
        assert answer(gomoku_move.move(board, side)) == answer(by_text)


def test_block_the_four_is_blocked_at_the_gap():
    # Crosses hold column 7, rows 7 to 10; circles, to move, block at row 11.
    folder = SOURCES / "examples" / "block-the-four"
    move = gomoku_move.move((folder / "PLOCHA.dat").read_bytes(), "o")
    assert (move.cell, move.code, move.tah) == ((7, 11), 5, b"7,11")


def random_board(rng):
    """Seeded stones, sometimes a line of five cells holding four of one side
    and a gap (which the engine completes or blocks)."""
    cells = [["-"] * SIZE for _ in range(SIZE)]
    for _ in range(rng.choice([0, 1, 3, 10, 40, 90, 160, 399, 400])):
        cells[rng.randrange(SIZE)][rng.randrange(SIZE)] = rng.choice("xo")
    if rng.random() < 0.4:
        dx, dy = rng.choice([(1, 0), (0, 1), (1, 1), (1, -1)])
        x0, y0, gap, side = rng.randrange(SIZE), rng.randrange(SIZE), rng.randrange(5), rng.choice("xo")
        for k in range(5):
            x, y = x0 + k * dx, y0 + k * dy
            if 0 <= x < SIZE and 0 <= y < SIZE:
                cells[y][x] = "-" if k == gap else side
    return ["".join(row) for row in cells]


def layout(rng, rows):
    """The board in one of the layouts managers write, now and then spoilt."""
    kind = rng.randrange(4)
    text = [board_file(rows, b"\n"), board_file(rows), "".join(rows).encode(),
            b"Board:\n" + board_file(rows) + b"\x1axo"][kind]
    spoil = rng.randrange(8)
    if spoil == 0:
        i = rng.randrange(len(text))
        text = text[:i] + text[i + 1:]
    elif spoil == 1:
        i = rng.randrange(len(text))
        text = text[:i] + b"\x1a" + text[i:]
    elif spoil == 2:
        text += b"o"
    return text


SIDE_FILES = [b"x", b"o", b"x\r\n", b"o\n", b"X", b"", b"\x1ax", b"\rx", b"-", None]


def test_seeded_boards_as_the_program():
    rng = random.Random(24)
    codes = set()
    for case in range(300):
        rows = random_board(rng)
        text = None if case % 25 == 7 else layout(rng, rows)
        side = rng.choice("xo")
        # The raw run on every kind of side file, and missing files.
        tah = rng.choice(SIDE_FILES) if rng.random() < 0.5 else side.encode()
        assert answer(gomoku_move.run(text, tah)) == program(text, tah), f"case {case}"
        if text is None:
            continue
        expected = program(text, side.encode())
        codes.add(expected[1])
        by_text = gomoku_move.move(text, side)
        assert answer(by_text) == expected, f"case {case}"
        assert_move_fields(by_text, expected)
        # The array forms hold the cells of the board drawn, whatever the layout.
        if expected[1] != 1:
            as_codes = [[CELLS.index(c) for c in row] for row in rows]
            board = [rows, as_codes][case % 2]
            assert answer(gomoku_move.move(board, side)) == program(board_file(rows), side.encode())
    # Every way a run can end was met.
    assert codes == {0, 1, 2, 3, 4, 5}


def test_text_is_the_engines_to_judge():
    # A text board is the program's PLOCHA.dat: the engine's answer, no exception.
    full_row = "-" * SIZE
    for text in ("-" * 399, "-" * 401, "", "x" * 399 + "X", full_row * 19 + "\x1a" + full_row,
                 "\u00e9" + "-" * 400):
        move = gomoku_move.move(text, "x")
        assert answer(move) == program(text.encode(), b"x")
    assert answer(gomoku_move.move("-" * 399, "x")) == (b"Spatna vstupni data!", 1, b"x")


def empty_codes():
    return [[0] * SIZE for _ in range(SIZE)]


def with_cell(r, c, value):
    board = empty_codes()
    board[r][c] = value
    return board


# The errors' rule, as docs/python.md tables it: a value of a kind that is
# no board, row or cell is a TypeError; one of the right kind with a wrong
# value (a shape, a number, a character) a ValueError; never another type.
BAD_BOARDS = [
    ("19 rows", [[0] * SIZE] * 19, ValueError, "got 19 rows"),
    ("21 rows", [[0] * SIZE] * 21, ValueError, "got 21 rows"),
    ("a short row", [[0] * SIZE] * 5 + [[0] * 19] + [[0] * SIZE] * 14, ValueError,
     "row 5 of 19 cells"),
    ("a row that is a number", [[0] * SIZE] * 19 + [7], TypeError, "board[19] is 7 (int)"),
    ("a row of bytes", [[0] * SIZE] * 19 + [b"-" * SIZE], TypeError, "board[19] is b'---"),
    ("a cell 3", with_cell(4, 9, 3), ValueError, "board[4][9] is 3:"),
    ("a cell -1", with_cell(0, 0, -1), ValueError, "board[0][0] is -1:"),
    ("an upper-case X", with_cell(2, 3, "X"), ValueError, "board[2][3] is 'X':"),
    ("a cell '.'", with_cell(19, 19, "."), ValueError, "board[19][19] is '.':"),
    ("a cell 'xo'", with_cell(0, 5, "xo"), ValueError, "board[0][5] is 'xo':"),
    ("a surrogate", with_cell(0, 5, "\ud800"), ValueError, "board[0][5] is '\\ud800':"),
    ("a cell 1.5", with_cell(1, 2, 1.5), ValueError, "board[1][2] is 1.5:"),
    ("a cell nan", with_cell(1, 2, float("nan")), ValueError, "board[1][2] is nan:"),
    ("a huge number", with_cell(0, 1, 2**70), ValueError, "board[0][1] is 1180591620717411303424:"),
    ("a cell True", with_cell(1, 1, True), TypeError, "board[1][1] is True (bool)"),
    ("a cell False", with_cell(1, 1, False), TypeError, "board[1][1] is False (bool)"),
    ("a cell None", with_cell(3, 3, None), TypeError, "board[3][3] is None (NoneType)"),
    ("a complex cell", with_cell(3, 3, 1 + 0j), TypeError, "board[3][3] is (1+0j) (complex)"),
    ("a list as a cell", with_cell(3, 3, [1]), TypeError, "board[3][3] is [1] (list)"),
    ("a number", 400, TypeError, "not int"),
    ("None", None, TypeError, "not NoneType"),
    ("a set", {1, 2}, TypeError, "not set"),
    ("text no file can hold", "\ud800" + "-" * 400, ValueError,
     "board is a str that UTF-8 cannot write: a lone surrogate at index 0"),
]
CELL_WORDS = "a cell is 0 or '-' (empty), 1 or 'x' (cross), 2 or 'o' (circle)"


@pytest.mark.parametrize("board,kind,words", [c[1:] for c in BAD_BOARDS],
                         ids=[c[0] for c in BAD_BOARDS])
def test_bad_board_is_refused(board, kind, words):
    with pytest.raises(Exception) as refused:
        gomoku_move.move(board, "x")
    assert type(refused.value) is kind
    assert words in str(refused.value)
    if "][" in words:  # a cell's error says what a cell is
        assert str(refused.value).endswith(CELL_WORDS)
    # The engine is whole afterwards.
    assert gomoku_move.move(empty_codes(), "x").tah == b"10,10"


@pytest.mark.parametrize("side,kind", [("X", ValueError), ("", ValueError), ("xo", ValueError),
                                       ("x\n", ValueError), ("-", ValueError),
                                       ("\ud800", ValueError), ("\U0001f600", ValueError),
                                       (b"x", TypeError), (1, TypeError), (None, TypeError)])
def test_bad_side_is_refused(side, kind):
    with pytest.raises(Exception, match="side must be 'x'") as refused:
        gomoku_move.move("-" * 400, side)
    assert type(refused.value) is kind
    assert gomoku_move.move("-" * 400, "x").tah == b"10,10"


def test_run_takes_bytes_str_or_none():
    with pytest.raises(TypeError, match="plocha_dat must be bytes"):
        gomoku_move.run(400, b"x")
    with pytest.raises(TypeError, match="tah_dat must be bytes"):
        gomoku_move.run(b"-" * 400, ["x"])
    with pytest.raises(Exception, match="tah_dat is a str that UTF-8 cannot write") as refused:
        gomoku_move.run(b"-" * 400, "x\udfff")
    assert type(refused.value) is ValueError
    assert answer(gomoku_move.run("-" * 400, "x")) == answer(gomoku_move.run(b"-" * 400, b"x"))


def test_two_dimensional_buffer_without_numpy():
    rows = random_board(random.Random(5))
    codes = bytes(CELLS.index(c) for row in rows for c in row)
    board = memoryview(codes).cast("B", (SIZE, SIZE))
    assert answer(gomoku_move.move(board, "o")) == program(board_file(rows), b"o")
    with pytest.raises(ValueError, match=r"shape \(400,\)"):
        gomoku_move.move(memoryview(codes), "o")
    with pytest.raises(ValueError, match=r"board\[0\]\[3\] is 9"):
        gomoku_move.move(memoryview(b"\0\0\0\x09" + codes[4:]).cast("B", (SIZE, SIZE)), "o")


def test_numpy_arrays():
    np = pytest.importorskip("numpy")
    rng = random.Random(11)
    for case in range(40):
        rows = random_board(rng)
        expected = program(board_file(rows), b"x")
        codes = np.array([[CELLS.index(c) for c in row] for row in rows])
        kinds = [codes, codes.astype(np.uint8), codes.astype(np.int16), codes.astype(np.float64),
                 codes.astype(np.float32), codes.T.copy().T, codes.astype(">i4"),
                 np.array([list(row) for row in rows])]
        for board in kinds:
            assert answer(gomoku_move.move(board, "x")) == expected, f"case {case}, {board.dtype}"
    # Indexing is board[row][column]: a cross at row 3, column 12 alone on the board.
    board = np.zeros((SIZE, SIZE), dtype=np.int64)
    board[3, 12] = 1
    alone = gomoku_move.move(board, "o")
    assert answer(alone) == program(board_file(["-" * SIZE] * 3 + ["-" * 12 + "x" + "-" * 7]
                                               + ["-" * SIZE] * 16), b"o")
    for bad, words in [(np.zeros((20, 19)), r"shape \(20, 19\)"), (np.zeros((2, 20, 20)), "shape"),
                       (np.full((20, 20), 0.5), r"board\[0\]\[0\] is 0.5:"),
                       (np.full((20, 20), 3, dtype=np.uint8), r"board\[0\]\[0\] is 3:"),
                       (np.full((20, 20), "X"), r"board\[0\]\[0\] is 'X':")]:
        with pytest.raises(Exception, match=words) as refused:
            gomoku_move.move(bad, "x")
        assert type(refused.value) is ValueError


# Every float dtype numpy has is judged by value, read through the buffer
# (native order) or cell by cell (the other order): 0, 1 and 2 are cells,
# anything else is refused naming the value the array holds.
FLOAT_DTYPES = ["float16", "float32", "float64", "longdouble", ">f2", ">f4", ">f8"]


@pytest.mark.parametrize("dtype", FLOAT_DTYPES)
def test_every_float_dtype_is_judged_by_its_value(dtype):
    np = pytest.importorskip("numpy")
    rows = random_board(random.Random(dtype))
    codes = np.array([[CELLS.index(c) for c in row] for row in rows], dtype=dtype)
    assert answer(gomoku_move.move(codes, "o")) == program(board_file(rows), b"o")
    for value in (0.5, 2.5, -1.0, float("nan"), float("inf")):
        bad = codes.copy()
        bad[7, 3] = value
        with pytest.raises(Exception) as refused:
            gomoku_move.move(bad, "o")
        assert type(refused.value) is ValueError
        # The value named is the one held (float16 holds 0.5 and 2.5 exactly).
        assert str(refused.value) == f"board[7][3] is {float(bad[7, 3])!r}: {CELL_WORDS}"


def test_a_long_double_past_a_double_is_no_cell():
    np = pytest.importorskip("numpy")
    if np.finfo(np.longdouble).eps >= np.finfo(np.float64).eps:
        pytest.skip("this machine's long double is a double")
    board = np.zeros((SIZE, SIZE), dtype=np.longdouble)
    board[0, 4] = np.longdouble(2) + np.longdouble(2) ** -60
    with pytest.raises(ValueError, match=r"board\[0\]\[4\] is 2\.0000000000000000008"):
        gomoku_move.move(board, "x")


# Numbers and truth values of numpy's, as cells of lists: numpy's bools are
# Python's (no cell), its integers and floats cells by value, its complex
# numbers and dates no cell.
NUMPY_CELLS = [
    ("bool_ True", lambda np: np.True_, TypeError, "is True (bool_)"),
    ("bool_ False", lambda np: np.False_, TypeError, "is False (bool_)"),
    ("int64 1", lambda np: np.int64(1), None, "x"),
    ("uint8 2", lambda np: np.uint8(2), None, "o"),
    ("int32 5", lambda np: np.int32(5), ValueError, "is 5:"),
    ("float16 1", lambda np: np.float16(1), None, "x"),
    ("float16 0.5", lambda np: np.float16(0.5), ValueError, "is 0.5:"),
    ("longdouble 2", lambda np: np.longdouble(2), None, "o"),
    ("float32 0", lambda np: np.float32(0), None, "-"),
    ("complex128 1", lambda np: np.complex128(1), TypeError, "is (1+0j) (complex128)"),
    ("datetime64", lambda np: np.datetime64(0, "s"), TypeError,
     "is numpy.datetime64('1970-01-01T00:00:00') (datetime64)"),
]


@pytest.mark.parametrize("make,kind,expected", [c[1:] for c in NUMPY_CELLS],
                         ids=[c[0] for c in NUMPY_CELLS])
def test_numpy_scalars_as_cells(make, kind, expected):
    np = pytest.importorskip("numpy")
    board = with_cell(6, 2, make(np))
    if kind is None:
        rows = ["-" * SIZE] * 6 + ["--" + expected + "-" * 17] + ["-" * SIZE] * 13
        assert answer(gomoku_move.move(board, "x")) == program(board_file(rows), b"x")
        return
    with pytest.raises(Exception) as refused:
        gomoku_move.move(board, "x")
    assert type(refused.value) is kind
    assert f"board[6][2] {expected}" in str(refused.value)
    with pytest.raises(TypeError, match="an array of bools"):
        gomoku_move.move(np.zeros((SIZE, SIZE), dtype=bool), "x")


def draw(rows):
    """A Game holding the stones drawn, played alternately: crosses first."""
    crosses = [(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == "x"]
    circles = [(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == "o"]
    assert len(crosses) - len(circles) in (0, 1)
    game = gomoku_move.Game()
    for i in range(len(crosses) + len(circles)):
        game.play(*(crosses if i % 2 == 0 else circles)[i // 2])
    return game


def picture(*stones):
    rows = [["-"] * SIZE for _ in range(SIZE)]
    for x, y, c in stones:
        rows[y][x] = c
    return ["".join(row) for row in rows]


# The last cross completes each line; circles stand apart, in row 19.
LINES = [
    ("row", [(5, 2), (6, 2), (7, 2), (8, 2), (9, 2)]),
    ("column", [(0, 15), (0, 16), (0, 17), (0, 18), (0, 14)]),
    ("diagonal", [(10, 10), (11, 11), (13, 13), (14, 14), (12, 12)]),
    ("anti-diagonal", [(19, 0), (18, 1), (17, 2), (15, 4), (16, 3)]),
]


@pytest.mark.parametrize("line", [c[1] for c in LINES], ids=[c[0] for c in LINES])
def test_game_finds_the_five(line):
    game = gomoku_move.Game()
    for i, cell in enumerate(line):
        assert game.turn == "x" and game.winner is None and game.five is None
        game.play(*cell)
        if i < 4:
            game.play(2 * i + 1, 19)
    assert game.winner == "x" and game.over
    # In row order, as in JavaScript: by row, then by column.
    assert game.five == sorted(line, key=lambda cell: (cell[1], cell[0]))
    with pytest.raises(ValueError, match="game is over"):
        game.play(0, 0)
    with pytest.raises(ValueError, match="game is over"):
        game.engine_move()
    assert game.undo() == line[-1]
    assert (game.winner, game.five, game.over, game.turn) == (None, None, False, "x")


def shared_fives():
    """The games both bindings' Game must judge alike (the npm package's tests read them too)."""
    import json
    return json.loads((SOURCES / "tests" / "petky_vazeb.json").read_text())["cases"]


@pytest.mark.parametrize("case", shared_fives(), ids=lambda case: case["name"])
def test_game_judges_as_the_javascript_game(case):
    game = gomoku_move.Game(exact_five=case["exact_five"])
    assert game.exact_five is case["exact_five"]
    crosses, circles = case["crosses"], case["circles"]
    for i in range(len(crosses) + len(circles)):
        assert game.five is None and not game.over
        game.play(*(crosses if i % 2 == 0 else circles)[i // 2])
    five = case["five"] and [tuple(cell) for cell in case["five"]]
    assert (game.winner, game.five, game.over) == (case["winner"], five, five is not None)


def test_six_in_a_row_wins_unless_exactly_five():
    # Crosses at columns 0-2 and 4-5 of row 0; the cross at column 3 makes six.
    for exact, winner in ((False, "x"), (True, None)):
        game = gomoku_move.Game(exact_five=exact)
        assert game.exact_five is exact
        for i, x in enumerate([0, 1, 2, 4, 5]):
            game.play(x, 0)
            game.play(2 * i, 5)
        game.play(3, 0)
        assert game.winner == winner
        assert game.five == ([(x, 0) for x in range(6)] if winner else None)


def test_game_refuses_bad_moves_and_keeps_the_record():
    game = gomoku_move.Game()
    game.play(3, 4)
    for x, y, kind, words in [(20, 0, ValueError, "off the board"),
                              (0, -1, ValueError, "off the board"),
                              (2**70, 0, ValueError, "off the board"),
                              (3, 4, ValueError, "taken by a cross"),
                              (True, 0, TypeError, "x must be an int, not bool"),
                              (1, 2.0, TypeError, "y must be an int, not float"),
                              ("3", 4, TypeError, "x must be an int, not str")]:
        with pytest.raises(Exception, match=words) as refused:
            game.play(x, y)
        assert type(refused.value) is kind
        if words != "taken by a cross":  # cell() reads its cell by the same rule
            with pytest.raises(kind):
                game.cell(x, y)
    assert (game.turn, game.moves) == ("o", [(3, 4)])
    assert game.board == "".join(row + "\n" for row in picture((3, 4, "x")))
    assert game.cell(3, 4) == "x" and game.cell(4, 3) == "-"
    game.undo()
    with pytest.raises(ValueError, match="no move to take back"):
        game.undo()
    assert (game.turn, game.moves) == ("x", [])


def test_engine_plays_a_whole_game_as_the_program():
    game = draw(picture((9, 9, "x"), (10, 10, "o"), (9, 10, "x")))
    while not game.over:
        side = game.turn
        expected = program(game.board.encode(), side.encode())
        before = len(game.moves)
        move = game.engine_move()
        assert answer(move) == expected
        assert game.moves[before:] == [cell_of(expected[2])]
        assert game.cell(move.x, move.y) == side
    # A game of this deterministic engine against itself ends with a five or a full board.
    assert game.winner in ("x", "o") or len(game.moves) == SIZE * SIZE


def test_a_full_board_without_five_is_a_draw():
    # Pairs across, single stones down, and at most two along either diagonal.
    side = {(x, y): "xo"[(x // 2 + y) % 2] for x in range(SIZE) for y in range(SIZE)}
    crosses = [cell for cell, c in side.items() if c == "x"]
    circles = [cell for cell, c in side.items() if c == "o"]
    game = gomoku_move.Game()
    for cross, circle in zip(crosses, circles):
        game.play(*cross)
        game.play(*circle)
    assert (game.over, game.winner, game.five, len(game.moves)) == (True, None, None, SIZE * SIZE)
    with pytest.raises(ValueError, match="board is full"):
        game.engine_move()
    with pytest.raises(ValueError, match="taken"):
        game.play(0, 0)


def test_the_module_is_the_one_asked_for():
    # CTest asks for the build's module, tools/check-python for the one pip
    # installed into a fresh virtual environment: never another one found first.
    folder = os.environ.get("GOMOKU_MODULE_IN")
    if not folder:
        pytest.skip("GOMOKU_MODULE_IN names no folder")
    assert Path(gomoku_move.__file__).resolve().parent == Path(folder).resolve()


def test_version_is_the_projects():
    cmake = (SOURCES / "CMakeLists.txt").read_text()
    assert f"project(gomoku_move VERSION {gomoku_move.__version__} " in cmake
    assert gomoku_move.SIZE == SIZE


def five_rule_cases():
    """The five rule's table (tests/five-rule-cases.txt), as dicts."""
    cases, case = [], {}
    for line in (SOURCES / "tests" / "five-rule-cases.txt").read_text().splitlines() + [""]:
        if not line:
            if case:
                cases.append(case)
            case = {}
        elif not line.startswith("#"):
            key, colon, value = line.partition(": ")
            if colon:
                case[key] = value
            else:
                case.setdefault("rows", []).append(line)
    return cases


# The rules a Game plays: five or more, and exactly five.
GAME_RULES = {"0": False, "1": True}


def test_game_judges_the_five_rules_table():
    cases = [c for c in five_rule_cases() if c["rule"] in GAME_RULES and c.get("size", "20") == "20"]
    assert len(cases) >= 8
    for case in cases:
        rows, side = case["rows"], case["side"]
        stones = {c: [(x, y) for y, row in enumerate(rows) for x, s in enumerate(row) if s == c] for c in "xo"}
        # Stones of either side apart, far below the drawing and two cells
        # from each other, let the drawn ones be played alternately and '*' last.
        spare = {"x": [(19 - 2 * i, 19) for i in range(10)], "o": [(19 - 2 * i, 17) for i in range(10)]}
        lead = 0 if side == "x" else 1  # crosses' stones beyond circles' before '*'
        while len(stones["x"]) - len(stones["o"]) < lead:
            stones["x"].append(spare["x"].pop())
        while len(stones["x"]) - len(stones["o"]) > lead:
            stones["o"].append(spare["o"].pop())
        game = gomoku_move.Game(exact_five=GAME_RULES[case["rule"]])
        order = "xo"
        for i in range(len(stones["x"]) + len(stones["o"])):
            game.play(*stones[order[i % 2]][i // 2])
        assert game.winner is None and game.turn == side, case["case"]
        move = next((x, y) for y, row in enumerate(rows) for x, s in enumerate(row) if s == "*")
        game.play(*move)
        five = int(case["five"])
        assert len(game.five or []) == five, case["case"]
        assert game.winner == (side if five else None), case["case"]
        assert all(game.cell(x, y) == side for x, y in game.five or []), case["case"]


def test_moves_are_values_that_pickle_through_processes():
    import multiprocessing
    import pickle

    rng = random.Random(7)
    jobs = [(board_file(random_board(rng)), rng.choice("xo")) for _ in range(12)]
    here = [gomoku_move.move(board, side) for board, side in jobs]
    # Spawned, not forked: each worker imports the module afresh, and every
    # argument and Move crosses as a pickle.
    with multiprocessing.get_context("spawn").Pool(2) as pool:
        there = pool.starmap(gomoku_move.move, jobs)
    assert there == here
    for a, b in zip(here, there):
        assert a is not b and hash(a) == hash(b)
        assert repr(b) == repr(a) and (b.cell, b.code, b.output, b.tah) == (a.cell, a.code, a.output, a.tah)
    # Equal when every field is; a rejected board's Move (no cell) too.
    rejected = gomoku_move.move("-" * 399, "x")
    assert pickle.loads(pickle.dumps(rejected)) == rejected
    assert len({gomoku_move.move("-" * 400, "x"), gomoku_move.move(b"-" * 400, "x"), rejected}) == 2
    different = [m for m in here if m != here[0]]
    assert different and all(m != here[0] for m in different)
    assert (here[0] == here[0].cell, here[0] != "Move") == (False, True)
