#include "vysledky/hodnoceni.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace zapas {

namespace {

constexpr double NEKONECNO = std::numeric_limits<double>::infinity();
constexpr double Z95 = 1.959963984540054; // the normal quantile of 97.5 %

// The distribution p_i / (1 + l v_i), l the root of sum p_i v_i / (1 + l v_i)
// = 0: then it sums to 1 and its v has the mean 0. The sum falls as l grows,
// and every denominator must stay positive, which bounds l; so bisection
// finds the root.
std::vector<double> podle_koene(const std::vector<double> &p, const std::vector<double> &v) {
    double dolni = -NEKONECNO, horni = NEKONECNO;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] > 0) dolni = std::max(dolni, -1 / v[i]);
        if (v[i] < 0) horni = std::min(horni, -1 / v[i]);
    }
    const auto soucet = [&](double l) {
        double f = 0;
        for (size_t i = 0; i < v.size(); ++i) f += p[i] * v[i] / (1 + l * v[i]);
        return f;
    };
    // With v of one sign only, one bound is infinite: a finite one far
    // enough out brackets the root.
    if (std::isinf(dolni)) dolni = -1e9;
    if (std::isinf(horni)) horni = 1e9;
    for (int k = 0; k < 200; ++k) {
        const double l = (dolni + horni) / 2;
        (soucet(l) > 0 ? dolni : horni) = l;
    }
    const double l = (dolni + horni) / 2;
    std::vector<double> q(v.size());
    for (size_t i = 0; i < v.size(); ++i) q[i] = p[i] / (1 + l * v[i]);
    return q;
}

// The distribution nearest to the seen one p (largest likelihood) whose mean
// is s: the one whose x - s has the mean 0.
std::vector<double> nejblizsi(const std::vector<double> &x, const std::vector<double> &p,
                              double s) {
    std::vector<double> v(x.size());
    for (size_t i = 0; i < x.size(); ++i) v[i] = x[i] - s;
    return podle_koene(p, v);
}

// The nearest whose t-value (mu - 1/2) / sigma is t. Where the likelihood's
// gradient meets the constraint's, q_i = p_i / (1 + l v_i) with v_i = x_i -
// 1/2 - t sigma (1 + ((x_i - mu) / sigma)^2) / 2, mu and sigma those of q
// itself; so v is taken from the last q until q stops moving. The mean of v
// under q is then mu - 1/2 - t sigma, 0 as asked.
std::vector<double> nejblizsi_t(const std::vector<double> &x, const std::vector<double> &p,
                                double t) {
    // From the uniform distribution: from p itself, a p nearly all on one
    // value, the first step's sigma is too small to reach any root.
    std::vector<double> q(x.size(), 1.0 / static_cast<double>(x.size())), v(x.size());
    for (int k = 0; k < 1000; ++k) {
        double mu = 0, m2 = 0;
        for (size_t i = 0; i < x.size(); ++i) mu += q[i] * x[i], m2 += q[i] * x[i] * x[i];
        const double sigma = std::sqrt(std::max(m2 - mu * mu, 1e-300));
        for (size_t i = 0; i < x.size(); ++i) {
            const double z = (x[i] - mu) / sigma;
            v[i] = x[i] - 0.5 - t * sigma * (1 + z * z) / 2;
        }
        const std::vector<double> dalsi = podle_koene(p, v);
        double posun = 0;
        for (size_t i = 0; i < x.size(); ++i) posun = std::max(posun, std::abs(dalsi[i] - q[i]));
        q = dalsi;
        if (posun < 1e-14) break;
    }
    return q;
}

// Counts of 0 made 0.001, and their shares.
std::vector<double> podily(const std::vector<double> &pocty, std::vector<double> &n) {
    n.resize(pocty.size());
    double celkem = 0;
    for (size_t i = 0; i < pocty.size(); ++i) celkem += n[i] = std::max(pocty[i], 1e-3);
    std::vector<double> p(n.size());
    for (size_t i = 0; i < n.size(); ++i) p[i] = n[i] / celkem;
    return p;
}

double pomer(const std::vector<double> &n, const std::vector<double> &p0,
             const std::vector<double> &p1) {
    double llr = 0;
    for (size_t i = 0; i < n.size(); ++i) llr += n[i] * std::log(p1[i] / p0[i]);
    return llr;
}

constexpr double HODNOTY_DVOJIC[] = {0, 0.25, 0.5, 0.75, 1};

} // namespace

double elo_ze_skore(double skore) {
    if (skore <= 0) return -NEKONECNO;
    if (skore >= 1) return NEKONECNO;
    return -400 * std::log10(1 / skore - 1) + 0.0; // + 0.0: an even score is +0, not -0
}

