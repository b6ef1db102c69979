#include "prikaz/volby.h"

#include "verze.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

namespace zapas {

namespace {

// A number option: plain decimal digits within the range, never wrapped.
template <typename Cislo> CLI::Validator rozsah(Cislo od, Cislo po) {
    return CLI::Validator(
        [od, po](std::string &text) -> std::string {
            Cislo hodnota{};
            const auto [kde, chyba] =
                std::from_chars(text.data(), text.data() + text.size(), hodnota);
            if (text.empty() || chyba != std::errc() || kde != text.data() + text.size() ||
                hodnota < od || hodnota > po)
                return "must be a whole number from " + std::to_string(od) + " to " +
                       std::to_string(po) + ", not " + text;
            return "";
        },
        "", "");
}

} // namespace

int precti_volby(int argc, char **argv, Volby &volby) {
    volby.pracovni = spoustec::misto_pro_adresare();
    std::string seminko;
    CLI::App app{"gomoku-match: plays gomoku engines of the file protocol (PLOCHA.dat, tah.dat) "
                 "and brains of the pipe protocol against each other or against a person, "
                 "single games, series and tournaments. With no arguments: one demo game of "
                 "the engine built beside it against itself."};
    app.add_option("engines", volby.enginy,
                   "ENGINE_A (crosses first) and ENGINE_B; three or more play a tournament")
        ->expected(0, -1);
    app.add_option("--engine", volby.engine_slova,
                   "one engine by KEY=VALUE words: cmd=COMMAND (with its arguments), arg=WORD, "
                   "name=NAME, dir=DIR, tc=MATCH/TURN+INC (seconds), tolerance=MS, memory=MB, "
                   "proto=file|pipe|auto, info=KEY=VALUE; repeated for more engines, after "
                   "the plain ones")
        ->expected(1, -1);
    app.add_option("--each", volby.kazdy_slova,
                   "the keys of --engine (but cmd, arg, name) for every engine, over "
                   "--turn-ms, --match-ms, --memory and --protocol")
        ->expected(1, -1);
    app.add_flag("--about-names", volby.jmena_z_about,
                 "name each pipe brain without name= by its answer to ABOUT (name=\"...\"), "
                 "asked once before the games; one that gives none in time keeps its file name");
    app.add_option("--human", volby.clovek, "a person plays this side, x or o")
        ->check(CLI::IsMember({"x", "o"}));
    CLI::Option *her = app.add_option("--games", volby.pocet_her,
                                      "games in the series, or of each pairing in a tournament; "
                                      "colours alternate")
                           ->check(rozsah(1, 1000000));
    CLI::Option *zahajeni =
        app.add_option("--opening", volby.zahajeni, "random:K (K random stones) or none")
            ->check([](const std::string &text) -> std::string {
                if (text == "none") return "";
                if (text.rfind("random:", 0) == 0 && text.size() > 7 &&
                    text.find_first_not_of("0123456789", 7) == std::string::npos &&
                    text.size() < 11 && std::stoi(text.substr(7)) <= 60)
                    return "";
                return "must be random:K with K from 0 to 60, or none";
            });
    app.add_option("--openings", volby.soubor_zahajeni,
                   "a file of openings, one a line: moves as x,y cells, the tournament "
                   "judge's dx,dy offsets from the centre (10,10 on 20 x 20), or pos notation "
                   "(k11j10: a column letter "
                   "from a, a row number from 1)");
    app.add_flag("--transform", volby.natocit,
                 "play each opening of the file or suite in its 8 orientations in turn "
                 "(rotations and reflections), so 8 times as many openings");
    app.add_option("--openings-order", volby.poradi_zahajeni,
                   "sequential (the file's order) or random (shuffled by --seed)")
        ->check(CLI::IsMember({"sequential", "random"}));
    app.add_option("--opening-rule", volby.pravidlo_zahajeni,
                   "none (the openings as given) or swap2: each game opens with the swap2 "
                   "exchange (SWAP2BOARD), the first engine of the game opening it; a file "
                   "engine answers by the bridge's fixed rule")
        ->check(CLI::IsMember(jmena_pravidel_zahajeni()));
    app.add_option("--seed", seminko,
                   "seed of the random openings and of --openings-order random, 0 to "
                   "18446744073709551615")
        ->check(rozsah<uint64_t>(0, UINT64_MAX));
    app.add_option("--jobs", volby.her_naraz, "games played at once")->check(rozsah(1, 256));
    app.add_option("--turn-ms", volby.nastaveni.tah_ms, "time per move in ms; slower engines lose")
        ->check(rozsah(1, 86400000));
    app.add_option("--match-ms", volby.nastaveni.zapas_ms,
                   "time per player per game in ms; 0: none")
        ->check(rozsah(0L, 2147483647L));
    int kod_pravidla = 0;
    bool presne_pet = false;
    CLI::Option *pravidlo =
        app.add_option("--rule", kod_pravidla,
                       "the rule by its pipe-protocol code: 0 five or more, 1 exactly five, "
                       "4 renju (crosses lose by a double three, double four or overline), "
                       "8 caro (exactly five, not shut in at both ends)")
            ->check([](const std::string &text) -> std::string {
                for (const char *k : {"0", "1", "4", "8"})
                    if (text == k) return "";
                return "must be 0 (five or more), 1 (exactly five), 4 (renju) or 8 (caro), "
                       "not " +
                       text;
            });
    app.add_flag("--exact-five", presne_pet, "only exactly five in a row wins: --rule 1");
    app.add_flag("--lf", volby.nastaveni.lf, "plain LF line ends in the files, instead of CR LF");
    app.add_option("--save", volby.ulozit,
                   "write every game into this folder as a .psq and an .sgf record and .csv "
                   "training samples, numbered on after the records already there (none is "
                   "overwritten), and its result into results.pgn there");
    app.add_option("--replay", volby.prehrat, "draw a saved .psq or .sgf game move by move");
    app.add_option("--workdir", volby.pracovni,
                   "where the engines' working directories go (default: $TMPDIR when set, else "
                   "/dev/shm when writable, else /tmp; here: " +
                       volby.pracovni + ")");
    app.add_option("--tournament", volby.turnaj,
                   "round-robin (every engine against every other) or gauntlet (the first "
                   "against each other); default openings: the built-in balanced suite (20 x 20)")
        ->check(CLI::IsMember({"round-robin", "gauntlet"}));
    app.add_option("--sprt", volby.sprt,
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
        ->check(rozsah(1, 1000000));
    app.add_flag("--repeat", volby.opakovat,
                 "play each opening twice, colours swapped (always so here: games 2k and 2k + 1 "
                 "share an opening); taken so that testers' command lines run");
    app.add_option("--shard", volby.dil,
                   "K/N: play only the K-th of N shares of the schedule; auto or auto/N: the "
                   "share from the job scheduler's variables (Slurm array, Kubernetes indexed "
                   "Job, GNU parallel, GOMOKU_SHARD_INDEX; the count from GOMOKU_SHARDS or N)");
    app.add_flag("--resume", volby.pokracovat,
                 "play only the games of the series not yet in the --save folder");
    app.add_option("--merge", volby.sloucit,
                   "print the tables of the series saved in these folders (shares merged), "
                   "once every game of the schedule is there exactly once")
        ->expected(1, -1);
    app.add_flag("--allow-partial", volby.castecne,
                 "with --merge: show the tables of the games there, marked partial, when "
                 "games or shares are missing");
    app.add_option("--json", volby.json, "write the results as JSON into this file");
    app.add_option("--html", volby.html,
                   "write a page of the settings, tables and games into this file (one file, "
                   "offline), each game stepped through on a board");
    app.add_option("--protocol", volby.protokoly,
                   "file, pipe or auto (pbrain-... names are pipe brains), for all engines or "
                   "one for each, comma-separated");
    app.add_flag("--log", volby.denik,
                 "write each game's I/O log into the --save folder as game-NNN.log: every "
                 "line to and from a pipe brain, and what a file engine was given and answered "
                 "at each move, with the time (at most 1 MiB a game)");
    app.add_flag("--debug", volby.nastaveni.ladeni,
                 "show the DEBUG lines of pipe brains (a file engine: what it prints), and "
                 "keep them in the games' .json");
    app.add_option("--brain-folder", volby.slozka_mozku,
                   "give each pipe brain a folder of its own in this one, DIR/<its file name>, "
                   "for files it keeps between games (INFO folder)");
    app.add_flag("--suspend", volby.mozek.uspavat,
                 "stop a pipe brain (SIGSTOP) while its opponent thinks");
    CLI::Option *remiza =
        app.add_option("--draw-at", volby.nastaveni.remiza,
                       "a draw once the board holds this many stones (default: full, 400 on "
                       "20 x 20; the Windows manager draws at 375)")
            ->check(rozsah(1, NEJVETSI_ROZMER * NEJVETSI_ROZMER));
    app.add_option("--size", volby.nastaveni.rozmer,
                   "the board's columns and rows, 5 to 22 (default 20); a pipe brain is sent "
                   "START N, a file engine's board file is 20 x 20 alone, and renju is "
                   "normally played on 15")
        ->check(rozsah(NEJMENSI_ROZMER, NEJVETSI_ROZMER));
    app.add_option("--memory", volby.pamet_mb,
                   "memory limit of each engine in MB (its address space), announced as "
                   "max_memory; 0: none")
        ->check(rozsah(0L, 1048576L));
    app.add_flag("--no-color", volby.bez_barev, "plain characters, no colours");
    app.add_flag("--keep", volby.nastaveni.nechat, "keep the engines' working directories");
    app.add_option("--delay-ms", volby.prodleva_ms,
                   "pause after each drawn move (default: 100 on a terminal, else 0)")
        ->check(rozsah(0, 60000));
    app.set_version_flag("--version", "gomoku-match " GOMOKU_VERZE);
    // The help's sections, as the manual page has them.
    const std::pair<const char *, std::vector<const char *>> skupiny[] = {
        {"Engines",
         {"--engine", "--each", "--about-names", "--protocol", "--memory", "--brain-folder",
          "--suspend", "--debug", "--workdir", "--keep"}},
        {"Games",
         {"--human", "--games", "--opening", "--openings", "--transform", "--openings-order",
          "--opening-rule", "--seed", "--rule", "--exact-five", "--draw-at", "--size", "--turn-ms",
          "--match-ms", "--lf"}},
        {"Series and tournaments",
         {"--tournament", "--sprt", "--rating-interval", "--rounds", "--repeat", "--shard",
          "--resume", "--merge", "--allow-partial", "--jobs"}},
        {"Results", {"--save", "--log", "--json", "--html", "--replay"}},
        {"Screen", {"--no-color", "--delay-ms"}},
    };
    for (const auto &[skupina, jmena] : skupiny)
        for (const char *jmeno : jmena) app.get_option(jmeno)->group(skupina);
    // Rules between options that CLI11 states itself.
    app.get_option("--resume")->needs("--save");
    app.get_option("--log")->needs("--save");
    app.get_option("--sprt")->excludes("--shard");
    app.get_option("--merge")->excludes("engines")->excludes("--engine");
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        app.exit(e);
        return 2;
    }
    if (presne_pet && pravidlo->count() > 0 && kod_pravidla != 1) {
        std::fprintf(stderr, "gomoku-match: --exact-five is --rule 1, not --rule %d\n",
                     kod_pravidla);
        return 2;
    }
    volby.nastaveni.pravidlo =
        presne_pet ? Pravidlo::PRESNE_PET : pravidlo_s_kodem(kod_pravidla).value();
    if (!seminko.empty()) {
        std::from_chars(seminko.data(), seminko.data() + seminko.size(), volby.seminko);
        volby.ma_seminko = true;
    }
    // The default draw is at a full board of the size; no board holds more.
    const int bunek = volby.nastaveni.rozmer * volby.nastaveni.rozmer;
    if (remiza->count() == 0) volby.nastaveni.remiza = bunek;
    if (volby.nastaveni.remiza > bunek) {
        std::fprintf(stderr,
                     "gomoku-match: --draw-at: must be a whole number from 1 to %d, not %d (a "
                     "%d x %d board holds %d stones)\n",
                     bunek, volby.nastaveni.remiza, volby.nastaveni.rozmer, volby.nastaveni.rozmer,
                     bunek);
        return 2;
    }
    volby.zahajeni_dano = zahajeni->count() > 0;
    volby.her_dano = her->count() > 0;
    return -1;
}

} // namespace zapas
