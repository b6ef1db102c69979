// --shard auto: the share told by each scheduler's variables, as a table of
// environments, both counting bases, and the refusals of missing,
// contradictory and out-of-range values.
#include "serie/planovac.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of option texts and scheduler variables through zapas::dil_z_prostredi and checks
// the result it returns: a share k of n, a text saying where the share came from, and an error
// text. One loop judges accepted and refused rows alike, and the row's expected error text decides
// which checks apply. The variables are handed over as an argument, so the tests set nothing in
// the process's own environment. A second test pins the exact origin text, and which option texts
// zapas::je_auto takes as automatic.
struct Pripad {
    // Printed with each failed expectation in the loop, so it has to tell its row from the others.
    const char *nazev;
    // Also goes into the prefix expected of a refusal, so it must be exactly the text passed in.
    std::string volba;          // --shard's text
    // Values are texts, not numbers, which lets rows hold "", "two" or "-1".
    zapas::Prostredi prostredi; // the variables set
    // k counts from 1 whatever the scheduler's own base: task 0 of an array starting at 0 is share
    // 1. In a refused row neither number is compared.
    int k, n;                   // the share expected (0/0 with a refusal)
    // Chooses the loop's branch: a refusal row left with "" here would be judged as an accepted
    // share.
    std::string chyba_obsahuje; // a part of the refusal, "" when none
};

