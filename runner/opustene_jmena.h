// The names opustene.h gives working directories and half-written files,
// read back: whose they are (on every system alike).
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace spoustec {

// The owner named by PREFIX-<pid>-<start>-XXXXXX, or false for another name.
inline bool vlastnik(const char *jmeno, const std::string &predpona, long &pid,
                     unsigned long long &zacatek) {
    if (std::strncmp(jmeno, predpona.c_str(), predpona.size()) != 0 ||
        jmeno[predpona.size()] != '-')
        return false;
    const char *p = jmeno + predpona.size() + 1;
    char *konec;
    errno = 0;
    pid = std::strtol(p, &konec, 10);
    if (konec == p || *konec != '-' || pid <= 0 || errno != 0) return false;
    p = konec + 1;
    zacatek = std::strtoull(p, &konec, 10);
    if (konec == p || *konec != '-' || zacatek == 0 || errno != 0) return false;
    return std::strlen(konec + 1) == 6;
}

// The writer of a half-written file's name NAME.HOST-<pid>-<start>-N.part:
// false for another name or another machine's file.
inline bool pisatel(const std::string &jmeno, const std::string &stroj, long &pid,
                    unsigned long long &zacatek) {
    const std::string konec = ".part";
    if (jmeno.size() <= konec.size() ||
        jmeno.compare(jmeno.size() - konec.size(), konec.size(), konec) != 0)
        return false;
    // From the end: N, the start, the pid, each after a '-'.
    size_t kde = jmeno.size() - konec.size();
    unsigned long long cisla[3];
    for (unsigned long long &cislo : cisla) {
        const size_t pomlcka = jmeno.rfind('-', kde - 1);
        if (pomlcka == std::string::npos || pomlcka + 1 >= kde) return false;
        const std::string text = jmeno.substr(pomlcka + 1, kde - pomlcka - 1);
        if (text.find_first_not_of("0123456789") != std::string::npos) return false;
        cislo = std::strtoull(text.c_str(), nullptr, 10);
        kde = pomlcka;
    }
    const std::string pred = "." + stroj;
    if (kde < pred.size() || jmeno.compare(kde - pred.size(), pred.size(), pred) != 0) return false;
    zacatek = cisla[1];
    pid = static_cast<long>(cisla[2]);
    return pid > 0 && zacatek > 0;
}

} // namespace spoustec
