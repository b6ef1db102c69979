#include "vysledky/sprt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace zapas {

namespace {

constexpr double NEKONECNO = std::numeric_limits<double>::infinity();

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

} // namespace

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
    std::string chyba =
        kusy[0].find('=') == std::string::npos ? sprt_z_cisel(kusy, t) : sprt_z_klicu(kusy, t);
    if (!chyba.empty()) return chyba;
    if (!(t.elo0 < t.elo1)) return "elo0 must be below elo1";
    if (!(t.alfa > 0 && t.alfa < 0.5) || !(t.beta > 0 && t.beta < 0.5))
        return "alpha and beta must lie between 0 and 0.5";
    test = t;
    return "";
}

} // namespace zapas
