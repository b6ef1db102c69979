/*
 * Works out a share K/N from a map of environment variables and the text of --shard. Each
 * scheduler's reader yields an Udaj with an index from 0, or nothing when its variable is not set;
 * the counts gather separately in pocty. dil_z_prostredi then demands that the indices agree and
 * the counts agree before it turns the index into K. Errors travel as text in chyba, not as
 * exceptions, and the readers share one Cteni, so a bad value found by any of them ends the
 * attempt.
 */
#include "serie/planovac.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <vector>

namespace zapas {

namespace {

// A variable read by dil_z_prostredi has to be listed here too, or prostredi_planovace leaves it
// out and it looks as if it were not set.
const char *const PROMENNE[] = {
    "SLURM_ARRAY_TASK_ID",   "SLURM_ARRAY_TASK_MIN",   "SLURM_ARRAY_TASK_MAX",
    "SLURM_ARRAY_TASK_STEP", "SLURM_ARRAY_TASK_COUNT", "JOB_COMPLETION_INDEX",
    "PARALLEL_SEQ",          "GOMOKU_SHARD_INDEX",     "GOMOKU_SHARDS"};

// One scheduler's word: the share's index from 0, and the count if it knows one.
struct Udaj {
    std::string kdo;   // "Slurm array job"
    std::string popis; // "SLURM_ARRAY_TASK_ID=2"
    long index = 0;
    std::optional<long> pocet;
};

// Reads numbers out of the map and remembers the first malformed one in chyba. Since none can mean
// either "not set" or "malformed", callers have to look at chyba to tell them apart.
struct Cteni {
    const Prostredi &p;
    std::string chyba;

