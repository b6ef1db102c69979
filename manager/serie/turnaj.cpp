/*
 * Turns a place number in the schedule into a game by arithmetic, reads which share of it to play,
 * and adds finished games up into the totals behind the tables and ratings. Results are counted in
 * one place, Prubezne::pridej; the functions that take a list of games feed it game by game
 * through secti, so both ways give the same figures. The ratings come last: hodnoceni reads the
 * totals, and elo_enginu then picks an engine's figure out of its result.
 */
#include "serie/turnaj.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace zapas {

// The order of the pairs built here is the order within a round. Fewer than two engines leave no
// pairing, so size() is 0 and no place may be asked for.
Rozvrh::Rozvrh(DruhTurnaje druh, int enginu, int her_na_dvojici) : her_na_dvojici_(her_na_dvojici) {
    for (int i = 0; i < enginu; ++i)
        for (int j = i + 1; j < enginu; ++j)
            if (druh == DruhTurnaje::KAZDY_S_KAZDYM || i == 0) dvojice_.emplace_back(i, j);
}

// With three engines all playing each other and 3 games a pairing, place 3 is in round 0: v_kole
// 3, d 1, so engine 2 has crosses against 0, in pair 1. Place 7 is in round 1, which has one game
// a pairing: v_kole 1, d 1, so 0 has crosses against 2, in pair 4.
MistoRozvrhu Rozvrh::operator[](int poradi) const {
    // Round k plays opening k: two games of every pairing in turn, or one
    // in the last round of an odd number of games a pairing.
    const int dvojic = static_cast<int>(dvojice_.size());
    const int k = poradi / (2 * dvojic);
    const int her_v_kole = std::min(2, her_na_dvojici_ - 2 * k);
    const int v_kole = poradi - 2 * k * dvojic;
    const int d = v_kole / her_v_kole;
    const bool prvni_krizky = v_kole % her_v_kole == 0;
    const auto [i, j] = dvojice_[static_cast<size_t>(d)];
    // Both games of a pairing in one round get the same pair number, by which v_dilu keeps them in
    // one share and pridej matches them.
    return {poradi, prvni_krizky ? i : j, prvni_krizky ? j : i, k, k * dvojic + d};
}

std::vector<MistoRozvrhu> rozpis(DruhTurnaje druh, int enginu, int her_na_dvojici) {
    const Rozvrh rozvrh(druh, enginu, her_na_dvojici);
    std::vector<MistoRozvrhu> partie;
    for (int p = 0; p < rozvrh.size(); ++p) partie.push_back(rozvrh[p]);
    return partie;
}

Dil precti_dil(const std::string &text) {
    Dil dil;
    const char *konec = text.data() + text.size();
    const auto [za_k, chyba_k] = std::from_chars(text.data(), konec, dil.k);
    bool dobre = chyba_k == std::errc() && za_k != konec && *za_k == '/';
    if (dobre) {
        const auto [za_n, chyba_n] = std::from_chars(za_k + 1, konec, dil.n);
        dobre = chyba_n == std::errc() && za_n == konec;
    }
    // The minus is refused here because from_chars accepts it. A negative N passes this check and
    // fails the range check below.
    if (!dobre || text[0] == '+' || text[0] == '-')
        throw std::runtime_error("--shard " + text + ": must be K/N, such as 2/3");
    if (dil.n < 1 || dil.k < 1 || dil.k > dil.n)
        throw std::runtime_error("--shard " + text + ": K must be from 1 to N");
    return dil;
}

std::string text_dilu(Dil dil) { return std::to_string(dil.k) + "/" + std::to_string(dil.n); }

std::string znacka(int engine) {
    std::string text;
    // There is no zero digit, hence the n - 1 in each step: engine 25 gives Z and stops, engine 26
    // (n = 27) gives A, then n = 1 gives another A.
    for (int n = engine + 1; n > 0; n = (n - 1) / 26)
        text.insert(text.begin(), static_cast<char>('A' + (n - 1) % 26));
    return text;
}

