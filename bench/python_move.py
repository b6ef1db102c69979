#!/usr/bin/env python3
"""Moves per second from Python (the module gomoku_move) against the same
calls from C++ (decision-bench's Beh: odehraj_v_pameti on the same files), on
the benchmark positions. The Python figures: run() on the two files' bytes,
which is the very call Beh makes; move() on the board's text and the side;
move() on the board as 20 lists of 20 cell codes, and as a numpy array.
Each figure is the best of five rounds, C++ and Python measured in turn.

    python_move.py DECISION_BENCH [--min-time S] [POSITION_DIR...]

PYTHONPATH must name the folder of the built module."""

import argparse
import csv
import io
import subprocess
import sys
import time
from pathlib import Path

import gomoku_move

try:
    import numpy
except ImportError:  # the module needs no numpy; its column is left out
    numpy = None

ROUNDS = 5
CELLS = {ord("-"): 0, ord("x"): 1, ord("o"): 2}


def rate(call, min_time):
    """Calls per second over at least min_time."""
    n, spent = 0, 0.0
    start = time.perf_counter()
    while spent < min_time:
        for _ in range(64):
            call()
        n += 64
        spent = time.perf_counter() - start
    return n / spent


def cpp_rate(decision_bench, position, min_time):
    """Runs per second of Beh on one position."""
    done = subprocess.run(
        [decision_bench, f"--benchmark_filter=^Beh/{position}$", f"--benchmark_min_time={min_time}",
         "--benchmark_format=csv"], capture_output=True, text=True, check=True)
    rows = list(csv.DictReader(io.StringIO(done.stdout[done.stdout.index("name,"):])))
    assert len(rows) == 1, f"no benchmark Beh/{position}"
    unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[rows[0]["time_unit"]]
    return 1 / (float(rows[0]["real_time"]) * unit)


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("decision_bench")
    parser.add_argument("--min-time", type=float, default=0.3)
    parser.add_argument("positions", nargs="*", type=Path, default=[
        here / "positions" / name
        for name in ("empty", "opening-10", "midgame-60", "dense-120", "near-full-380")])
    args = parser.parse_intermixed_args()

    columns = ["position", "C++ runs/s", "run()", "ratio", "move(text)", "ratio", "move(lists)",
               "ratio"] + (["move(numpy)", "ratio"] if numpy else [])
    print("| " + " | ".join(f"{c:>12}" for c in columns) + " |")
    print("|" + "|".join("-" * 14 for _ in columns) + "|")
    lowest = None
    for folder in args.positions:
        plocha = (folder / "PLOCHA.dat").read_bytes()
        tah = (folder / "tah.dat").read_bytes()
        side = tah[:1].decode()
        codes = [CELLS[b] for b in plocha if b in CELLS]
        lists = [codes[r * 20:(r + 1) * 20] for r in range(20)]
        calls = [lambda: gomoku_move.run(plocha, tah), lambda: gomoku_move.move(plocha, side),
                 lambda: gomoku_move.move(lists, side)]
        if numpy:
            array = numpy.array(lists, dtype=numpy.int8)
            calls.append(lambda: gomoku_move.move(array, side))
        # Every form gives the move that the C++ call gives.
        assert len({call().tah for call in calls}) == 1, folder.name
        # Rounds of C++ and Python in turn, the best of each: other work on the
        # machine slows a round, never speeds one up.
        best = [0.0] * (1 + len(calls))
        for _ in range(ROUNDS):
            figures = [cpp_rate(args.decision_bench, folder.name.replace("-", "_"), args.min_time)]
            figures += [rate(call, args.min_time) for call in calls]
            best = [max(b, f) for b, f in zip(best, figures)]
        base = best[0]
        row = [folder.name, f"{base:.0f}"]
        for i, r in enumerate(best[1:]):
            row += [f"{r:.0f}", f"{r / base:.3f}"]
            if i < 2:
                lowest = r / base if lowest is None else min(lowest, r / base)
        print("| " + " | ".join(f"{c:>12}" for c in row) + " |")
    print(f"lowest ratio of run() and move(text) to C++: {lowest:.3f} (target 0.5 min)")


if __name__ == "__main__":
    sys.exit(main())
