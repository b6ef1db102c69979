#!/bin/sh
# Submits a series as a Slurm array job of SHARDS tasks and a merge job that
# runs once every task succeeded. Run it on a login node, from a folder that
# every compute node sees (the shards' folders and the merged results go
# there):
#   SHARDS=16 contrib/slurm/submit.sh
# The series itself is in shard.sbatch (change the engines and options there).
set -eu
shards=${SHARDS:-8}
here=$(dirname "$0")
# --array=0-(SHARDS-1): SLURM_ARRAY_TASK_ID counts from SLURM_ARRAY_TASK_MIN, 0.
array=$(sbatch --parsable --array=0-$((shards - 1)) "$here/shard.sbatch")
merge=$(sbatch --parsable --dependency=afterok:"$array" "$here/merge.sbatch")
echo "shards: job $array (tasks 0 to $((shards - 1))); merge: job $merge"
echo "results: merged.json and merge-$merge.out in $(pwd) once the merge has run"
