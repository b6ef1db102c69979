/*
 * Gives the game its two kinds of player: an engine run as a fresh process for one move, told the
 * position through files, and a person typing at a prompt. The game calls tahni with the board and
 * a Dotaz built by dotaz_pro, and gets back an Odpoved holding either a move or the kind and
 * reason of a loss. For an engine, tah_enginu writes the task, runs the process to its end and
 * turns the result into that answer, logging both sides if there is a log. Whether an engine's
 * move is legal is not decided here: the game loop checks it before touching the board.
 */
#include "hra/hrac.h"

#include "hra/denik.h"
#include "hra/soubory.h"
#include "hra/vstup.h"
#include "pevna_vymena.h"
#include "spoustec.h"

#include <chrono>
#include <iostream>

namespace fs = std::filesystem;

namespace zapas {

namespace {

// No process lives between moves, so what the engine needs is written again each time. After
// construction zapsan_prikaz_ is the one member that changes.
class HracSouboru : public Hrac {
  public:
    // The program's path is made absolute at once, against the directory the manager is in now,
    // because the engine is run in adresar_, where a relative path would mean another file.
    // Without a given name the player is called by the file's name: engines/foo.exe plays as
    // foo.exe.
    HracSouboru(const Prikaz &prikaz, fs::path adresar, fs::path koren, const Nastaveni &nastaveni)
        : cesta_(text_cesty(fs::absolute(cesta_utf8(prikaz.program)))),
          argumenty_(prikaz.argumenty),
          jmeno_(prikaz.jmeno.empty() ? text_cesty(cesta_utf8(cesta_).filename()) : prikaz.jmeno),
          adresar_(std::move(adresar)), koren_(std::move(koren)), nastaveni_(nastaveni) {}
    std::string jmeno() const override { return jmeno_; }
    // Read from this player's own settings, which may differ from its opponent's; hraj prefers it
    // to the game's time control. The zapas:: is needed, since the member's name hides the free
    // function.
    std::optional<Casomira> casomira() const override { return zapas::casomira(nastaveni_); }
    Odpoved tahni(const Deska &deska, const Dotaz &dotaz) override;
    OdpovedVymeny navrhni(const PopisZahajeni &pravidlo, const std::vector<Pole> &kameny,
                          const Dotaz &dotaz) override;