namespace {

void zapocitej(Statistika &s, const Hra &hra, char strana) {
    ++s.her;
    if (hra.vitez == 0) {
        ++s.remiz;
    } else if (hra.vitez == strana) {
        ++s.vyher;
    } else {
        ++s.proher;
        // The reason for a loss is counted for the loser only; the winner's call never gets here.
        s.prekroceni_casu += hra.prohra == Odpoved::CAS;
        s.neplatnych += hra.prohra == Odpoved::NEPLATNY;
        s.padu += hra.prohra == Odpoved::PAD;
    }
    // Starting past the opening keeps its stones out of the move count and the thinking times.
    for (size_t i = static_cast<size_t>(hra.zahajeni); i < hra.tahy.size(); ++i) {
        if (hra.tahy[i].strana != strana) continue;
        ++s.tahu;
        ++s.casy[hra.tahy[i].ms];
    }
}

} // namespace

double median_casu(const std::map<long, long> &casy) {
    long n = 0;
    for (const auto &[ms, pocet] : casy) n += pocet;
    if (n == 0) return 0;
    // The times at (sorted) places n/2 - 1 and n/2, from 0; an odd count
    // takes the one at n/2 alone.
    long pred = 0;
    double dolni = 0;
    for (const auto &[ms, pocet] : casy) {
        // An entry covers places pred to pred + pocet - 1. For 5 ms twice and 9 ms twice, n is 4:
        // place 1 falls in the first entry, place 2 in the second, and the median is 7.
        if (n % 2 == 0 && pred <= n / 2 - 1 && n / 2 - 1 < pred + pocet)
            dolni = static_cast<double>(ms);
        if (pred <= n / 2 && n / 2 < pred + pocet)
            return n % 2 ? static_cast<double>(ms) : (dolni + static_cast<double>(ms)) / 2.0;
        pred += pocet;
    }
    return 0;
}

Prubezne::Prubezne(const std::vector<std::string> &jmena)
    : statistiky_(jmena.size()), krizova_(jmena.size(), std::vector<Skore>(jmena.size())),
      dvojice_par_(jmena.size(), std::vector<Dvojice>(jmena.size(), Dvojice{})) {
    for (size_t i = 0; i < jmena.size(); ++i)
        statistiky_[i].jmeno = znacka(static_cast<int>(i)) + ": " + jmena[i];
}

void Prubezne::pridej(const OdehranaHra &o) {
    // Whether the engines are in the series, before anything is counted.
    Skore &x = krizova_.at(o.partie.krizky).at(o.partie.kolecka);
    // Once both lookups have passed, the indices are known to be in range, and the unchecked ones
    // below rely on that.
    Skore &y = krizova_.at(o.partie.kolecka).at(o.partie.krizky);
    ++her_;
    zapocitej(statistiky_[o.partie.krizky], o.hra, 'x');
    zapocitej(statistiky_[o.partie.kolecka], o.hra, 'o');
    if (o.hra.vitez == 'x') ++x.vyhry, ++y.prohry;
    if (o.hra.vitez == 'o') ++x.prohry, ++y.vyhry;
    if (o.hra.vitez == 0) ++x.remizy, ++y.remizy;

    // The pair's lower engine and its side in this game.
    const int a = std::min(o.partie.krizky, o.partie.kolecka);
    const int b = std::max(o.partie.krizky, o.partie.kolecka);
    const char strana = o.partie.krizky == a ? 'x' : 'o';
    const int pulbody = o.hra.vitez == strana ? 2 : o.hra.vitez == 0 ? 1 : 0;
    if (a == 0 && b == 1)
        (pulbody == 2 ? skore_.vyhry : pulbody == 1 ? skore_.remizy : skore_.prohry)++;
    // The first game of a pair is stored and waits; for the second, emplace changes nothing and
    // par points to the first. Each game must be added once only, as a repeat would be taken for
    // its partner.
    const auto [par, prvni] = pary_.emplace(o.partie.par_her, Par{a, b, pulbody});
    if (prvni) return;
    // Half-points of both games, 0 to 4: a win and a draw give 3, that is 3/2 points. The sum is
    // taken before erase, which invalidates par.
    const auto oba = static_cast<size_t>(par->second.pulbody + pulbody);
    pary_.erase(par);
    ++dvojice_par_[a][b].at(oba);
    if (a == 0 && b == 1) ++dvojice_.at(oba);
}

