#!/bin/sh
# The merge, once every task of the array succeeded (submit.sh gives it
# --dependency=afterok). It fails, naming what is missing or twice, unless
# every game of the schedule is in the shards' folders exactly once.
#SBATCH --job-name=gomoku-merge
#SBATCH --output=merge-%j.out
#SBATCH --time=00:10:00
set -eu
exec gomoku-match --merge shards/shard-*/ --json merged.json --html merged.html
