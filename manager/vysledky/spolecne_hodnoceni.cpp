#include "vysledky/spolecne_hodnoceni.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zapas {

namespace {

using Matice = std::vector<std::vector<double>>;

// The inverse of a symmetric positive definite matrix (Gauss-Jordan with
// partial pivoting; the matrices are as small as the field of engines).
Matice inverze(Matice a) {
    const size_t n = a.size();
    Matice b(n, std::vector<double>(n, 0));
    for (size_t i = 0; i < n; ++i) b[i][i] = 1;
    for (size_t k = 0; k < n; ++k) {
        size_t nejvetsi = k;
        for (size_t i = k + 1; i < n; ++i)
            if (std::abs(a[i][k]) > std::abs(a[nejvetsi][k])) nejvetsi = i;
        std::swap(a[k], a[nejvetsi]), std::swap(b[k], b[nejvetsi]);
        const double d = a[k][k];
        for (size_t j = 0; j < n; ++j) a[k][j] /= d, b[k][j] /= d;
        for (size_t i = 0; i < n; ++i) {
            if (i == k || a[i][k] == 0) continue;
            const double f = a[i][k];
            for (size_t j = 0; j < n; ++j) a[i][j] -= f * a[k][j], b[i][j] -= f * b[k][j];
        }
    }
    return b;
}

Matice soucin(const Matice &a, const Matice &b) {
    const size_t n = a.size();
    Matice c(n, std::vector<double>(n, 0));
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < n; ++k)
            for (size_t j = 0; j < n; ++j) c[i][j] += a[i][k] * b[k][j];
    return c;
}

// The inverse of a Laplacian (a matrix of pairwise weights whose rows sum to
// 0) restricted to the ratings that are free: with the first held at 0, the
// rest's own block inverted; with the average held at 0, the pseudo-inverse
// (L + 1 1' / n)^-1 - 1 1' / n.
Matice inverze_laplace(const Matice &l, bool prvni_nula) {
    const size_t n = l.size();
    if (prvni_nula) {
        Matice zbytek(n - 1, std::vector<double>(n - 1));
        for (size_t i = 1; i < n; ++i)
            for (size_t j = 1; j < n; ++j) zbytek[i - 1][j - 1] = l[i][j];
        const Matice z = n > 1 ? inverze(zbytek) : Matice{};
        Matice vysledek(n, std::vector<double>(n, 0));
        for (size_t i = 1; i < n; ++i)
            for (size_t j = 1; j < n; ++j) vysledek[i][j] = z[i - 1][j - 1];
        return vysledek;
    }
    Matice a = l;
    for (auto &radek : a)
        for (double &x : radek) x += 1.0 / static_cast<double>(n);
    Matice b = inverze(a);
    for (auto &radek : b)
        for (double &x : radek) x -= 1.0 / static_cast<double>(n);
    return b;
}

} // namespace

namespace {

// Points and games of i against j over every pairing.
struct Soucty {
    Matice body, her;
};

Soucty secti(size_t n, const std::vector<Stretnuti> &stretnuti) {
    Soucty s{Matice(n, std::vector<double>(n, 0)), Matice(n, std::vector<double>(n, 0))};
    for (const Stretnuti &st : stretnuti) {
        const auto a = static_cast<size_t>(st.a), b = static_cast<size_t>(st.b);
        double pa = st.jednotlive.body(), g = st.jednotlive.her();
        for (size_t k = 0; k < st.dvojice.size(); ++k)
            pa += st.dvojice[k] * static_cast<double>(k) / 2, g += 2 * st.dvojice[k];
        if (g == 0 || a == b) continue;
        s.body[a][b] += pa, s.body[b][a] += g - pa;
        s.her[a][b] += g, s.her[b][a] += g;
    }
    return s;
}

using Dosah = std::vector<std::vector<char>>;

// Who scored against whom, directly or through others; and who played.
Dosah dosah_souctu(const Soucty &s, std::vector<char> &hral) {
    const size_t n = s.body.size();
    Dosah dosah(n, std::vector<char>(n, 0));
    hral.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        dosah[i][i] = 1;
        for (size_t j = 0; j < n; ++j) {
            if (s.body[i][j] > 0) dosah[i][j] = 1;
            if (s.her[i][j] > 0) hral[i] = 1;
        }
    }
    for (size_t k = 0; k < n; ++k)
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j)
                if (dosah[i][k] && dosah[k][j]) dosah[i][j] = 1;
    return dosah;
}