// The share is the task's distance from the array's minimum, in steps, plus one: for 10-16:2, task
// 14 gives (14 - 10) / 2 + 1 = 3 of 4. Task 3 with minimum 0 and step 2 falls between two steps
// and is refused. The array 1,4,9 is refused because its count is 3, while an unbroken range from
// 1 to 9 would hold 9 tasks.
TEST(ShardFromScheduler, EachSchedulersVariablesNameTheirShare) {
    // Accepted Slurm rows may lack the maximum and the step, but a missing minimum or count is
    // refused, even when auto/2 gives a count. The auto/0 and auto/x rows set a good index, so
    // that only the option's text is at fault.
    const std::vector<Pripad> pripady = {
        // Slurm: task IDs from SLURM_ARRAY_TASK_MIN, the count its own.
        {"slurm from 0, first",
         "auto",
         {{"SLURM_ARRAY_TASK_ID", "0"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_MAX", "3"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         1,
         4,
         ""},
        {"slurm from 0, last",
         "auto",
         {{"SLURM_ARRAY_TASK_ID", "3"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         4,
         4,
         ""},
        {"slurm from 1 (--array=1-5)",
         "auto",
         {{"SLURM_ARRAY_TASK_ID", "1"},
          {"SLURM_ARRAY_TASK_MIN", "1"},
          {"SLURM_ARRAY_TASK_MAX", "5"},
          {"SLURM_ARRAY_TASK_COUNT", "5"}},
         1,
         5,
         ""},
        {"slurm in steps (--array=10-16:2)",
         "auto",
         {{"SLURM_ARRAY_TASK_ID", "14"},
          {"SLURM_ARRAY_TASK_MIN", "10"},
          {"SLURM_ARRAY_TASK_MAX", "16"},
          {"SLURM_ARRAY_TASK_STEP", "2"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         3,
         4,
         ""},
        {"slurm with auto/N agreeing",
         "auto/4",
         {{"SLURM_ARRAY_TASK_ID", "2"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         3,
         4,
         ""},
        // Kubernetes: the completion index from 0, the count ours.
        {"kubernetes with GOMOKU_SHARDS",
         "auto",
         {{"JOB_COMPLETION_INDEX", "0"}, {"GOMOKU_SHARDS", "3"}},
         1,
         3,
         ""},
        {"kubernetes with auto/N", "auto/3", {{"JOB_COMPLETION_INDEX", "2"}}, 3, 3, ""},
        // GNU parallel: the job's sequence number from 1.
        {"parallel first", "auto/5", {{"PARALLEL_SEQ", "1"}}, 1, 5, ""},
        {"parallel last", "auto", {{"PARALLEL_SEQ", "5"}, {"GOMOKU_SHARDS", "5"}}, 5, 5, ""},
        // HTCondor and the rest: GOMOKU_SHARD_INDEX=$(Process), from 0.
        {"our index", "auto/2", {{"GOMOKU_SHARD_INDEX", "1"}}, 2, 2, ""},
        {"a single share", "auto/1", {{"GOMOKU_SHARD_INDEX", "0"}}, 1, 1, ""},
        // Two schedulers naming the same share (parallel inside a Slurm task).
        {"slurm and parallel agreeing",
         "auto",
         {{"SLURM_ARRAY_TASK_ID", "1"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_COUNT", "2"},
          {"PARALLEL_SEQ", "2"}},
         2,
         2,
         ""},
        // An empty variable is one not set.
        {"empty slurm variable",
         "auto/2",
         {{"SLURM_ARRAY_TASK_ID", ""}, {"PARALLEL_SEQ", "2"}},
         2,
         2,
         ""},

        // Refusals.
        {"nothing set", "auto/4", {}, 0, 0, "no scheduler's variables are set"},
        {"only unrelated", "auto", {{"SLURM_JOB_ID", "7"}}, 0, 0, "no scheduler's variables"},
        {"kubernetes without a count",
         "auto",
         {{"JOB_COMPLETION_INDEX", "1"}},
         0,
         0,
         "Kubernetes indexed Job (JOB_COMPLETION_INDEX=1) tells no count of shares"},
        {"parallel without a count", "auto", {{"PARALLEL_SEQ", "1"}}, 0, 0, "no count of shares"},
        {"slurm without its minimum",
         "auto",
         {{"SLURM_ARRAY_TASK_ID", "1"}, {"SLURM_ARRAY_TASK_COUNT", "2"}},
         0,
         0,
         "SLURM_ARRAY_TASK_ID is set but SLURM_ARRAY_TASK_MIN is not"},
        {"slurm without its count",
         "auto/2",
         {{"SLURM_ARRAY_TASK_ID", "1"}, {"SLURM_ARRAY_TASK_MIN", "0"}},
         0,
         0,
         "SLURM_ARRAY_TASK_COUNT is not"},
        {"slurm array with gaps (--array=1,4,9)",
         "auto",
         {{"SLURM_ARRAY_TASK_ID", "4"},
          {"SLURM_ARRAY_TASK_MIN", "1"},
          {"SLURM_ARRAY_TASK_MAX", "9"},
          {"SLURM_ARRAY_TASK_COUNT", "3"}},
         0,
         0,
         "are not one range"},
        {"slurm task off its step",
         "auto",
         {{"SLURM_ARRAY_TASK_ID", "3"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_STEP", "2"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         0,
         0,
         "is not in the array"},
        {"slurm task beyond its count",
         "auto",
         {{"SLURM_ARRAY_TASK_ID", "4"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         0,
         0,
         "is share 5 of 4: out of range"},
        {"kubernetes index beyond the count",
         "auto/3",
         {{"JOB_COMPLETION_INDEX", "3"}},
         0,
         0,
         "JOB_COMPLETION_INDEX=3 is share 4 of 3: out of range"},
        {"parallel from 1, not 0",
         "auto/3",
         {{"PARALLEL_SEQ", "0"}},
         0,
         0,
         "PARALLEL_SEQ=0 counts from 1"},
        {"schedulers disagreeing",
         "auto/4",
         {{"JOB_COMPLETION_INDEX", "0"}, {"PARALLEL_SEQ", "3"}},
         0,
         0,
         "the schedulers disagree: JOB_COMPLETION_INDEX=0 says share 1, PARALLEL_SEQ=3 says share "
         "3"},
        {"counts disagreeing",
         "auto/4",
         {{"SLURM_ARRAY_TASK_ID", "0"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_COUNT", "3"}},
         0,
         0,
         "the counts of shares disagree: 3 by Slurm array job"},
        {"our count against auto/N",
         "auto/4",
         {{"GOMOKU_SHARD_INDEX", "0"}, {"GOMOKU_SHARDS", "5"}},
         0,
         0,
         "4 by auto/4, 5 by GOMOKU_SHARDS=5"},
        {"no number",
         "auto/4",
         {{"PARALLEL_SEQ", "two"}},
         0,
         0,
         "PARALLEL_SEQ=two is no whole number"},
        {"a negative index", "auto/4", {{"GOMOKU_SHARD_INDEX", "-1"}}, 0, 0, "is no whole number"},
        {"a count of none",
         "auto",
         {{"GOMOKU_SHARD_INDEX", "0"}, {"GOMOKU_SHARDS", "0"}},
         0,
         0,
         "there is no share of 0"},
        {"auto/0", "auto/0", {{"GOMOKU_SHARD_INDEX", "0"}}, 0, 0, "must be auto or auto/N"},
        {"auto/x", "auto/x", {{"GOMOKU_SHARD_INDEX", "0"}}, 0, 0, "must be auto or auto/N"},
    };
    // EXPECT checks do not stop the test, so one run reports each row that fails.
    for (const Pripad &p : pripady) {
        const zapas::DilPlanovace d = zapas::dil_z_prostredi(p.volba, p.prostredi);
        if (p.chyba_obsahuje.empty()) {
            EXPECT_EQ(d.chyba, "") << p.nazev;
            EXPECT_EQ(d.dil.k, p.k) << p.nazev;
            EXPECT_EQ(d.dil.n, p.n) << p.nazev;
            // Only some origin is asked for here; its wording is pinned once, in the next test.
            EXPECT_NE(d.odkud, "") << p.nazev;
        } else {
            // The text sought is never empty in this branch; an empty one would be found in any
            // message and prove nothing.
            EXPECT_NE(d.chyba.find(p.chyba_obsahuje), std::string::npos)
                << p.nazev << ": " << d.chyba;
            // rfind limited to position 0 can match only at the start, so this checks a prefix,
            // such as "--shard auto/4: " with the option as it was given.
            EXPECT_EQ(d.chyba.rfind("--shard " + p.volba + ": ", 0), 0u) << p.nazev;
        }
    }
}

TEST(ShardFromScheduler, TheShareSaysWhereItCameFrom) {
    // The minimum is neither 0 nor 1, so an ID wrongly taken as the share itself would show.
    const zapas::DilPlanovace d = zapas::dil_z_prostredi("auto", {{"SLURM_ARRAY_TASK_ID", "5"},
                                                                  {"SLURM_ARRAY_TASK_MIN", "4"},
                                                                  {"SLURM_ARRAY_TASK_COUNT", "8"}});
    // Compared whole: the scheduler's name, then the variables with their values as set, in the
    // order ID, minimum, count.
    EXPECT_EQ(d.odkud, "Slurm array job: SLURM_ARRAY_TASK_ID=5, SLURM_ARRAY_TASK_MIN=4, "
                       "SLURM_ARRAY_TASK_COUNT=8");
    // 5 - 4 + 1 = 2; counting from 0 without the minimum would give 6.
    EXPECT_EQ(d.dil.k, 2);
    EXPECT_TRUE(zapas::je_auto("auto"));
    EXPECT_TRUE(zapas::je_auto("auto/3"));
    // An explicit share is not automatic, though it has the same slash and number as auto/3.
    EXPECT_FALSE(zapas::je_auto("2/3"));
    // Starting with "auto" is not enough, so a bare prefix test in je_auto would fail here.
    EXPECT_FALSE(zapas::je_auto("automatic"));
}

} // namespace
