// --shard auto: which share of the schedule this process plays, read from
// the variables that a job scheduler gives each task of an array of jobs.
//
//   Slurm array job     SLURM_ARRAY_TASK_ID, counted from SLURM_ARRAY_TASK_MIN
//                       (in steps of SLURM_ARRAY_TASK_STEP when set), of
//                       SLURM_ARRAY_TASK_COUNT tasks
//   Kubernetes indexed  JOB_COMPLETION_INDEX, from 0; the count from
//   Job                 GOMOKU_SHARDS or --shard auto/N
//   GNU parallel        PARALLEL_SEQ, from 1; the count from GOMOKU_SHARDS or
//                       --shard auto/N ({##}: parallel's number of jobs)
//   any other (HTCondor GOMOKU_SHARD_INDEX, from 0 (environment =
//   $(Process)) ...)    "GOMOKU_SHARD_INDEX=$(Process)"); the count as above
//
// Every scheduler whose variables are set must name the same share, and
// every count given (Slurm's, GOMOKU_SHARDS, auto/N) must be the same. An
// empty variable counts as one not set.
#pragma once

#include "serie/rozpis.h"

#include <map>
#include <string>

namespace zapas {

using Prostredi = std::map<std::string, std::string>;

struct DilPlanovace {
    Dil dil;
    std::string odkud; // where it came from: "Slurm array job: SLURM_ARRAY_TASK_ID=2, ..."
    std::string chyba; // why no share can be told; "" when dil holds it
};

// volba: "auto" or "auto/N" (the text of --shard). Reads only prostredi.
DilPlanovace dil_z_prostredi(const std::string &volba, const Prostredi &prostredi);

// The variables of this process that dil_z_prostredi reads.
Prostredi prostredi_planovace();

// Whether --shard's text asks for the scheduler's share ("auto", "auto/N").
bool je_auto(const std::string &volba);

} // namespace zapas