  private:
    Odpoved tah_enginu(const Deska &deska, const Dotaz &dotaz);
    std::vector<spoustec::Soubor> soubory(const Deska &deska, const Dotaz &dotaz) const;
    void zapis_zadani(const Deska &deska, const Dotaz &dotaz);
    void zapis_behu(const spoustec::Vysledek &beh) const;
    std::string proc_nehral(const spoustec::Vysledek &beh) const;
    bool zapsan_prikaz_ = false;
    // Must stay declared before jmeno_: members are initialised in the order of declaration, and
    // jmeno_ may be made from this path.
    std::string cesta_;
    std::vector<std::string> argumenty_;
    std::string jmeno_;
    fs::path adresar_, koren_;
    Nastaveni nastaveni_;
};

// The files of the Windows managers of this protocol.
std::vector<spoustec::Soubor> HracSouboru::soubory(const Deska &deska, const Dotaz &dotaz) const {
    const std::string konec = nastaveni_.lf ? "\n" : "\r\n";
    // Whole seconds, rounded up so that a limit under a second does not become 0: 500 ms gives 1,
    // 1000 gives 1 and 1500 gives 2.
    const long tah_s = (nastaveni_.tah_ms + 999) / 1000;
    std::string info;
    for (const auto &[klic, hodnota] :
         polozky_info(nastaveni_, dotaz.zbyva_ms, dotaz.souper_clovek))
        info += klic + " " + hodnota + konec;
    // TIMEOUTS.DAT mixes units: its first line is the move's limit in seconds, its second the time
    // left in milliseconds. INFO.DAT carries its times in milliseconds.
    return {
        {"PLOCHA.dat", deska.soubor(konec)},
        {"tah.dat", std::string(1, dotaz.strana) + konec},
        {"TIMEOUTS.DAT", std::to_string(tah_s) + konec + std::to_string(dotaz.zbyva_ms) + konec},
        {"INFO.DAT", info},
        {"MSG.DAT", ""},
    };
}

// What the engine is given for a move, in its log: the command once, then
// the side, the stones and the time of each move.
void HracSouboru::zapis_zadani(const Deska &deska, const Dotaz &dotaz) {
    // The flag belongs to the player, so the command is logged at its first move and not repeated
    // at later ones.
    if (!zapsan_prikaz_) {
        std::string prikaz = cesta_;
        for (const std::string &a : argumenty_) prikaz += " " + a;
        zapis('#', "runs " + prikaz + " once per move in " + text_cesty(adresar_));
        zapsan_prikaz_ = true;
    }
    zapis('>', std::string("tah.dat \"") + dotaz.strana + "\", PLOCHA.dat with " +
                   std::to_string(deska.kamenu()) + (deska.kamenu() == 1 ? " stone" : " stones") +
                   ", limit " + std::to_string(dotaz.limit_ms) + " ms, time left " +
                   std::to_string(dotaz.zbyva_ms) + " ms");
}

// How the move's process ended and what it left, in its log.
void HracSouboru::zapis_behu(const spoustec::Vysledek &beh) const {
    // The same truncating division as for the answer's time in tah_enginu, so the log and the
    // game's records show the same number.
    const std::string ms = std::to_string(beh.us / 1000) + " ms";
    switch (beh.konec) {
    case spoustec::Vysledek::SKONCIL:
        zapis('<', "exit code " + std::to_string(beh.kod) + " after " + ms);
        break;
    case spoustec::Vysledek::CAS:
        zapis('#', "still running after " + ms + ", at its limit: killed");
        break;
    case spoustec::Vysledek::SIGNAL:
        zapis('#', "crashed (signal " + std::to_string(beh.signal) + ") after " + ms);
        break;
    case spoustec::Vysledek::NESPUSTEN:
        zapis('#', "cannot be started: " + beh.duvod);
        break;
    case spoustec::Vysledek::PRERUSEN:
        zapis('#', "killed: the manager is stopping");
        break;
    case spoustec::Vysledek::CHYBA_SPRAVCE:
        zapis('#', "the manager's own failure: " + beh.duvod);
        break;
    }
    // A missing tah.dat gets a line, since it explains a loss; a missing MSG.DAT passes in
    // silence, since an engine need not leave a message.
    const auto soubor = [&](const char *jmeno, const spoustec::Precteny &precteny) {
        if (precteny.stav == spoustec::Precteny::PRECTEN)
            zapis('<', std::string(jmeno) + " \"" + precteny.obsah + "\"");
        else if (precteny.stav == spoustec::Precteny::VADNY)
            zapis('<', std::string(jmeno) + " " + precteny.duvod);
        else if (jmeno == std::string("tah.dat"))
            zapis('<', "no tah.dat");
    };
    // Files are reported just for a process that really ran and ended by itself, at its limit or
    // by a crash. A move found after a kill or a crash is logged here but not played: tah_enginu
    // has already counted those endings as losses.
    if (beh.konec == spoustec::Vysledek::SKONCIL || beh.konec == spoustec::Vysledek::CAS ||
        beh.konec == spoustec::Vysledek::SIGNAL) {
        soubor("tah.dat", beh.tah);
        if (!(beh.zprava.stav == spoustec::Precteny::PRECTEN && beh.zprava.obsah.empty()))
            soubor("MSG.DAT", beh.zprava);
    }
    // The length counts all that was printed, while vystup may keep just its beginning: with 5000
    // bytes printed and 2000 kept, the line says 5000 bytes, the first 2000.
    if (beh.delka_vystupu > 0)
        zapis('<', "printed " + std::to_string(beh.delka_vystupu) + " bytes" +
                       (beh.delka_vystupu > beh.vystup.size()
                            ? ", the first " + std::to_string(beh.vystup.size()) + ": \""
                            : ": \"") +
                       beh.vystup + "\"");
    if (!beh.chyby.prazdne()) zapis('<', "error output: " + beh.chyby.text());
    // Written out before tah_enginu judges the result, so the log has the whole move even when
    // that ends in an exception.
    dopis_denik();
}

// Why an engine that could not start, or crashed, did so as far as we can
// tell: a shell's 126 or 127 in words with the command as started and where,
// and the first and last lines it wrote to its error output.
std::string HracSouboru::proc_nehral(const spoustec::Vysledek &beh) const {
    std::string text;
    // The exit code is looked up just for a process that ended by itself; after a signal the text
    // holds at most the error output.
    const std::string vyznam = beh.konec == spoustec::Vysledek::SKONCIL
                                   ? spoustec::vyznam_kodu_shellu(beh.kod)
                                   : std::string();
    if (!vyznam.empty())
        text += " (exit code " + std::to_string(beh.kod) + ": " + vyznam + "; started as " +
                spoustec::bezpecny_text(text_cesty(cesta_utf8(cesta_).lexically_normal())) +
                " in " + spoustec::bezpecny_text(text_cesty(adresar_)) + ")";
    if (!beh.chyby.prazdne()) text += "; its error output: " + beh.chyby.text();
    return text;
}

// What is wrong with the files an engine that ended by itself left, or ""
// when tah.dat holds its move (then in tah).
std::string neplatny_tah(const spoustec::Vysledek &beh, Pole &tah) {
    // The order decides which reason is given: tah.dat first, then its contents, then MSG.DAT.
    switch (beh.tah.stav) {
    case spoustec::Precteny::CHYBI:
        return "no tah.dat";
    case spoustec::Precteny::VADNY:
        return "tah.dat " + beh.tah.duvod;
    case spoustec::Precteny::PRECTEN:
        break;
    }
    // The quote is cut to 20 bytes before it is made safe to show, so an escaped one can come out
    // longer.
    if (!precti_tah(beh.tah.obsah, tah))
        return "tah.dat holds no move: \"" + spoustec::bezpecny_text(beh.tah.obsah.substr(0, 20)) +
               "\"";
    // An unusable MSG.DAT spoils the answer even though the move was read, and tah is already set
    // by then. A missing one does not.
    if (beh.zprava.stav == spoustec::Precteny::VADNY) return "MSG.DAT " + beh.zprava.duvod;
    return "";
}

// The board file of another size than the protocol's own is written as
// asked; an engine that cannot read it loses, and the reason says why it
// most likely failed.
Odpoved HracSouboru::tahni(const Deska &deska, const Dotaz &dotaz) {
    Odpoved odpoved = tah_enginu(deska, dotaz);
    // Added to any kind of loss, timeouts and crashes included; the kind itself is left as it was.
    if (odpoved.druh != Odpoved::TAH && deska.rozmer() != ROZMER) {
        const std::string n = std::to_string(deska.rozmer());
        odpoved.duvod += " (the board file PLOCHA.dat was " + n + " x " + n +
                         "; the file protocol's board is 20 x 20)";
    }
    return odpoved;
}

// Blocks until the process is over. A loss by the engine comes back as an answer, while the
// manager's own failure or its stop is thrown, so that neither player is given a loss for it.
Odpoved HracSouboru::tah_enginu(const Deska &deska, const Dotaz &dotaz) {
    spoustec::Zadani zadani;
    zadani.program = cesta_;
    zadani.argumenty = argumenty_;
    zadani.adresar = text_cesty(adresar_);
    zadani.koren = text_cesty(koren_);
    zadani.soubory = soubory(deska, dotaz);
    zadani.limit_ms = dotaz.limit_ms;
    zadani.zastav = nastaveni_.zastav;
    zadani.pamet = nastaveni_.max_pamet;
    // zapis does nothing without a log; the test here spares building the text.
    if (ma_denik()) zapis_zadani(deska, dotaz);
    const spoustec::Vysledek beh = spoustec::spust_tah(zadani);
    if (ma_denik()) zapis_behu(beh);

    Odpoved odpoved;
    // The time of the whole run, start of the process included, is what the game charges to the
    // player's clock. 1250900 us counts as 1250 ms.
    odpoved.ms = beh.us / 1000;
    odpoved.vystup = beh.vystup;
    // Done before the endings are sorted out, so a lost answer keeps its message too. Line ends at
    // the tail are dropped, those inside stay.
    if (beh.zprava.stav == spoustec::Precteny::PRECTEN) {
        odpoved.zprava = beh.zprava.obsah;
        while (!odpoved.zprava.empty() &&
               (odpoved.zprava.back() == '\n' || odpoved.zprava.back() == '\r'))
            odpoved.zprava.pop_back();
    }
    switch (beh.konec) {
    case spoustec::Vysledek::CHYBA_SPRAVCE:
        throw ChybaSpravce(beh.duvod);
    case spoustec::Vysledek::PRERUSEN:
        throw Preruseni{};
    case spoustec::Vysledek::NESPUSTEN:
        odpoved.druh = Odpoved::PAD;
        odpoved.duvod = "cannot be started: " +
                        spoustec::bezpecny_text(text_cesty(cesta_utf8(cesta_).lexically_normal())) +
                        ": " + beh.duvod;
        return odpoved;
    case spoustec::Vysledek::CAS:
        odpoved.druh = Odpoved::CAS;
        odpoved.duvod = "no move within " + std::to_string(dotaz.limit_ms) + " ms";
        return odpoved;
    case spoustec::Vysledek::SIGNAL:
        odpoved.druh = Odpoved::PAD;
        odpoved.duvod = "crashed (signal " + std::to_string(beh.signal) + ")" + proc_nehral(beh);
        return odpoved;
    case spoustec::Vysledek::SKONCIL:
        break;
    }
    // The exit code is kept but does not decide: an engine that ends with a nonzero code and
    // leaves a readable move has still moved. The code can appear in the reason when there is no
    // move.
    odpoved.kod = beh.kod;
    odpoved.druh = Odpoved::NEPLATNY;
    odpoved.duvod = neplatny_tah(beh, odpoved.tah);
    if (!odpoved.duvod.empty()) {
        odpoved.duvod += proc_nehral(beh);
        return odpoved;
    }
    odpoved.druh = Odpoved::TAH;
    return odpoved;
}

// An engine of the file protocol knows nothing of an exchange: the manager
// answers for it by the bridge's fixed rule (pevna_vymena.h), its own move
// asked as any move (its time counts as the answer's).
OdpovedVymeny HracSouboru::navrhni(const PopisZahajeni &pravidlo, const std::vector<Pole> &kameny,
                                   const Dotaz &dotaz) {
    OdpovedVymeny odpoved;
    // The number of stones alone picks the reply. The fixed proposal and the refusal start no
    // process; just the TAH case runs the engine.
    switch (spolecne::pevna_odpoved(kameny.size())) {
    case spolecne::PevnaOdpoved::NAVRH:
        odpoved.pole.assign(std::begin(spolecne::NAVRH_VYMENY), std::end(spolecne::NAVRH_VYMENY));
        if (ma_denik()) {
            std::string pole;
            for (const Pole p : odpoved.pole) pole += " " + text_pole(p);
            zapis('#', std::string(pravidlo.jmeno) + ": the manager proposes for it" + pole);
        }
        return odpoved;
    case spolecne::PevnaOdpoved::ZADNA:
        odpoved.druh = Odpoved::NEPLATNY;
        odpoved.duvod = "asked at " + std::to_string(kameny.size()) + " stones, not 0, 3 or 5";
        return odpoved;
    case spolecne::PevnaOdpoved::TAH:
        break;
    }
    // The exchange hands over a list of stones, so the board is rebuilt for the engine's file.
    // Colours come from each stone's index, so kameny must keep the order in which they were
    // placed.
    Deska deska(nastaveni_.rozmer);
    for (size_t i = 0; i < kameny.size(); ++i)
        deska[kameny[i]] = spolecne::cerny_kamen(i) ? 'x' : 'o';
    // The engine is asked as circles whatever side the question named; the copy keeps the clock's
    // values.
    Dotaz bily = dotaz;
    bily.strana = 'o';
    // Assigns just the part shared with an ordinary move, so pole stays empty unless a move was
    // really given, which the next line copies into it.
    static_cast<Odpoved &>(odpoved) = tahni(deska, bily);
    if (odpoved.druh == Odpoved::TAH) odpoved.pole = {odpoved.tah};
    return odpoved;
}

// Input received but not yet used stays in prijato_ between moves, so a line typed ahead answers
// the next question.
class Clovek : public Hrac {
  public:
    // The stream is kept by reference and must outlive the player.
    Clovek(int vstup, std::ostream &vystup, int zastav) : vstup_(vstup, zastav), vystup_(vystup) {}
    std::string jmeno() const override { return "human"; }
    bool je_clovek() const override { return true; }
    // A cell that cannot be played is asked again, not lost: a person
    // mistyped it.
    Odpoved tahni(const Deska &deska, const Dotaz &dotaz) override {
        Odpoved odpoved;
        // Taken once before the first prompt, so mistyped attempts count into the time. The steady
        // clock keeps a change of the system time out of it.
        const auto zacatek = std::chrono::steady_clock::now();
        // The centre as the example: 10,10 on 20 x 20.
        const std::string priklad = text_pole({deska.rozmer() / 2, deska.rozmer() / 2});
        for (;;) {
            vystup_ << (dotaz.strana == 'x' ? "Crosses (x)" : "Circles (o)")
                    << " to move: column,row such as " << priklad
                    << ", or q to resign: " << std::flush;
            std::string radek;
            // The end of the input counts as resigning; asking again could never get an answer.
            if (!precti_radek(radek) || radek == "q" || radek == "Q") {
                odpoved.druh = Odpoved::VZDAL;
                odpoved.duvod = "resigned";
                break;
            }
            Pole tah;
            if (!precti_tah(radek, tah)) {
                vystup_ << "Not a move: type the column, a comma and the row, such as " << priklad
                        << ".\n";
            } else if (platnost(deska, tah) == Platnost::MIMO) {
                vystup_ << text_pole(tah) << " is off the board: columns and rows go from 0 to "
                        << deska.rozmer() - 1 << ".\n";
            } else if (platnost(deska, tah) == Platnost::OBSAZENO) {
                vystup_ << text_pole(tah) << " is taken.\n";
            } else {
                // Just a free cell on the board was checked. A move forbidden by the game's rule
                // passes here and still loses when the game judges it.
                odpoved.tah = tah;
                break;
            }
        }
        odpoved.ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - zacatek)
                         .count();
        return odpoved;
    }