// The components of engines that played, each named by its earliest engine
// (zastupce[i]: i's; n for one without a game); their names in order.
std::vector<size_t> komponenty(const Dosah &dosah, const std::vector<char> &hral,
                               std::vector<size_t> &zastupce) {
    const size_t n = dosah.size();
    std::vector<size_t> zastupci;
    zastupce.assign(n, n);
    for (size_t i = 0; i < n; ++i) {
        if (!hral[i] || zastupce[i] < n) continue;
        zastupci.push_back(i);
        for (size_t j = i; j < n; ++j)
            if (dosah[i][j] && dosah[j][i]) zastupce[j] = i;
    }
    return zastupci;
}

// Whether no component still unnumbered but x reaches component x.
bool nikdo_nad(const Dosah &dosah, const std::vector<size_t> &zastupci,
               const std::vector<int> &cislo, size_t x) {
    for (size_t y = 0; y < zastupci.size(); ++y)
        if (y != x && !cislo[y] && dosah[zastupci[y]][zastupci[x]]) return false;
    return true;
}

// The components numbered from the top: next the earliest that no component
// still unnumbered reaches.
std::vector<int> cisla_komponent(const Dosah &dosah, const std::vector<size_t> &zastupci) {
    const size_t m = zastupci.size();
    std::vector<int> cislo(m, 0);
    for (int dalsi = 1; dalsi <= static_cast<int>(m); ++dalsi)
        for (size_t x = 0; x < m; ++x)
            if (!cislo[x] && nikdo_nad(dosah, zastupci, cislo, x)) {
                cislo[x] = dalsi;
                break;
            }
    return cislo;
}

// nad[g][h]: groups g + 1 and h + 1 met, and g + 1 took every point.
void nad_skupinami(const Soucty &s, Skupiny &skupiny) {
    const size_t n = s.body.size();
    skupiny.nad.assign(static_cast<size_t>(skupiny.pocet),
                       std::vector<char>(static_cast<size_t>(skupiny.pocet), 0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            const int g = skupiny.skupina[i], h = skupiny.skupina[j];
            if (g && h && g != h && s.her[i][j] > 0 && s.body[j][i] == 0)
                skupiny.nad[static_cast<size_t>(g - 1)][static_cast<size_t>(h - 1)] = 1;
        }
}

Skupiny skupiny_ze_souctu(const Soucty &s) {
    const size_t n = s.body.size();
    std::vector<char> hral;
    const Dosah dosah = dosah_souctu(s, hral);
    std::vector<size_t> zastupce;
    const std::vector<size_t> zastupci = komponenty(dosah, hral, zastupce);
    const std::vector<int> cislo = cisla_komponent(dosah, zastupci);
    Skupiny vysledek;
    vysledek.pocet = static_cast<int>(zastupci.size());
    vysledek.skupina.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t x = 0; x < zastupci.size(); ++x)
            if (zastupce[i] < n && zastupci[x] == zastupce[i]) vysledek.skupina[i] = cislo[x];
    nad_skupinami(s, vysledek);
    return vysledek;
}

// One group's ratings: the engines clenove (ascending) among themselves,
// anchored at the first of them or at their average. Newton's method on the
// group's log-likelihood, which is concave: the gradient is c (points -
// expected points), the information the Laplacian of c^2 games e (1 - e)
// for each opponent.
class HodnoceniSkupiny {
  public:
    HodnoceniSkupiny(const std::vector<size_t> &clenove, const Soucty &soucty, bool prvni_nula)
        : clenove_(clenove), soucty_(soucty), prvni_nula_(prvni_nula), elo_(clenove.size(), 0) {}

    // Steps until the gradient vanishes, at most 200.
    void najdi() {
        for (int krok = 0; krok < 200; ++krok) {
            double nejvic = 0;
            const std::vector<double> g = gradient(nejvic);
            if (nejvic < 1e-12) break;
            udelej_krok(g);
        }
    }

    // The ratings with their intervals into vysledek, from the sandwich
    // estimate H^-1 J H^-1 of the spread seen in stretnuti.
    void zapis(const std::vector<Stretnuti> &stretnuti, std::vector<OdhadElo> &vysledek) const {
        const Matice hi = inverze_laplace(informace(), prvni_nula_);
        const Matice kovariance = soucin(soucin(hi, rozptyl(stretnuti)), hi);
        for (size_t i = 0; i < clenove_.size(); ++i) {
            const double sirka = Z95 * std::sqrt(std::max(kovariance[i][i], 0.0));
            const double x = elo_[i] + 0.0;
            vysledek[clenove_[i]] = {x, x - sirka, x + sirka};
        }
    }

  private:
    static constexpr double C = 0.005756462732485115; // ln 10 / 400

    double ocekavane(size_t i, size_t j) const { return skore_z_elo(elo_[i] - elo_[j]); }
    double her(size_t i, size_t j) const { return soucty_.her[clenove_[i]][clenove_[j]]; }
    double body(size_t i, size_t j) const { return soucty_.body[clenove_[i]][clenove_[j]]; }

