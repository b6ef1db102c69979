#include "serie/partie.h"

#include "hra/denik.h"
#include "hra/hrac.h"
#include "hra/soubory.h"
#include "opustene.h"
#include "spoustec.h"
#include "zaznamy/zaznam.h"
#include "zaznamy/zaznamy_serie.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

namespace fs = std::filesystem;

namespace zapas {

namespace {

// The log's header: the game, its record, and who plays whom.
std::string hlavicka(const Partie &partie, Hrac *const hraci[2]) {
    std::string kdo[2];
    for (int i = 0; i < 2; ++i)
        kdo[i] = hraci[i]->je_clovek() ? "a person" : partie.znacky[i] + " = " + hraci[i]->jmeno();
    return partie.nadpis + ", record " + jmeno_zaznamu(partie.cislo, "") + "\n" +
           (s_vymenou(partie.pravidlo) ? kdo[0] + " opens the " + popis(partie.pravidlo).jmeno +
                                             " exchange against " + kdo[1]
                                       : kdo[0] + " (crosses) against " + kdo[1] + " (circles)");
}

// What the records keep of each move: the players' messages and, with
// --debug, what they printed; every move passed on to the game's watcher.
class ZaznamTahu : public Pozorovatel {
  public:
    ZaznamTahu(OdehranaHra &o, bool ladeni, Pozorovatel *dal) : o_(o), ladeni_(ladeni), dal_(dal) {}
    void zahajeni(const Hra &hra) override {
        if (dal_) dal_->zahajeni(hra);
    }
    void tah(const Hra &hra, const Odpoved &odpoved) override {
        const int tah = static_cast<int>(hra.tahy.size()) + (odpoved.druh == Odpoved::TAH ? 0 : 1);
        if (!odpoved.zprava.empty())
            o_.zpravy.emplace_back(tah, spoustec::bezpecny_text(odpoved.zprava));
        if (ladeni_ && !odpoved.vystup.empty())
            o_.ladeni.emplace_back(tah, spoustec::bezpecny_text(odpoved.vystup));
        if (dal_) dal_->tah(hra, odpoved);
    }

  private:
    OdehranaHra &o_;
    bool ladeni_;
    Pozorovatel *dal_;
};

} // namespace

void uloz_partii(const Partie &partie, OdehranaHra &o) {
    o.zaznam = partie.cislo;
    try {
        if (partie.json) uloz_hru(partie.ulozit, o);
        uloz_zaznamy(o.hra, cesta_utf8(partie.ulozit) / jmeno_zaznamu(o.zaznam), partie.kolo,
                     partie.zpravy ? o.zpravy : std::vector<std::pair<int, std::string>>{},
                     partie.doplnit, partie.vzorky);
    } catch (const ChybaSpravce &) {
        throw;
    } catch (const std::exception &e) {
        throw ChybaSpravce(e.what());
    }
}

AdresarHry::AdresarHry(const std::string &kde, bool nechat_ho) : nechat(nechat_ho) {
    // What managers killed before they could clean up left here goes first,
    // once: their directories say whose they were (opustene.h).
    static std::once_flag uklizeno;
    std::call_once(uklizeno, [&] { spoustec::uklid_opustene(kde, "gomoku-match"); });
    int chyba = 0;
    std::string vzor;
    if (nechat) {
        // Kept for the user to look at: a name no later sweep takes.
        vzor = nova_slozka(kde, "gomoku-match-kept-");
        if (vzor.empty()) chyba = errno;
    } else {
        vzor = spoustec::novy_adresar(kde, "gomoku-match", chyba);
    }
    if (vzor.empty())
        throw ChybaSpravce("cannot make a working directory in " + kde + ": " +
                           std::strerror(chyba));
    cesta = cesta_utf8(vzor);
    koren = cesta.parent_path();
}

AdresarHry::~AdresarHry() {
    if (!nechat) spoustec::odstran_strom(text_cesty(cesta));
}

OdehranaHra odehraj_partii(const Partie &partie, const Nastaveni &nastaveni,
                           const MistoRozvrhu &misto, PozorovatelPartie *pozorovatel) {
    std::optional<AdresarHry> adresar;
    if (partie.adresar || pozorovatel) adresar.emplace(partie.pracovni, nastaveni.nechat);
    // Declared before the players, it outlives them: a brain's END goes
    // into it too.
    std::unique_ptr<Denik> denik;
    std::unique_ptr<Hrac> hraci[2];
    for (int i = 0; i < 2; ++i)
        hraci[i] = adresar ? partie.novy_hrac(i, adresar->cesta / partie.slozky[i], adresar->koren)
                           : partie.novy_hrac(i, {}, {});
    Hrac *ukazatele[2] = {hraci[0].get(), hraci[1].get()};
    if (partie.denik && !partie.ulozit.empty()) {
        denik =
            std::make_unique<Denik>(cesta_utf8(partie.ulozit) / jmeno_zaznamu(partie.cislo, ".log"),
                                    hlavicka(partie, ukazatele));
        for (int i = 0; i < 2; ++i)
            if (!hraci[i]->je_clovek()) hraci[i]->zapisuj(denik.get(), partie.znacky[i]);
    }
    if (pozorovatel) pozorovatel->zacina(*adresar, ukazatele);
    OdehranaHra o{misto, {}};
    o.mozky = partie.mozky;
    ZaznamTahu zaznam(o, nastaveni.ladeni, pozorovatel);
    o.hra = hraj(ukazatele, partie.pravidlo, partie.zahajeni, nastaveni, &zaznam);
    if (o.hra.prohozeno) std::swap(o.partie.krizky, o.partie.kolecka);
    o.zpravy.insert(o.zpravy.begin(), o.hra.zpravy_vymeny.begin(), o.hra.zpravy_vymeny.end());
    // A brain's end is part of its game, unless it is kept for the next.
    for (int i = 0; i < 2; ++i) {
        if (partie.vrat_hrace && hraci[i]) {
            hraci[i]->zapisuj(nullptr, "");
            partie.vrat_hrace(i, hraci[i]);
        }
        hraci[i].reset();
    }
    if (denik) {
        denik->zapis("-", '#', "the game: " + o.hra.duvod);
        denik.reset();
    }
    if (pozorovatel) pozorovatel->dohrana(o);
    if (!partie.ulozit.empty() && partie.ulozit_hned) uloz_partii(partie, o);
    return o;
}

} // namespace zapas
