/*
 * Adds finished games into each engine's sums, a crosstable and counts of game pairs. pridej takes
 * one game at a time: it updates both engines, then either parks the game in pary_ under its pair
 * number or joins it with the one already parked there. stretnuti puts the complete pairs and the
 * parked games together by pairing. The free functions at the end run a whole list through a
 * temporary Prubezne, so they count by the same rules.
 */
#include "vysledky/prubezne.h"

#include "serie/partie.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace zapas {

namespace {

void zapocitej(Statistika &s, const Hra &hra, char strana) {
    ++s.her;
    if (hra.vitez == 0) {
        ++s.remiz;
    } else if (hra.vitez == strana) {
        ++s.vyher;
    } else {
        // The reason is looked at only in a lost game, so it is charged to the loser alone.
        ++s.proher;
        s.prekroceni_casu += hra.prohra == Odpoved::CAS;
        s.neplatnych += hra.prohra == Odpoved::NEPLATNY;
        s.padu += hra.prohra == Odpoved::PAD;
    }
    // Moves before index hra.zahajeni count neither in tahu nor in the times.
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
    // With 10 ms twice, 20 ms once and 40 ms once, n is 4: place 1 falls in the tens, place 2 is
    // the 20, and the median is 15. Both places may fall in one entry, so dolni is set before the
    // return is tried.
    double dolni = 0;
    for (const auto &[ms, pocet] : casy) {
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
    // emplace stores the game only if its pair number is not there yet; otherwise par is the first
    // game's entry. Both games of a number must be between the same two engines, as the second
    // one's a and b choose the table.
    const auto [par, prvni] = pary_.emplace(o.partie.par_her, Par{a, b, pulbody});
    if (prvni) return;
    // A win (2) and a draw (1) give index 3, the place for 3/2 points. The sum is read before
    // erase, which makes par invalid.
    const auto oba = static_cast<size_t>(par->second.pulbody + pulbody);
    pary_.erase(par);
    ++dvojice_par_[a][b].at(oba);
    if (a == 0 && b == 1) ++dvojice_.at(oba);
}

std::vector<Stretnuti> Prubezne::stretnuti() const {
    const int n = static_cast<int>(krizova_.size());
    std::vector<Stretnuti> vsechna;
    std::vector<std::vector<int>> misto(krizova_.size(), std::vector<int>(krizova_.size(), -1));
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            if (krizova_[a][b].her() > 0) {
                misto[a][b] = static_cast<int>(vsechna.size());
                vsechna.push_back({a, b, dvojice_par_[a][b], {}});
            }
    // A parked game is in the crosstable too, so its pairing already has a place in vsechna.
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
    // The table has to reach the highest index played, or pridej would throw; the result still
    // covers engines 0 and 1 only.
    for (const OdehranaHra &o : hry)
        enginu = std::max({enginu, o.partie.krizky + 1, o.partie.kolecka + 1});
    return secti(std::vector<std::string>(static_cast<size_t>(enginu)), hry).dvojice();
}

} // namespace zapas
