#!/usr/bin/env python3
"""Moves per second from Python (the module gomoku_move) against the same
calls from C++ (decision-bench's Beh: odehraj_v_pameti on the same files), on
the benchmark positions. The Python figures: run() on the two files' bytes,
which is the very call Beh makes; move() on the board's text and the side;
move() on the board as 20 lists of 20 cell codes, and as a numpy array.

    python_move.py DECISION_BENCH [--min-time S] [POSITION_DIR...]

PYTHONPATH must name the folder of the built module."""

import argparse
import csv
import io
import statistics
import subprocess
import sys
import time
from pathlib import Path

import gomoku_move

try:
    import numpy
except ImportError:  # the module needs no numpy; its column is left out
    numpy = None

REPEATS = 5
CELLS = {ord("-"): 0, ord("x"): 1, ord("o"): 2}


def rate(call, min_time):
    """Calls per second: the median of REPEATS timings of at least min_time each."""
    rates = []
    for _ in range(REPEATS):
        n, spent = 0, 0.0
        batch = 64
        start = time.perf_counter()
        while spent < min_time:
            for _ in range(batch):
                call()
            n += batch
            spent = time.perf_counter() - start
        rates.append(n / spent)
    return statistics.median(rates)


def cpp_rates(decision_bench, min_time):
    """Runs per second of Beh on each position, the median of REPEATS repetitions."""
    done = subprocess.run(
        [decision_bench, "--benchmark_filter=^Beh/", f"--benchmark_min_time={min_time}",
         f"--benchmark_repetitions={REPEATS}", "--benchmark_report_aggregates_only=true",
         "--benchmark_format=csv"], capture_output=True, text=True, check=True)
    rates = {}
    for row in csv.DictReader(io.StringIO(done.stdout[done.stdout.index("name,"):])):
        name = row["name"]
        if name.endswith("_median"):
            position = name[len("Beh/"):-len("_median")]
            seconds = float(row["real_time"]) * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[row["time_unit"]]
            rates[position] = 1 / seconds
    return rates


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("decision_bench")
    parser.add_argument("--min-time", type=float, default=0.3)
    parser.add_argument("positions", nargs="*", type=Path, default=[
        here / "positions" / name
        for name in ("empty", "opening-10", "midgame-60", "dense-120", "near-full-380")])
    args = parser.parse_intermixed_args()

    cpp = cpp_rates(args.decision_bench, args.min_time)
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
        assert len({calls[0]().tah} | {call().tah for call in calls}) == 1, folder.name
        base = cpp[folder.name.replace("-", "_")]
        row = [folder.name, f"{base:.0f}"]
        for i, call in enumerate(calls):
            r = rate(call, args.min_time)
            row += [f"{r:.0f}", f"{r / base:.3f}"]
            if i < 2:
                lowest = r / base if lowest is None else min(lowest, r / base)
        print("| " + " | ".join(f"{c:>12}" for c in row) + " |")
    print(f"lowest ratio of run() and move(text) to C++: {lowest:.3f} (target 0.5 min)")


if __name__ == "__main__":
    sys.exit(main())