    Matice informace() const {
        const size_t m = clenove_.size();
        Matice h(m, std::vector<double>(m, 0));
        for (size_t i = 0; i < m; ++i)
            for (size_t j = 0; j < m; ++j) {
                if (i == j) continue;
                const double e = ocekavane(i, j);
                const double w = C * C * her(i, j) * e * (1 - e);
                h[i][j] -= w, h[i][i] += w;
            }
        return h;
    }

    std::vector<double> gradient(double &nejvic) const {
        const size_t m = clenove_.size();
        std::vector<double> g(m, 0);
        for (size_t i = 0; i < m; ++i) {
            for (size_t j = 0; j < m; ++j)
                if (i != j) g[i] += C * (body(i, j) - her(i, j) * ocekavane(i, j));
            nejvic = std::max(nejvic, std::abs(g[i]));
        }
        return g;
    }

    // A Newton step; a full one may overshoot far from the answer: at most 400 Elo.
    void udelej_krok(const std::vector<double> &g) {
        const size_t m = clenove_.size();
        const Matice hi = inverze_laplace(informace(), prvni_nula_);
        std::vector<double> d(m, 0);
        double nejdal = 0;
        for (size_t i = 0; i < m; ++i) {
            for (size_t j = 0; j < m; ++j) d[i] += hi[i][j] * g[j];
            nejdal = std::max(nejdal, std::abs(d[i]));
        }
        const double zkraceni = nejdal > 400 ? 400 / nejdal : 1;
        for (size_t i = 0; i < m; ++i) elo_[i] += zkraceni * d[i];
    }

    // c^2 times the squared deviation from the expectation of one pairing's
    // results: its pairs and its lone games.
    static double odchylky(const Stretnuti &s, double e) {
        double w = s.jednotlive.vyhry * (1 - e) * (1 - e) +
                   s.jednotlive.remizy * (0.5 - e) * (0.5 - e) + s.jednotlive.prohry * e * e;
        for (size_t k = 0; k < s.dvojice.size(); ++k) {
            const double odchylka = static_cast<double>(k) / 2 - 2 * e;
            w += s.dvojice[k] * odchylka * odchylka;
        }
        return w * C * C;
    }

    // The spread seen, as a Laplacian over the group's pairings.
    Matice rozptyl(const std::vector<Stretnuti> &stretnuti) const {
        const size_t m = clenove_.size();
        Matice j_(m, std::vector<double>(m, 0));
        std::vector<size_t> misto(soucty_.body.size(), m);
        for (size_t i = 0; i < m; ++i) misto[clenove_[i]] = i;
        for (const Stretnuti &s : stretnuti) {
            const size_t a = misto.at(static_cast<size_t>(s.a));
            const size_t b = misto.at(static_cast<size_t>(s.b));
            if (a == m || b == m || a == b) continue;
            const double w = odchylky(s, ocekavane(a, b));
            j_[a][b] -= w, j_[b][a] -= w, j_[a][a] += w, j_[b][b] += w;
        }
        return j_;
    }

    const std::vector<size_t> &clenove_;
    const Soucty &soucty_;
    bool prvni_nula_;
    std::vector<double> elo_;
};

void ohodnot_skupinu(const std::vector<size_t> &clenove, const Soucty &soucty,
                     const std::vector<Stretnuti> &stretnuti, bool prvni_nula,
                     std::vector<OdhadElo> &vysledek) {
    HodnoceniSkupiny skupina(clenove, soucty, prvni_nula);
    skupina.najdi();
    skupina.zapis(stretnuti, vysledek);
}

} // namespace

Skupiny skupiny_pole(int enginu, const std::vector<Stretnuti> &stretnuti) {
    return skupiny_ze_souctu(secti(static_cast<size_t>(enginu), stretnuti));
}

std::vector<OdhadElo> spolecne_hodnoceni(int enginu, const std::vector<Stretnuti> &stretnuti,
                                         bool prvni_nula) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto n = static_cast<size_t>(enginu);
    std::vector<OdhadElo> vysledek(n, {nan, nan, nan});
    const Soucty soucty = secti(n, stretnuti);
    const Skupiny skupiny = skupiny_ze_souctu(soucty);
    for (int g = 1; g <= skupiny.pocet; ++g) {
        std::vector<size_t> clenove;
        for (size_t i = 0; i < n; ++i)
            if (skupiny.skupina[i] == g) clenove.push_back(i);
        ohodnot_skupinu(clenove, soucty, stretnuti, prvni_nula && clenove[0] == 0, vysledek);
    }
    return vysledek;
}

} // namespace zapas
