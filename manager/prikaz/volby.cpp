/*
 * Declares the command line on CLI11, parses it and turns the result into Volby. CLI11 writes
 * simple values straight into Volby through references, while those that need more reading wait as
 * text in Slova until pravidla_hry and precti_slova convert them. The options must all be declared
 * before skupiny and pravidla_mezi_volbami look them up by name. Throughout, -1 means go on, and a
 * result from 0 up is the exit code to end with.
 */
#include "prikaz/volby.h"

#include "prikaz/pomoc.h"
#include "prikaz/prostredi.h"
#include "verze.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace zapas {

namespace {

// A number option: plain decimal digits within the range, never wrapped.
template <typename Cislo> CLI::Validator rozsah(Cislo od, Cislo po) {
    // CLI11 takes a returned text as the error and an empty one as success. The validator's own
    // description is empty, so the range does not show in the help beside the option's type.
    return CLI::Validator(
        [od, po](std::string &text) -> std::string {
            Cislo hodnota{};
            const auto [kde, chyba] =
                std::from_chars(text.data(), text.data() + text.size(), hodnota);
            // The whole text must be used up, so "5x", "+5", " 5" and "1e3" are refused. A number
            // too large for Cislo sets chyba instead of wrapping, and for an unsigned type "-1"
            // does not parse at all.
            if (text.empty() || chyba != std::errc() || kde != text.data() + text.size() ||
                hodnota < od || hodnota > po)
                return "must be a whole number from " + std::to_string(od) + " to " +
                       std::to_string(po) + ", not " + text;
            return "";
        },
        "", "");
}

// What CLI11 reads as words, made into the options' values once it has read
// them all.
struct Slova {
    // For seminko, turnaj, sprt and protokoly an empty text means that the option was not given,
    // and precti_slova then leaves the matching value of Volby as it was. poradi starts with a
    // real word because its default is shown in the help.
    std::string seminko, poradi = "sequential", turnaj, sprt, protokoly;
    std::string pravidlo_zahajeni = popis(PravidloZahajeni::ZADNE).jmeno;
    std::vector<std::vector<std::string>> engine; // each --engine's words
    std::vector<std::string> kazdy;               // --each's words
    int kod_pravidla = 0;
    bool presne_pet = false;
};

// volby and slova are held by reference until the parse, so both must outlive it. Defaults marked
// by capture_default_str are read at this moment, so a value of Volby changed later would not show
// in the help.
void volby_enginu(CLI::App &app, Volby &volby, Slova &slova) {
    // The least count is 0 because a command without engines is allowed: it plays the demo game.
    app.add_option("engines", volby.enginy,
                   "ENGINE_A (crosses first) and ENGINE_B; three or more play a tournament")
        ->expected(0, -1);
    // With no upper limit the option takes the words that follow up to the next option, so a plain
    // engine written straight after them would be read as one more KEY=VALUE word. --each behaves
    // the same way.
    app.add_option("--engine", slova.engine,
                   "one engine by KEY=VALUE words: cmd=COMMAND (with its arguments), arg=WORD, "
                   "name=NAME, dir=DIR, tc=MATCH/TURN+INC (seconds), tolerance=MS, memory=MB, "
                   "proto=file|pipe|auto, info=KEY=VALUE; repeated for more engines, after "
                   "the plain ones")
        ->expected(1, -1);
    app.add_option("--each", slova.kazdy,
                   "the keys of --engine (but cmd, arg, name) for every engine, over "
                   "--turn-ms, --match-ms, --memory and --protocol")
        ->expected(1, -1);
    app.add_flag("--about-names", volby.jmena_z_about,
                 "name each pipe brain without name= by its answer to ABOUT (name=\"...\"), "
                 "asked once before the games; one that gives none in time keeps its file name");
    app.add_option("--protocol", slova.protokoly,
                   "file, pipe or auto (pbrain-... names are pipe brains), for all engines or "
                   "one for each, comma-separated");
    // Both bounds carry the L because rozsah deduces one type from the two, and that type also
    // sets how the text is parsed.
    app.add_option("--memory", volby.pamet_mb,
                   std::string("memory limit of each engine in MB (") + SLOVA_SYSTEMU.pamet +
                       "), announced as max_memory; 0: none")
        ->check(rozsah(0L, 1048576L))
        ->capture_default_str();
    app.add_option("--brain-folder", volby.slozka_mozku,
                   "give each pipe brain a folder of its own in this one, DIR/<its file name>, "
                   "for files it keeps between games (INFO folder)");
    app.add_flag("--suspend", volby.mozek.uspavat,
                 std::string("stop a pipe brain (") + SLOVA_SYSTEMU.uspani +
                     ") while its opponent thinks");
    app.add_flag("--debug", volby.nastaveni.ladeni,
                 "show the DEBUG lines of pipe brains (a file engine: what it prints), and "
                 "keep them in the games' .json");
    // The description quotes the current volby.pracovni, so precti_volby has to set it before the
    // options are declared.
    app.add_option("--workdir", volby.pracovni,
                   std::string("where the engines' working directories go (default: ") +
                       SLOVA_SYSTEMU.pracovni + "; here: " + volby.pracovni + ")");
    app.add_flag("--keep", volby.nastaveni.nechat, "keep the engines' working directories");
}

void volby_zahajeni(CLI::App &app, Volby &volby, Slova &slova) {
    // Read once, here: the option's value is K, and none places no stones.
    const CLI::Validator nahodne(
        [](std::string &text) -> std::string {
            // "random:" is 7 characters, so a size of 8 to 10 leaves one to three digits, too few
            // for std::stoi to overflow. "random:12" becomes "12" and "none" becomes "0";
            // "random:61" and "random:" are refused.
            if (text == "none")
                text = "0";
            else if (text.rfind("random:", 0) == 0 && text.size() > 7 && text.size() < 11 &&
                     text.find_first_not_of("0123456789", 7) == std::string::npos &&
                     std::stoi(text.substr(7)) <= 60)
                text.erase(0, 7);
            else
                return "must be random:K with K from 0 to 60, or none";
            return "";
        },
        "", "");
    // transform, unlike check, stores the rewritten text, which CLI11 then converts to the number
    // in volby.kamenu. The type name and default are given by hand since the help would otherwise
    // show a bare number, which the option itself does not accept.
    app.add_option("--opening", volby.kamenu, "random:K (K random stones) or none")
        ->transform(nahodne)
        ->type_name("TEXT")
        ->default_str("random:" + std::to_string(volby.kamenu));
    app.add_option("--openings", volby.soubor_zahajeni,
                   "a file of openings, one a line: moves as x,y cells, the tournament "
                   "judge's dx,dy offsets from the centre (10,10 on 20 x 20), or pos notation "
                   "(k11j10: a column letter "
                   "from a, a row number from 1)");
    // The function runs only when the option is given and after the check has passed, so its one
    // comparison is enough: "offset" sets true, "cells" false. Without the option posuny_zahajeni
    // keeps its initial value.
    app.add_option_function<std::string>(
           "--openings-notation",
           [&volby](const std::string &zapis) { volby.posuny_zahajeni = zapis == "offset"; },
           "how a file whose every line is one x,y pair is read (it cannot tell): cells (the "
           "default) or offset (the judge's offsets from the centre); a line says which")
        ->check(CLI::IsMember({"cells", "offset"}))
        ->type_name("TEXT");
    app.add_flag("--transform", volby.natocit,
                 "play each opening of the file or suite in its 8 orientations in turn "
                 "(rotations and reflections), so 8 times as many openings");
    app.add_option("--openings-order", slova.poradi,
                   "sequential (the file's order) or random (shuffled by --seed)")
        ->check(CLI::IsMember({"sequential", "random"}))
        ->capture_default_str();
    // The accepted names come from jmena_pravidel_zahajeni rather than a list written here, since
    // precti_slova later calls value() on the lookup of the same word and would throw for a name
    // without a rule.
    app.add_option("--opening-rule", slova.pravidlo_zahajeni,
                   "none (the openings as given) or swap2: each game opens with the swap2 "
                   "exchange (SWAP2BOARD), the first engine of the game opening it; a file "
                   "engine answers by the bridge's fixed rule")
        ->check(CLI::IsMember(jmena_pravidel_zahajeni()))
        ->capture_default_str();
    // Read as text so that a missing seed can be told from the seed 0. The type is named outright
    // because the bounds 0 and UINT64_MAX have different types and could not be deduced together.
    app.add_option("--seed", slova.seminko,
                   "seed of the random openings and of --openings-order random, 0 to "
                   "18446744073709551615")
        ->check(rozsah<uint64_t>(0, UINT64_MAX));
}

void volby_her(CLI::App &app, Volby &volby, Slova &slova) {
    app.add_option("--human", volby.clovek, "a person plays this side, x or o")
        ->check(CLI::IsMember({"x", "o"}));
    app.add_option("--games", volby.pocet_her,
                   "games in the series, or of each pairing in a tournament; colours alternate")
        ->check(rozsah(1, 1000000))
        ->capture_default_str();
    // CLI11 lists the options of a group in the order of their declaration, so this call puts the
    // openings between --games and --rule in the help.
    volby_zahajeni(app, volby, slova);
    // The text is compared with the codes as printed, so "01" is refused although it is a number.
    // The default 0 does not pass through this check, and pravidla_hry calls value() on its
    // lookup, so 0 must stay a known code.
    app.add_option("--rule", slova.kod_pravidla,
                   "the rule by its pipe-protocol code: " + seznam_pravidel(true))
        ->check([](const std::string &text) -> std::string {
            for (const PopisPravidla &p : vsechna_pravidla())
                if (text == std::to_string(p.kod)) return "";
            return "must be " + seznam_pravidel(false) + ", not " + text;
        })
        ->capture_default_str();
    app.add_flag("--exact-five", slova.presne_pet, "only exactly five in a row wins: --rule 1");
    // The bound here is the largest board, since --size may not have been read yet. pravidla_hry
    // checks the number again against the real board: 400 with --size 15 passes here and is
    // refused there.
    app.add_option("--draw-at", volby.nastaveni.remiza,
                   "a draw once the board holds this many stones (default: full, 400 on "
                   "20 x 20; the Windows manager draws at 375)")
        ->check(rozsah(1, NEJVETSI_ROZMER * NEJVETSI_ROZMER));
    app.add_option("--size", volby.nastaveni.rozmer,
                   "the board's columns and rows, 5 to 22; a pipe brain is sent START N, a file "
                   "engine's board file is 20 x 20 alone, and renju is normally played on 15")
        ->check(rozsah(NEJMENSI_ROZMER, NEJVETSI_ROZMER))
        ->capture_default_str();
    app.add_option("--turn-ms", volby.nastaveni.tah_ms, "time per move in ms; slower engines lose")
        ->check(rozsah(1, 86400000))
        ->capture_default_str();
    // Here 0 is within the range and means no limit, while --turn-ms starts at 1. The upper bound
    // is 2^31 - 1, which a long holds even on systems where it has 32 bits.
    app.add_option("--match-ms", volby.nastaveni.zapas_ms,
                   "time per player per game in ms; 0: none")
        ->check(rozsah(0L, 2147483647L))
        ->capture_default_str();
    app.add_flag("--lf", volby.nastaveni.lf, "plain LF line ends in the files, instead of CR LF");
}

void volby_serie(CLI::App &app, Volby &volby, Slova &slova) {
    app.add_option("--jobs", volby.her_naraz, "games played at once")
        ->check(rozsah(1, 256))
        ->capture_default_str();
    app.add_option("--tournament", slova.turnaj,
                   "round-robin (every engine against every other) or gauntlet (the first "
                   "against each other); default openings: the built-in balanced suite (20 x 20)")
        ->check(CLI::IsMember({"round-robin", "gauntlet"}));
    // Only taken as text here; precti_slova has it parsed and reports a wrong form after CLI11 has
    // finished.
    app.add_option("--sprt", slova.sprt,
                   "elo0=E0,elo1=E1[,alpha=A][,beta=B][,model=logistic|normalized]: stop the "
                   "series of two engines once the sequential test on game pairs decides (alpha "
                   "and beta 0.05 unless given; normalized: the bounds in nElo); E0,E1[,A,B] is "
                   "short for the logistic model");
    app.add_option("--rating-interval", volby.interval_hodnoceni,
                   "print the score, Elo, LOS and draw ratio (a tournament: the ratings) every N "
                   "finished games, and at the end")
        ->check(rozsah(1, 1000000));
    app.add_option("--rounds", volby.kola,
                   "play the schedule N times: N times --games games a pairing (one game, or a "
                   "tournament's suite twice, without --games)")
        ->check(rozsah(1, 1000000))
        ->capture_default_str();
    app.add_flag("--repeat", volby.opakovat,
                 "play each opening twice, colours swapped (always so here: games 2k and 2k + 1 "
                 "share an opening); taken so that testers' command lines run");
    app.add_option("--shard", volby.dil,
                   "K/N: play only the K-th of N shares of the schedule; auto or auto/N: the "
                   "share from the job scheduler's variables (Slurm array, Kubernetes indexed "
                   "Job, GNU parallel, GOMOKU_SHARD_INDEX; the count from GOMOKU_SHARDS or N)");
    app.add_flag("--resume", volby.pokracovat,
                 "play only the games of the series not yet in the --save folder");
    // Takes the words up to the next option as folders, and at least one is required.
    app.add_option("--merge", volby.sloucit,
                   "print the tables of the series saved in these folders (shares merged), "
                   "once every game of the schedule is there exactly once; with only "
                   "--allow-partial, --json, --html, --save, --wide, --workdir and the Screen "
                   "options")
        ->expected(1, -1);
    app.add_flag("--allow-partial", volby.castecne,
                 "with --merge: show the tables of the games there, marked partial, when "
                 "games or shares are missing");
}

void volby_vysledku(CLI::App &app, Volby &volby) {
    app.add_option("--save", volby.ulozit,
                   "write every game into this folder as a .psq and an .sgf record and .csv "
                   "training samples, numbered on after the records already there (none is "
                   "overwritten), and its result into results.pgn there");
    app.add_flag("--log", volby.denik,
                 "write each game's I/O log into the --save folder as game-NNN.log: every "
                 "line to and from a pipe brain, and what a file engine was given and answered "
                 "at each move, with the time (at most 1 MiB a game)");
    app.add_option("--samples-format", volby.format_vzorku,
                   "the .csv training samples of --save: gomoku-match (a header, results 1, 0, "
                   "-1) or c-gomoku-cli (its encoding: no header, results 2 a win, 1 a draw, 0 a "
                   "loss, no samples of a game lost by time, a crash or an illegal move)")
        ->check(CLI::IsMember({"gomoku-match", "c-gomoku-cli"}));
    app.add_option("--json", volby.json, "write the results as JSON into this file");
    app.add_option("--html", volby.html,
                   "write a page of the settings, tables and games into this file (one file, "
                   "offline), each game stepped through on a board");
    app.add_option("--replay", volby.prehrat,
                   "draw a saved .psq or .sgf game move by move, judged by --rule; with only "
                   "--rule, --exact-five, --game, --workdir and the Screen options");
    // Games are counted from 1, so 0, which the plan keeps for every game, cannot be typed. This
    // validator has a description of its own, which the help cuts off after the type.
    app.add_option("--game", volby.hra_sbirky,
                   "with --replay of an SGF collection (one game tree a game, as c-gomoku-cli "
                   "writes them): the game to draw, from 1")
        ->check(CLI::Range(1, 1000000));
    app.add_flag("--no-color", volby.bez_barev, "plain characters, no colours");
    app.add_flag("--wide", volby.siroke,
                 "the tables of results with every column of their own (130 columns; by "
                 "default they fit 100)");
    // No default is captured because it depends on whether the output is a terminal; the
    // description states it instead.
    app.add_option("--delay-ms", volby.prodleva_ms,
                   "pause after each drawn move (default: 100 on a terminal, else 0)")
        ->check(rozsah(0, 60000));
}

// The help's sections, as the manual page has them.
void skupiny(CLI::App &app) {
    // get_option throws for a name that was not declared, and this runs outside the try block of
    // precti_volby, so a misspelt or removed name here breaks every start of the program, --help
    // included. A new option left out of the table stays in CLI11's default group.
    const std::pair<const char *, std::vector<const char *>> skupiny[] = {
        {"Engines",
         {"--engine", "--each", "--about-names", "--protocol", "--memory", "--brain-folder",
          "--suspend", "--debug", "--workdir", "--keep"}},
        {"Games",
         {"--human", "--games", "--opening", "--openings", "--openings-notation", "--transform",
          "--openings-order", "--opening-rule", "--seed", "--rule", "--exact-five", "--draw-at",
          "--size", "--turn-ms", "--match-ms", "--lf"}},
        {"Series and tournaments",
         {"--tournament", "--sprt", "--rating-interval", "--rounds", "--repeat", "--shard",
          "--resume", "--merge", "--allow-partial", "--jobs"}},
        {"Results",
         {"--save", "--log", "--samples-format", "--json", "--html", "--replay", "--game",
          "--wide"}},
        {"Screen", {"--no-color", "--delay-ms"}},
    };
    for (const auto &[skupina, jmena] : skupiny)
        for (const char *jmeno : jmena) app.get_option(jmeno)->group(skupina);
}

// The modes that play no game, each with the only options it reads beside
// its own: every other option excludes it. The screen's options and
// --workdir, which say only how the manager draws and where it may keep its
// scratch, go with every mode, so that a wrapper may always give them.
const char *const KAZDEMU[] = {"--no-color", "--delay-ms", "--workdir"};
// Used in two places: pravidla_mezi_volbami makes the exclusions from it, and precti_volby hands
// the first words to the formatter, which leaves those exclusions out of the help. A mode added
// here gets both.
const std::pair<const char *, std::vector<const char *>> REZIMY[] = {
    {"--replay", {"--rule", "--exact-five", "--game"}},
    {"--merge", {"--allow-partial", "--json", "--html", "--save", "--wide"}},
};

// Rules between options that CLI11 states itself.
void pravidla_mezi_volbami(CLI::App &app) {
    // needs works in one direction: --resume without --save is refused, while --save alone is
    // fine.
    app.get_option("--resume")->needs("--save");
    app.get_option("--log")->needs("--save");
    app.get_option("--samples-format")->needs("--save");
    app.get_option("--game")->needs("--replay");
    app.get_option("--allow-partial")->needs("--merge");
    app.get_option("--openings-notation")->needs("--openings");
    // excludes works in both directions, so one call is enough to refuse the pair in either order.
    app.get_option("--sprt")->excludes("--shard");
    for (const auto &[jmeno, jeho] : REZIMY) {
        CLI::Option *rezim = app.get_option(jmeno);
        // The walk covers the options declared so far, the positional engines among them, so one
        // declared after this call would be accepted with the modes. The two modes exclude each
        // other since neither stands in the other's list. For example, --replay with --rule
        // passes, but --replay with --games is refused.
        for (CLI::Option *volba : app.get_options()) {
            const std::string &druha = volba->get_name();
            const auto mezi = [&](const auto &jmena) {
                return std::find(std::begin(jmena), std::end(jmena), druha) != std::end(jmena);
            };
            // The mode itself has to be skipped because CLI11 throws when an option excludes
            // itself. Help and version stay usable beside a mode.
            if (volba == rezim || volba == app.get_help_ptr() || volba == app.get_version_ptr() ||
                mezi(jeho) || mezi(KAZDEMU))
                continue;
            volba->excludes(rezim);
        }
    }
}

// Returns the exit code so that a caller can print the reason and leave in one statement; 2 is
// also what precti_volby returns for an error found by CLI11.
int odmitni(const std::string &duvod) {
    std::fprintf(stderr, "gomoku-match: %s\n", duvod.c_str());
    return 2;
}

// The rule of --rule and --exact-five, and the draw by the board's size.
int pravidla_hry(Volby &volby, const Slova &slova, bool pravidlo_dano, bool remiza_dana) {
    // The default code 0 must not count as a contradiction, hence pravidlo_dano: --exact-five
    // alone passes, with --rule 1 it passes too, and with a typed --rule 0 it is refused.
    if (slova.presne_pet && pravidlo_dano && slova.kod_pravidla != 1)
        return odmitni("--exact-five is --rule 1, not --rule " +
                       std::to_string(slova.kod_pravidla));
    volby.nastaveni.pravidlo =
        slova.presne_pet ? Pravidlo::PRESNE_PET : pravidlo_s_kodem(slova.kod_pravidla).value();
    // The default draw is at a full board of the size; no board holds more.
    const int n = volby.nastaveni.rozmer, bunek = n * n;
    // The default depends on the size, so it is set only after the parse: 20 gives 400 stones, 15
    // gives 225. After that only a typed number can exceed the board, and its lower bound of 1 was
    // checked by rozsah.
    if (!remiza_dana) volby.nastaveni.remiza = bunek;
    if (volby.nastaveni.remiza > bunek)
        return odmitni("--draw-at: must be a whole number from 1 to " + std::to_string(bunek) +
                       ", not " + std::to_string(volby.nastaveni.remiza) + " (a " +
                       std::to_string(n) + " x " + std::to_string(n) + " board holds " +
                       std::to_string(bunek) + " stones)");
    return -1;
}

// The words of the options that CLI11 reads as text, made into values.
int precti_slova(Volby &volby, const Slova &slova) {
    // The order of the --engine options is kept. The flag passed on is false for one engine's
    // words and true for those of --each; an empty result means that the words were read into v.
    for (const std::vector<std::string> &s : slova.engine) {
        VolbyEnginu v;
        if (std::string chyba = precti_volby_enginu(s, false, v); !chyba.empty())
            return odmitni(chyba);
        volby.engine_volby.push_back(std::move(v));
    }
    if (!slova.kazdy.empty())
        if (std::string chyba = precti_volby_enginu(slova.kazdy, true, volby.kazdy); !chyba.empty())
            return odmitni(chyba);
    // The bound is <= so that an empty last item is seen: "file," gives "file" and then "", which
    // is refused. After a proper last item od is one past the size and the loop ends. Only the
    // words are checked here, not whether their number fits the engines.
    for (size_t od = 0; !slova.protokoly.empty() && od <= slova.protokoly.size();) {
        const size_t carka = std::min(slova.protokoly.find(',', od), slova.protokoly.size());
        const std::string p = slova.protokoly.substr(od, carka - od);
        if (p != "file" && p != "pipe" && p != "auto")
            return odmitni("--protocol: \"" + p + "\" is not file, pipe or auto");
        volby.protokoly.push_back(p);
        od = carka + 1;
    }
    // The test goes into volby.sprt only once it has been read whole, so a refused text leaves
    // that value untouched.
    if (!slova.sprt.empty()) {
        Sprt test;
        if (const std::string chyba = precti_sprt(slova.sprt, test); !chyba.empty())
            return odmitni("--sprt " + slova.sprt + ": " + chyba +
                           " (elo0=E0,elo1=E1[,alpha=A][,beta=B][,model=logistic|normalized], "
                           "or E0,E1[,A,B])");
        volby.sprt = test;
    }
    volby.nahodne_poradi = slova.poradi == "random";
    // CLI11 took only the table's names.
    volby.pravidlo_zahajeni = pravidlo_zahajeni_se_jmenem(slova.pravidlo_zahajeni).value();
    // The check let only two words through, so whatever is not gauntlet is round-robin.
    if (!slova.turnaj.empty())
        volby.turnaj =
            slova.turnaj == "gauntlet" ? DruhTurnaje::GAUNTLET : DruhTurnaje::KAZDY_S_KAZDYM;
    if (!slova.seminko.empty()) {
        uint64_t seminko = 0;
        // The result is not tested because rozsah has already parsed the same text as a uint64_t
        // to its end.
        std::from_chars(slova.seminko.data(), slova.seminko.data() + slova.seminko.size(), seminko);
        volby.seminko = seminko;
    }
    return -1;
}

} // namespace

