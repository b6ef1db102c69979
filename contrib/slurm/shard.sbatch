#!/bin/sh
# One share of the series, as one task of a Slurm array job (submit.sh).
# gomoku-match --shard auto reads SLURM_ARRAY_TASK_ID, SLURM_ARRAY_TASK_MIN
# and SLURM_ARRAY_TASK_COUNT: task T of --array=0-(N-1) plays share T+1 of N.
#SBATCH --job-name=gomoku-shard
#SBATCH --output=shard-%a.out
#SBATCH --cpus-per-task=1
#SBATCH --time=02:00:00
set -eu
# The series: the same words in every task. GOMOKU_SERIES, set where sbatch
# was run (it passes the environment on), replaces this one, split on blanks.
series=${GOMOKU_SERIES:---engine cmd=gomoku-move --engine cmd=pbrain-gomoku-move --engine cmd=gomoku-baseline --tournament gauntlet --games 40 --seed 2027}
dir=shards/shard-$SLURM_ARRAY_TASK_ID
mkdir -p "$dir"
hostname >"$dir.host" # where the share ran
# --resume: a requeued task goes on with the games its folder already holds.
# shellcheck disable=SC2086 # the series' words
exec gomoku-match $series --jobs "${SLURM_CPUS_PER_TASK:-1}" --shard auto --save "$dir" --resume