double skore_z_elo(double elo) { return 1 / (1 + std::pow(10.0, -elo / 400)); }

OdhadElo odhad_elo(const Skore &skore) {
    const int n = skore.her();
    if (n == 0) return {};
    const double s = skore.body() / n;
    const double rozptyl = (skore.vyhry * (1 - s) * (1 - s) + skore.remizy * (0.5 - s) * (0.5 - s) +
                            skore.prohry * s * s) /
                           n;
    const double odchylka = Z95 * std::sqrt(rozptyl / n);
    return {elo_ze_skore(s), elo_ze_skore(s - odchylka), elo_ze_skore(s + odchylka)};
}

double prevaha(const Skore &skore) {
    const int rozhodnuto = skore.vyhry + skore.prohry;
    if (rozhodnuto == 0) return 0.5;
    return 0.5 * (1 + std::erf((skore.vyhry - skore.prohry) / std::sqrt(2.0 * rozhodnuto)));
}

double llr(const std::vector<double> &hodnoty, const std::vector<double> &pocty, double elo0,
           double elo1) {
    std::vector<double> n;
    const std::vector<double> p = podily(pocty, n);
    return pomer(n, nejblizsi(hodnoty, p, skore_z_elo(elo0)),
                 nejblizsi(hodnoty, p, skore_z_elo(elo1)));
}

double llr_t(const std::vector<double> &hodnoty, const std::vector<double> &pocty, double t0,
             double t1) {
    std::vector<double> n;
    const std::vector<double> p = podily(pocty, n);
    return pomer(n, nejblizsi_t(hodnoty, p, t0), nejblizsi_t(hodnoty, p, t1));
}

OdhadDvojic odhad_dvojic(const Dvojice &dvojice) {
    OdhadDvojic odhad;
    double soucet = 0, ctverce = 0;
    for (size_t i = 0; i < dvojice.size(); ++i) {
        odhad.par += dvojice[i];
        soucet += dvojice[i] * HODNOTY_DVOJIC[i];
        ctverce += dvojice[i] * HODNOTY_DVOJIC[i] * HODNOTY_DVOJIC[i];
    }
    if (odhad.par == 0) return odhad;
    const double n = odhad.par, s = soucet / n;
    odhad.skore = s;
    odhad.rozptyl = std::max(ctverce / n - s * s, 0.0);
    const double odchylka = Z95 * std::sqrt(odhad.rozptyl / n);
    odhad.elo = {elo_ze_skore(s), elo_ze_skore(s - odchylka), elo_ze_skore(s + odchylka)};
    if (odhad.rozptyl > 0) {
        const double nelo = NELO_NA_T * (s - 0.5) / std::sqrt(2 * odhad.rozptyl) + 0.0;
        const double sirka = Z95 * NELO_NA_T / std::sqrt(2 * n);
        odhad.nelo = {nelo, nelo - sirka, nelo + sirka};
    } else if (s != 0.5) {
        // Every pair alike but even: no spread to measure the lead by.
        const double nekonecno = s > 0.5 ? NEKONECNO : -NEKONECNO;
        odhad.nelo = {nekonecno, nekonecno, nekonecno};
    }
    return odhad;
}

VerdiktSprt sprt(const Sprt &test, const Dvojice &dvojice) {
    VerdiktSprt verdikt;
    verdikt.dolni = std::log(test.beta / (1 - test.alfa));
    verdikt.horni = std::log((1 - test.beta) / test.alfa);
    int par = 0;
    for (const int n : dvojice) par += n;
    if (par == 0) return verdikt;
    const std::vector<double> hodnoty(std::begin(HODNOTY_DVOJIC), std::end(HODNOTY_DVOJIC));
    const std::vector<double> pocty(dvojice.begin(), dvojice.end());
    // A pair's sigma is a game's over sqrt 2, so its t-value is sqrt 2 times larger.
    verdikt.llr = test.normalizovane ? llr_t(hodnoty, pocty, std::sqrt(2.0) * test.elo0 / NELO_NA_T,
                                             std::sqrt(2.0) * test.elo1 / NELO_NA_T)
                                     : llr(hodnoty, pocty, test.elo0, test.elo1);
    if (verdikt.llr >= verdikt.horni)
        verdikt.stav = VerdiktSprt::H1;
    else if (verdikt.llr <= verdikt.dolni)
        verdikt.stav = VerdiktSprt::H0;
    return verdikt;
}