int precti_volby(int argc, char **argv, Volby &volby) {
    // Must come first, as the description of --workdir quotes this folder; the option then
    // overwrites it when given.
    volby.pracovni = spoustec::misto_pro_adresare();
    Slova slova;
    CLI::App app{"gomoku-match: plays gomoku engines of the file protocol (PLOCHA.dat, tah.dat) "
                 "and brains of the pipe protocol against each other or against a person, "
                 "single games, series and tournaments. With no arguments: one demo game of "
                 "the engine built beside it against itself.",
                 "gomoku-match"};
    std::vector<std::string> rezimy;
    for (const auto &rezim : REZIMY) rezimy.emplace_back(rezim.first);
    // The terminal's width is read here, once, before it is known whether help is wanted.
    app.formatter(pomoc(sirka_pomoci(), rezimy));
    volby_enginu(app, volby, slova);
    volby_her(app, volby, slova);
    volby_serie(app, volby, slova);
    volby_vysledku(app, volby);
    // The version flag must exist before pravidla_mezi_volbami, which compares options with its
    // pointer to leave it out of the exclusions.
    app.set_version_flag("--version", "gomoku-match " GOMOKU_VERZE);
    skupiny(app);
    pravidla_mezi_volbami(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        // Called for the message it prints; CLI11's own code for the kind of error is dropped in
        // favour of 2.
        app.exit(e);
        return 2;
    }
    // The count is kept because the value alone cannot tell a typed number from the same number as
    // default, and the schedule without --games is a different one.
    volby.her_dano = app.get_option("--games")->count() > 0;
    volby.zahajeni_dano = app.get_option("--opening")->count() > 0;
    // Each step prints its own reason, so the first refusal ends the reading and the later words
    // are not looked at.
    if (const int kod = pravidla_hry(volby, slova, app.get_option("--rule")->count() > 0,
                                     app.get_option("--draw-at")->count() > 0);
        kod >= 0)
        return kod;
    return precti_slova(volby, slova);
}

} // namespace zapas