  private:
    // One line without its end; false at the end of the input. Waits for the
    // person and for the manager's stop at once.
    bool precti_radek(std::string &radek) {
        for (;;) {
            // Lines already received go out before more is read: from "3,4\n5,6\n" this call
            // returns 3,4 and the next returns 5,6 without waiting.
            if (const size_t konec = prijato_.find('\n'); konec != std::string::npos) {
                radek = prijato_.substr(0, konec);
                prijato_.erase(0, konec + 1);
                if (!radek.empty() && radek.back() == '\r') radek.pop_back();
                return true;
            }
            // A last line without a line end is still handed out, once: "7,8" at the end of the
            // input returns true, and the next call finds nothing and returns false.
            if (konec_vstupu_) {
                radek = prijato_;
                prijato_.clear();
                return !radek.empty();
            }
            // After a failed read the loop goes round once more, to hand out what is left in the
            // buffer.
            if (!vstup_.cti(prijato_)) konec_vstupu_ = true;
        }
    }
    Vstup vstup_;
    std::ostream &vystup_;
    std::string prijato_;
    bool konec_vstupu_ = false;
};

} // namespace

// Without a log this does nothing, so players may call it freely. The line is marked with this
// player's kdo_.
void Hrac::zapis(char smer, std::string_view text) const {
    if (denik_) denik_->zapis(kdo_, smer, text);
}