namespace {

// A finite number and nothing else.
bool cislo_sprt(const std::string &kus, double &x) {
    char *konec = nullptr;
    x = std::strtod(kus.c_str(), &konec);
    return !kus.empty() && *konec == '\0' && std::isfinite(x);
}

// ELO0,ELO1 or ELO0,ELO1,ALPHA,BETA into t; "" or what is wrong.
std::string sprt_z_cisel(const std::vector<std::string> &kusy, Sprt &t) {
    std::vector<double> cisla(kusy.size());
    for (size_t i = 0; i < kusy.size(); ++i)
        if (!cislo_sprt(kusy[i], cisla[i])) return "\"" + kusy[i] + "\" is not a number";
    if (cisla.size() != 2 && cisla.size() != 4) return "give ELO0,ELO1 or ELO0,ELO1,ALPHA,BETA";
    t.elo0 = cisla[0], t.elo1 = cisla[1];
    if (cisla.size() == 4) t.alfa = cisla[2], t.beta = cisla[3];
    return "";
}

// One KEY=VALUE of the test into t; "" or what is wrong.
std::string klic_sprt(const std::string &klic, const std::string &hodnota, Sprt &t) {
    if (klic == "model") {
        if (hodnota != "logistic" && hodnota != "normalized")
            return "model=" + hodnota + ": must be logistic or normalized";
        t.normalizovane = hodnota == "normalized";
        return "";
    }
    double x = 0;
    if (!cislo_sprt(hodnota, x)) return klic + "=" + hodnota + ": not a number";
    (klic == "elo0" ? t.elo0 : klic == "elo1" ? t.elo1 : klic == "alpha" ? t.alfa : t.beta) = x;
    return "";
}

// elo0=,elo1=[,alpha=,beta=,model=] into t, each key once; "" or what is wrong.
std::string sprt_z_klicu(const std::vector<std::string> &kusy, Sprt &t) {
    std::map<std::string, std::string> klice;
    for (const std::string &kus : kusy) {
        const size_t rovnitko = kus.find('=');
        if (rovnitko == std::string::npos)
            return "\"" + kus + "\" is not KEY=VALUE (elo0, elo1, alpha, beta, model)";
        const std::string klic = kus.substr(0, rovnitko), hodnota = kus.substr(rovnitko + 1);
        if (klic != "elo0" && klic != "elo1" && klic != "alpha" && klic != "beta" &&
            klic != "model")
            return "unknown key \"" + klic + "\" (elo0, elo1, alpha, beta, model)";
        if (!klice.emplace(klic, hodnota).second) return klic + " given twice";
        if (std::string chyba = klic_sprt(klic, hodnota, t); !chyba.empty()) return chyba;
    }
    if (!klice.count("elo0") || !klice.count("elo1")) return "elo0= and elo1= are required";
    return "";
}

} // namespace

std::string precti_sprt(const std::string &text, Sprt &test) {
    std::vector<std::string> kusy;
    for (size_t od = 0; od <= text.size();) {
        const size_t carka = std::min(text.find(',', od), text.size());
        kusy.push_back(text.substr(od, carka - od));
        od = carka + 1;
    }
    Sprt t;
    const std::string chyba =
        kusy[0].find('=') == std::string::npos ? sprt_z_cisel(kusy, t) : sprt_z_klicu(kusy, t);
    if (!chyba.empty()) return chyba;
    if (!(t.elo0 < t.elo1)) return "elo0 must be below elo1";
    if (!(t.alfa > 0 && t.alfa < 0.5) || !(t.beta > 0 && t.beta < 0.5))
        return "alpha and beta must lie between 0 and 0.5";
    test = t;
    return "";
}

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