    // The variable's value, or none when it is not set (or empty).
    std::optional<std::string> text(const std::string &jmeno) const {
        const auto i = p.find(jmeno);
        if (i == p.end() || i->second.empty()) return std::nullopt;
        return i->second;
    }
    // The variable as a whole number from 0 (plain digits), none when not
    // set; a value that is no such number sets chyba.
    std::optional<long> cislo(const std::string &jmeno) {
        const std::optional<std::string> t = text(jmeno);
        if (!t) return std::nullopt;
        long x = 0;
        const char *konec = t->data() + t->size();
        const auto [kde, e] = std::from_chars(t->data(), konec, x);
        // from_chars accepts a minus sign, so "-0" would pass as 0 without the test for '-'; "12a"
        // stops short of konec. The upper limit keeps indices and counts within an int for Dil.
        if (e != std::errc() || kde != konec || (*t)[0] == '-' || x > 1000000000L) {
            if (chyba.empty()) chyba = jmeno + "=" + *t + " is no whole number from 0";
            return std::nullopt;
        }
        return x;
    }
    // A variable that must be there beside another.
    std::optional<long> nutne(const std::string &jmeno, const std::string &kvuli) {
        std::optional<long> x = cislo(jmeno);
        // A malformed value has already set chyba and keeps its own message; only a variable that
        // is really absent gets this one.
        if (!x && chyba.empty()) chyba = kvuli + " is set but " + jmeno + " is not";
        return x;
    }
};

std::optional<Udaj> slurm(Cteni &c) {
    const std::optional<long> id = c.cislo("SLURM_ARRAY_TASK_ID");
    if (!id) return std::nullopt;
    const std::optional<long> od = c.nutne("SLURM_ARRAY_TASK_MIN", "SLURM_ARRAY_TASK_ID");
    const std::optional<long> pocet = c.nutne("SLURM_ARRAY_TASK_COUNT", "SLURM_ARRAY_TASK_ID");
    const long krok = c.cislo("SLURM_ARRAY_TASK_STEP").value_or(1);
    const std::optional<long> po = c.cislo("SLURM_ARRAY_TASK_MAX");
    // Past this point od and pocet are sure to hold values, because nutne sets chyba whenever it
    // returns none.
    if (!c.chyba.empty()) return std::nullopt;
    const std::string popis = "SLURM_ARRAY_TASK_ID=" + std::to_string(*id) +
                              ", SLURM_ARRAY_TASK_MIN=" + std::to_string(*od) +
                              ", SLURM_ARRAY_TASK_COUNT=" + std::to_string(*pocet);
    // The step is checked first because the later branches divide by it. Tasks 0 to 8 in steps of
    // 4 make (8 - 0) / 4 + 1 = 3, which must equal the count; tasks 1,4,9 with step 1 would make 9
    // against a count of 3.
    if (krok < 1) {
        c.chyba = "SLURM_ARRAY_TASK_STEP=" + std::to_string(krok) + " is no step";
    } else if (*id < *od || (*id - *od) % krok != 0) {
        c.chyba = "the Slurm task " + std::to_string(*id) + " is not in the array from " +
                  std::to_string(*od) + " in steps of " + std::to_string(krok);
    } else if (po && (*po < *od || (*po - *od) / krok + 1 != *pocet)) {
        // --array=1,4,9: tasks with gaps, which no share number follows.
        c.chyba = "the Slurm array's tasks (" + std::to_string(*od) + " to " + std::to_string(*po) +
                  ", " + std::to_string(*pocet) + " of them) are not one range: give --array=0-N";
    }
    if (!c.chyba.empty()) return std::nullopt;
    // Task 8 of an array from 0 in steps of 4 gets index 2.
    return Udaj{"Slurm array job", popis, (*id - *od) / krok, *pocet};
}

// A scheduler of one variable, its index counted from zaklad.
std::optional<Udaj> jedna(Cteni &c, const std::string &kdo, const std::string &jmeno, long zaklad) {
    const std::optional<long> x = c.cislo(jmeno);
    if (!x) return std::nullopt;
    // With zaklad 1, PARALLEL_SEQ=1 becomes index 0, and a value of 0 is refused.
    if (*x < zaklad) {
        c.chyba = jmeno + "=" + std::to_string(*x) + " counts from " + std::to_string(zaklad);
        return std::nullopt;
    }
    return Udaj{kdo, jmeno + "=" + std::to_string(*x), *x - zaklad, std::nullopt};
}

} // namespace

bool je_auto(const std::string &volba) { return volba == "auto" || volba.rfind("auto/", 0) == 0; }

DilPlanovace dil_z_prostredi(const std::string &volba, const Prostredi &prostredi) {
    DilPlanovace vysledek;
    const auto chyba = [&](const std::string &text) {
        vysledek.chyba = "--shard " + volba + ": " + text;
        return vysledek;
    };
    // The counts given, each with where it came from.
    std::vector<std::pair<long, std::string>> pocty;
    if (volba != "auto") {
        const std::string n = volba.substr(5);
        long x = 0;
        const auto [kde, e] = std::from_chars(n.data(), n.data() + n.size(), x);
        if (!je_auto(volba) || n.empty() || e != std::errc() || kde != n.data() + n.size() ||
            x < 1 || x > 1000000000L)
            return chyba("must be auto or auto/N with N from 1, such as auto/4");
        pocty.emplace_back(x, volba);
    }
    Cteni c{prostredi, ""};
    std::vector<Udaj> udaje;
    // The order matters for the result: the first scheduler found is the one the others are
    // compared with and the one named in odkud.
    if (auto u = slurm(c)) udaje.push_back(*u);
    if (auto u = jedna(c, "Kubernetes indexed Job", "JOB_COMPLETION_INDEX", 0)) udaje.push_back(*u);
    if (auto u = jedna(c, "GNU parallel", "PARALLEL_SEQ", 1)) udaje.push_back(*u);
    if (auto u = jedna(c, "set by hand", "GOMOKU_SHARD_INDEX", 0)) udaje.push_back(*u);
    if (const std::optional<long> n = c.cislo("GOMOKU_SHARDS")) {
        // cislo has refused negative numbers, so only 0 can get here.
        if (*n < 1) return chyba("GOMOKU_SHARDS=0: there is no share of 0");
        pocty.emplace_back(*n, "GOMOKU_SHARDS=" + std::to_string(*n));
    }
    // Checked before udaje.empty(), so that a malformed variable is reported as such and not as no
    // scheduler at all.
    if (!c.chyba.empty()) return chyba(c.chyba);
    if (udaje.empty())
        return chyba("no scheduler's variables are set (SLURM_ARRAY_TASK_ID, "
                     "JOB_COMPLETION_INDEX, PARALLEL_SEQ, GOMOKU_SHARD_INDEX): give "
                     "--shard K/N, or set GOMOKU_SHARD_INDEX (from 0)");
    // A scheduler's own count goes to the front and becomes the one that GOMOKU_SHARDS and auto/N
    // are measured against.
    for (const Udaj &u : udaje)
        if (u.pocet) pocty.emplace(pocty.begin(), *u.pocet, u.kdo + " (" + u.popis + ")");
    for (const Udaj &u : udaje)
        if (u.index != udaje[0].index)
            return chyba("the schedulers disagree: " + udaje[0].popis + " says share " +
                         std::to_string(udaje[0].index + 1) + ", " + u.popis + " says share " +
                         std::to_string(u.index + 1));
    if (pocty.empty())
        return chyba(udaje[0].kdo + " (" + udaje[0].popis +
                     ") tells no count of shares: give --shard auto/N or GOMOKU_SHARDS=N");
    for (const auto &[n, odkud] : pocty)
        if (n != pocty[0].first)
            return chyba("the counts of shares disagree: " + std::to_string(pocty[0].first) +
                         " by " + pocty[0].second + ", " + std::to_string(n) + " by " + odkud);
    // Shares count from 1: PARALLEL_SEQ=3 has index 2 and with auto/4 gives 3/4.
    // JOB_COMPLETION_INDEX=4 with GOMOKU_SHARDS=4 gives k = 5 and is refused below.
    const long n = pocty[0].first, k = udaje[0].index + 1;
    // The other counts were checked as they were read, so this catches a Slurm count of 0.
    if (n < 1) return chyba(pocty[0].second + ": there is no share of 0");
    if (k > n)
        return chyba(udaje[0].popis + " is share " + std::to_string(k) + " of " +
                     std::to_string(n) + ": out of range");
    vysledek.dil = {static_cast<int>(k), static_cast<int>(n)};
    vysledek.odkud = udaje[0].kdo + ": " + udaje[0].popis;
    return vysledek;
}

Prostredi prostredi_planovace() {
    Prostredi p;
    for (const char *jmeno : PROMENNE)
        if (const char *hodnota = std::getenv(jmeno)) p[jmeno] = hodnota;
    return p;
}

} // namespace zapas
