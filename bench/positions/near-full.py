#!/usr/bin/env python3
"""Writes the near-full benchmark position: 380 stones, and no five that
either side could complete with one stone, so every scan and scorer runs.
Stones go on the cells in a seeded random order, each of a side for which it
makes no line of four stones and one gap; the side to move is the circle.

    bench/positions/near-full.py [DIR]     default bench/positions/near-full-380
"""
import os
import random
import sys

SIZE, STONES, SEED = 20, 380, 38  # the first seed that reaches 380 stones
LINES = [(1, 0), (0, 1), (1, 1), (1, -1)]


def threatens(board, cx, cy, side):
    for dx, dy in LINES:
        for start in range(-4, 1):
            cells = [(cx + k * dx, cy + k * dy) for k in range(start, start + 5)]
            if not all(0 <= bx < SIZE and 0 <= by < SIZE for bx, by in cells):
                continue
            values = [board[by][bx] for bx, by in cells]
            if values.count(side) == 4 and values.count('-') == 1:
                return True
    return False


def near_full(seed):
    rng = random.Random(seed)
    board = [['-'] * SIZE for _ in range(SIZE)]
    cells = [(i % SIZE, i // SIZE) for i in range(SIZE * SIZE)]
    rng.shuffle(cells)
    placed = 0
    for cx, cy in cells:
        if placed == STONES:
            break
        first = rng.choice('xo')
        for side in (first, 'o' if first == 'x' else 'x'):
            board[cy][cx] = side
            if not threatens(board, cx, cy, side):
                placed += 1
                break
            board[cy][cx] = '-'
    return board, placed


board, placed = near_full(SEED)
if placed != STONES:
    sys.exit(f"seed {SEED} gave only {placed} stones")
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'near-full-380')
os.makedirs(out, exist_ok=True)
with open(os.path.join(out, 'PLOCHA.dat'), 'w', newline='\n') as f:
    f.write(''.join(''.join(row) + '\n' for row in board))
with open(os.path.join(out, 'tah.dat'), 'w') as f:
    f.write('o')