void Hrac::zapis_radky(char smer, std::string_view text) const {
    if (denik_) denik_->zapis_radky(kdo_, smer, text);
}

void Hrac::dopis_denik() const {
    if (denik_) denik_->dopis();
}

// The answer of a player that does not override this, the human among them: it counts as invalid,
// with the rule's name in the reason.
OdpovedVymeny Hrac::navrhni(const PopisZahajeni &pravidlo, const std::vector<Pole> &,
                            const Dotaz &) {
    OdpovedVymeny odpoved;
    odpoved.druh = Odpoved::NEPLATNY;
    odpoved.duvod = std::string("cannot take part in a ") + pravidlo.jmeno + " exchange";
    return odpoved;
}

// The order of the stones, poradi, is left for the caller to fill, as the game loop does.
Dotaz dotaz_pro(const Hodiny &hodiny, char strana, bool souper_clovek) {
    Dotaz dotaz;
    dotaz.strana = strana;
    dotaz.zbyva_ms = hodiny.zbyva_ms();
    dotaz.limit_ms = hodiny.limit_ms();
    dotaz.souper_clovek = souper_clovek;
    return dotaz;
}

// The settings' own info items come last and are not compared with the fixed ones, so a repeated
// key appears twice, the added one later.
std::vector<std::pair<std::string, std::string>> polozky_info(const Nastaveni &nastaveni,
                                                              long zbyva_ms, bool souper_clovek) {
    std::vector<std::pair<std::string, std::string>> polozky = {
        {"timeout_turn", std::to_string(nastaveni.tah_ms)},
        {"timeout_match", std::to_string(nastaveni.zapas_ms)},
        {"max_memory", std::to_string(nastaveni.max_pamet)},
        {"time_left", std::to_string(zbyva_ms)},
        {"game_type", souper_clovek ? "0" : "1"},
        {"rule", std::to_string(kod(nastaveni.pravidlo))},
    };
    polozky.insert(polozky.end(), nastaveni.info.begin(), nastaveni.info.end());
    return polozky;
}

