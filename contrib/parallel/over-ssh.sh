#!/bin/sh
# A series in SHARDS shares over ssh hosts with GNU parallel, then merged.
#   HOSTS=node1,node2,node3 SHARDS=6 SHARED=/shared/gomoku contrib/parallel/over-ssh.sh
# Each host needs an ssh login by key (BatchMode), gomoku-match and the
# engines in its PATH, and the folder SHARED mounted at the same path.
# gomoku-match --shard auto/N reads PARALLEL_SEQ, which parallel sets to the
# job's number (from 1) on the remote side too; Debian 12's parallel has no
# {##}, so the count is given as auto/N. parallel's own options can be added
# in PARALLEL (PARALLEL="--env PATH"), its ssh command in PARALLEL_SSH.
set -eu
hosts=${HOSTS:?HOSTS=host1,host2,... names the ssh logins}
shards=${SHARDS:-6}
shared=${SHARED:?SHARED names a folder that every host mounts at the same path}
# The series: the same words in every job (GOMOKU_SERIES replaces it).
series=${GOMOKU_SERIES:---engine cmd=gomoku-move --engine cmd=pbrain-gomoku-move --engine cmd=gomoku-baseline --tournament gauntlet --games 40 --seed 2027}
mkdir -p "$shared"
# One job at a time per host ("1/host"); give a share more with --jobs in the series.
logins=$(echo "$hosts" | sed 's|\([^,]*\)|1/\1|g')
seq "$shards" | parallel --sshlogin "$logins" --halt now,fail=1 \
  "mkdir -p $shared/shard-{} && hostname >$shared/shard-{}.host &&" \
  "gomoku-match $series --shard auto/$shards --save $shared/shard-{} --resume" \
  ">$shared/shard-{}.out 2>&1"
exec gomoku-match --merge "$shared"/shard-*/ --json "$shared/merged.json"