Skupiny skupiny_ze_souctu(const Soucty &s) {
    const size_t n = s.body.size();
    Skupiny vysledek;
    vysledek.skupina.assign(n, 0);
    // Who scored against whom, directly or through others.
    std::vector<std::vector<char>> dosah(n, std::vector<char>(n, 0));
    std::vector<char> hral(n, 0);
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
    // The components, each named by its earliest engine.
    std::vector<size_t> zastupci, zastupce(n, n);
    for (size_t i = 0; i < n; ++i) {
        if (!hral[i] || zastupce[i] < n) continue;
        zastupci.push_back(i);
        for (size_t j = i; j < n; ++j)
            if (dosah[i][j] && dosah[j][i]) zastupce[j] = i;
    }
    // Numbered from the top: next the earliest component that no component
    // still unnumbered reaches.
    const size_t m = zastupci.size();
    std::vector<int> cislo(m, 0);
    for (int dalsi = 1; dalsi <= static_cast<int>(m); ++dalsi)
        for (size_t x = 0; x < m; ++x) {
            if (cislo[x]) continue;
            bool volna = true;
            for (size_t y = 0; y < m; ++y)
                if (y != x && !cislo[y] && dosah[zastupci[y]][zastupci[x]]) volna = false;
            if (!volna) continue;
            cislo[x] = dalsi;
            break;
        }
    vysledek.pocet = static_cast<int>(m);
    for (size_t i = 0; i < n; ++i)
        if (zastupce[i] < n)
            for (size_t x = 0; x < m; ++x)
                if (zastupci[x] == zastupce[i]) vysledek.skupina[i] = cislo[x];
    vysledek.nad.assign(m, std::vector<char>(m, 0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            const int g = vysledek.skupina[i], h = vysledek.skupina[j];
            if (g && h && g != h && s.her[i][j] > 0 && s.body[j][i] == 0)
                vysledek.nad[static_cast<size_t>(g - 1)][static_cast<size_t>(h - 1)] = 1;
        }
    return vysledek;
}

// Rates the engines clenove (ascending) among themselves into vysledek,
// anchored at the first of them or at their average.
void ohodnot_skupinu(const std::vector<size_t> &clenove, const Soucty &soucty,
                     const std::vector<Stretnuti> &stretnuti, bool prvni_nula,
                     std::vector<OdhadElo> &vysledek) {
    const size_t n = soucty.body.size();
    const Matice &body = soucty.body, &her = soucty.her;
    // Newton's method on the group's log-likelihood, which is concave: the
    // gradient is c (points - expected points), the information the
    // Laplacian of c^2 games e (1 - e) for each opponent.
    const size_t m = clenove.size();
    const double c = std::log(10.0) / 400;
    std::vector<double> elo(m, 0);
    const auto ocekavane = [&](size_t i, size_t j) { return skore_z_elo(elo[i] - elo[j]); };
    const auto informace = [&] {
        Matice h(m, std::vector<double>(m, 0));
        for (size_t i = 0; i < m; ++i)
            for (size_t j = 0; j < m; ++j) {
                if (i == j) continue;
                const double e = ocekavane(i, j);
                const double w = c * c * her[clenove[i]][clenove[j]] * e * (1 - e);
                h[i][j] -= w, h[i][i] += w;
            }
        return h;
    };
    for (int krok = 0; krok < 200; ++krok) {
        std::vector<double> g(m, 0);
        double nejvic = 0;
        for (size_t i = 0; i < m; ++i) {
            for (size_t j = 0; j < m; ++j)
                if (i != j)
                    g[i] += c * (body[clenove[i]][clenove[j]] -
                                 her[clenove[i]][clenove[j]] * ocekavane(i, j));
            nejvic = std::max(nejvic, std::abs(g[i]));
        }
        if (nejvic < 1e-12) break;
        const Matice hi = inverze_laplace(informace(), prvni_nula);
        // A full step may overshoot far from the answer: at most 400 Elo.
        std::vector<double> d(m, 0);
        double nejdal = 0;
        for (size_t i = 0; i < m; ++i) {
            for (size_t j = 0; j < m; ++j) d[i] += hi[i][j] * g[j];
            nejdal = std::max(nejdal, std::abs(d[i]));
        }
        const double zkraceni = nejdal > 400 ? 400 / nejdal : 1;
        for (size_t i = 0; i < m; ++i) elo[i] += zkraceni * d[i];
    }
    // The spread seen: per pairing, the sum over its pairs (and lone games)
    // of (points - expected points)^2, times c^2.
    Matice j_(m, std::vector<double>(m, 0));
    std::vector<size_t> misto(n, m);
    for (size_t i = 0; i < m; ++i) misto[clenove[i]] = i;
    for (const Stretnuti &s : stretnuti) {
        const size_t a = misto.at(static_cast<size_t>(s.a)), b = misto.at(static_cast<size_t>(s.b));
        if (a == m || b == m || a == b) continue;
        const double e = ocekavane(a, b);
        double w = s.jednotlive.vyhry * (1 - e) * (1 - e) +
                   s.jednotlive.remizy * (0.5 - e) * (0.5 - e) + s.jednotlive.prohry * e * e;
        for (size_t k = 0; k < s.dvojice.size(); ++k) {
            const double odchylka = static_cast<double>(k) / 2 - 2 * e;
            w += s.dvojice[k] * odchylka * odchylka;
        }
        w *= c * c;
        j_[a][b] -= w, j_[b][a] -= w, j_[a][a] += w, j_[b][b] += w;
    }
    const Matice hi = inverze_laplace(informace(), prvni_nula);
    const Matice kovariance = soucin(soucin(hi, j_), hi);
    for (size_t i = 0; i < m; ++i) {
        const double sirka = Z95 * std::sqrt(std::max(kovariance[i][i], 0.0));
        const double x = elo[i] + 0.0;
        vysledek[clenove[i]] = {x, x - sirka, x + sirka};
    }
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