bool precti_tah(const std::string &text, Pole &tah) {
    return spolecne::precti_tah(text, tah.x, tah.y);
}

// Returns the first objection, or an empty string if there is none. The error code form of status
// keeps a bad path from throwing. Directories are tested before the right to execute, since a
// directory commonly has that bit too.
std::string chyba_enginu(const std::string &cesta) {
    std::error_code chyba;
    const auto stav = fs::status(cesta_utf8(cesta), chyba);
    if (chyba || !fs::exists(stav)) return "engine " + cesta + " does not exist";
    if (fs::is_directory(stav)) return "engine " + cesta + " is a directory";
    if (!spustitelny(cesta)) return "engine " + cesta + " is not executable";
    return "";
}

// A bare path means no arguments, and the player is named after the file.
std::unique_ptr<Hrac> novy_engine(const std::string &cesta, const fs::path &adresar,
                                  const fs::path &koren, const Nastaveni &nastaveni) {
    Prikaz prikaz;
    prikaz.program = cesta;
    return std::make_unique<HracSouboru>(prikaz, adresar, koren, nastaveni);
}

std::unique_ptr<Hrac> novy_engine(const Prikaz &prikaz, const fs::path &adresar,
                                  const fs::path &koren, const Nastaveni &nastaveni) {
    return std::make_unique<HracSouboru>(prikaz, adresar, koren, nastaveni);
}

std::unique_ptr<Hrac> novy_clovek(int vstup, std::ostream &vystup, const Nastaveni &nastaveni) {
    return std::make_unique<Clovek>(vstup, vystup, nastaveni.zastav);
}

} // namespace zapas
