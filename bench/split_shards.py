#!/usr/bin/env python3
"""Splits a folder of a whole saved series into the folders its shares would
have left: share k of n gets every game whose pair of games p has p mod n =
k - 1 (hard links to the game's files) and the series file with "shards":
["k/n"], as `gomoku-match --shard k/n --save` writes it. The yardstick of
--merge: n folders against the one.

    split_shards.py WHOLE N OUT      makes OUT/1 .. OUT/N
"""
import json
import os
import re
import sys


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    whole, n, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    names = os.listdir(whole)
    series = [f for f in names if re.fullmatch(r"series-\d+\.json", f)]
    if len(series) != 1:
        sys.exit(f"{whole}: not one series file")
    with open(os.path.join(whole, series[0])) as f:
        doc = json.load(f)
    folders = [os.path.join(out, str(k)) for k in range(1, n + 1)]
    for k, folder in enumerate(folders, 1):
        os.makedirs(folder)
        doc["shards"] = [f"{k}/{n}"]
        with open(os.path.join(folder, series[0]), "w") as f:
            f.write(json.dumps(doc, indent=1, sort_keys=True) + "\n")
    pair = re.compile(rb'\n "pair": (\d+),')
    games = {}
    for name in names:
        m = re.fullmatch(r"(game-\d+)\.json", name)
        if m is None:
            continue
        with open(os.path.join(whole, name), "rb") as f:
            games[m.group(1)] = int(pair.search(f.read()).group(1)) % n
    for name in names:
        stem = name.split(".")[0]
        if stem in games:
            os.link(os.path.join(whole, name), os.path.join(folders[games[stem]], name))


if __name__ == "__main__":
    main()