std::vector<Stretnuti> Prubezne::stretnuti() const {
    const int n = static_cast<int>(krizova_.size());
    std::vector<Stretnuti> vsechna;
    // Where each pairing stands in the result, -1 if it has not played. A game waiting in pary_ is
    // already in krizova_, so its pairing has a place here.
    std::vector<std::vector<int>> misto(krizova_.size(), std::vector<int>(krizova_.size(), -1));
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            if (krizova_[a][b].her() > 0) {
                misto[a][b] = static_cast<int>(vsechna.size());
                vsechna.push_back({a, b, dvojice_par_[a][b], {}});
            }
    for (const auto &[cislo, par] : pary_) {
        Skore &s = vsechna.at(static_cast<size_t>(misto[par.a][par.b])).jednotlive;
        (par.pulbody == 2 ? s.vyhry : par.pulbody == 1 ? s.remizy : s.prohry)++;
    }
    return vsechna;
}

namespace {

Prubezne secti(const std::vector<std::string> &jmena, const std::vector<OdehranaHra> &hry) {
    Prubezne prubezne(jmena);
    for (const OdehranaHra &o : hry) prubezne.pridej(o);
    return prubezne;
}

} // namespace

std::vector<Statistika> statistiky(const std::vector<std::string> &jmena,
                                   const std::vector<OdehranaHra> &hry) {
    return secti(jmena, hry).statistiky();
}

std::vector<std::vector<Skore>> krizova(int enginu, const std::vector<OdehranaHra> &hry) {
    return secti(std::vector<std::string>(static_cast<size_t>(enginu)), hry).krizova();
}

Dvojice dvojice(const std::vector<OdehranaHra> &hry) {
    int enginu = 2;
    // The size comes from the highest engine index, so pridej finds every engine; only games
    // between engines 0 and 1 reach the returned counts.
    for (const OdehranaHra &o : hry)
        enginu = std::max({enginu, o.partie.krizky + 1, o.partie.kolecka + 1});
    return secti(std::vector<std::string>(static_cast<size_t>(enginu)), hry).dvojice();
}

Hodnoceni hodnoceni(DruhTurnaje druh, int her_na_dvojici, const Prubezne &soucty) {
    Hodnoceni h;
    const int n = static_cast<int>(soucty.statistiky().size());
    if (n > 2) {
        h.spolecne = true;
        h.prvni_nula = druh == DruhTurnaje::GAUNTLET;
        const std::vector<Stretnuti> stretnuti = soucty.stretnuti();
        h.enginu = spolecne_hodnoceni(n, stretnuti, h.prvni_nula);
        h.skupiny = skupiny_pole(n, stretnuti);
        return h;
    }
    if (n < 2) return h;
    h.dvojice = odhad_dvojic(soucty.dvojice());
    // With an odd number of games a pairing, the last one has no partner and the pairs would leave
    // it out, so the rating then comes from single games.
    h.z_dvojic = her_na_dvojici % 2 == 0 && h.dvojice.par > 0;
    h.elo = h.z_dvojic ? h.dvojice.elo : odhad_elo(soucty.statistiky()[0].skore());
    return h;
}

OdhadElo elo_enginu(const Hodnoceni &hodnoceni, size_t i, const Skore &skore) {
    if (hodnoceni.spolecne) return hodnoceni.enginu.at(i);
    // Seen from the other side the bounds change places as well as sign: 30 within 10 to 50
    // becomes -30 within -50 to -10.
    if (hodnoceni.z_dvojic)
        return i == 0 ? hodnoceni.elo
                      : OdhadElo{-hodnoceni.elo.elo, -hodnoceni.elo.horni, -hodnoceni.elo.dolni};
    return odhad_elo(skore);
}

} // namespace zapas
