/*
 * Turns KEY=VALUE words into the fields of one VolbyEnginu. Each word is cut at its first "=", its
 * key looked up in the KLICE table, and the value handed to that row's reader, which stores it or
 * returns the reason it is wrong. Words are taken in order and the first bad one ends the reading,
 * so what earlier words stored stays in the struct. The order matters for the command: arg=
 * extends what cmd= has put there.
 */
#include "prikaz/volby_enginu.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

namespace zapas {

namespace {

// Seconds with at most three decimals, into milliseconds within the bound.
bool precti_sekundy(const std::string &text, long mez_ms, long &ms) {
    // "1.5" gives "1" and "5", the latter padded to "500": 1 * 1000 + 500 = 1500 ms. Without the
    // padding it would count as 5 ms. Digits are needed on both sides of a dot, so "1." and ".5"
    // fail.
    const size_t tecka = text.find('.');
    const std::string cele = text.substr(0, tecka);
    std::string zlomek = tecka == std::string::npos ? "" : text.substr(tecka + 1);
    if (cele.empty() || cele.size() > 10 || zlomek.size() > 3 ||
        (tecka != std::string::npos && zlomek.empty()) ||
        cele.find_first_not_of("0123456789") != std::string::npos ||
        zlomek.find_first_not_of("0123456789") != std::string::npos)
        return false;
    zlomek.resize(3, '0');
    // Ten digits at most keep both stoll and the product well inside 64 bits, so the bound is
    // compared before anything is narrowed to long.
    const int64_t hodnota = std::stoll(cele) * 1000 + std::stoll(zlomek);
    if (hodnota > mez_ms) return false;
    ms = static_cast<long>(hodnota);
    return true;
}

// A whole number of plain decimal digits within the range.
bool precti_cislo(const std::string &text, long od, long po, long &cislo) {
    // from_chars takes no leading blank or plus, and the end pointer rules out trailing text such
    // as "5s". The minus test is for "-0", which the range alone would let through. cislo may be
    // written even when the result is false, so callers pass a local.
    const auto [kde, chyba] = std::from_chars(text.data(), text.data() + text.size(), cislo);
    return !text.empty() && chyba == std::errc() && kde == text.data() + text.size() &&
           text[0] != '-' && cislo >= od && cislo <= po;
}

bool ma_ridici(const std::string &text) {
    // Unsigned, or the bytes of UTF-8 text could be negative and pass for control characters.
    for (const unsigned char c : text)
        if (c < 32 || c == 127) return true;
    return false;
}

} // namespace

// "180/5+2" gives 180000, 5000 and 2000 ms. The plus is sought only after the slash; one before it
// stays in the match part and fails there as a non-digit. The results are written together at the
// end, so a refused text leaves the caller's values alone.
bool precti_tc(const std::string &text, long &zapas_ms, long &tah_ms, long &pridavek_ms) {
    const size_t lomitko = text.find('/');
    if (lomitko == std::string::npos) return false;
    const size_t plus = text.find('+', lomitko);
    long zapas = 0, tah = 0, pridavek = 0;
    if (!precti_sekundy(text.substr(0, lomitko), 2147483647L, zapas) ||
        !precti_sekundy(
            text.substr(lomitko + 1, plus == std::string::npos ? plus : plus - lomitko - 1),
            86400000L, tah) ||
        tah < 1 ||
        (plus != std::string::npos && !precti_sekundy(text.substr(plus + 1), 86400000L, pridavek)))
        return false;
    // An increment adds to the match time: without one it would mean nothing.
    if (zapas == 0 && pridavek > 0) return false;
    zapas_ms = zapas, tah_ms = tah, pridavek_ms = pridavek;
    return true;
}

bool rozdel_prikaz(const std::string &text, std::vector<std::string> &slova) {
    std::vector<std::string> vysledek;
    std::string slovo;
    // Tells an empty quoted word from no word: in `prog "" x` the quotes set it, so an empty
    // second word is kept, while a run of blanks adds nothing.
    bool ve_slove = false;
    char uvozovka = 0;
    for (const char c : text) {
        if (uvozovka) {
            if (c == uvozovka)
                uvozovka = 0;
            else
                slovo += c;
        } else if (c == '\'' || c == '"') {
            // A quote does not begin a new word, it only continues or opens one: `a"b c"d` is the
            // single word `ab cd`. Inside, the other kind of quote is an ordinary character.
            uvozovka = c;
            ve_slove = true;
        } else if (c == ' ' || c == '\t') {
            if (ve_slove) vysledek.push_back(slovo);
            slovo.clear();
            ve_slove = false;
        } else {
            slovo += c;
            ve_slove = true;
        }
    }
    if (uvozovka) return false;
    if (ve_slove) vysledek.push_back(slovo);
    if (vysledek.empty()) return false;
    slova = std::move(vysledek);
    return true;
}

namespace {

// Each key's reader: "" when the value is good (and is taken), else what is
// wrong with it.
std::string cti_prikaz(const std::string &hodnota, VolbyEnginu &volby) {
    std::vector<std::string> slova_prikazu;
    if (!rozdel_prikaz(hodnota, slova_prikazu))
        return "must be a command, its words split on blanks ('...' or \"...\" kept whole, each "
               "quote closed)";
    if (!volby.prikaz.empty()) return "a second command for one engine";
    volby.prikaz = slova_prikazu;
    return "";
}

// The value is not split, so blanks and quotes in it reach the command as they are. The command
// must come first: an argument stored before it would stand in the program's place and make cmd=
// look like a second command.
std::string cti_argument(const std::string &hodnota, VolbyEnginu &volby) {
    if (volby.prikaz.empty()) return "an argument comes after cmd=";
    volby.prikaz.push_back(hodnota);
    return "";
}

std::string cti_jmeno(const std::string &hodnota, VolbyEnginu &volby) {
    if (hodnota.empty()) return "must not be empty";
    volby.jmeno = hodnota;
    return "";
}

std::string cti_adresar(const std::string &hodnota, VolbyEnginu &volby) {
    if (hodnota.empty()) return "must not be empty";
    volby.adresar = hodnota;
    return "";
}

std::string cti_tc(const std::string &hodnota, VolbyEnginu &volby) {
    long zapas = 0, tah = 0, pridavek = 0;
    if (!precti_tc(hodnota, zapas, tah, pridavek))
        return "must be MATCH/TURN or MATCH/TURN+INCREMENT in seconds (up to 3 decimals; MATCH "
               "0: none, then no increment; TURN from 0.001 to 86400), such as 180/5+2";
    // All three are set together, so a later tc= without an increment sets it to 0 instead of
    // keeping the earlier one.
    volby.zapas_ms = zapas, volby.tah_ms = tah, volby.pridavek_ms = pridavek;
    return "";
}

std::string cti_toleranci(const std::string &hodnota, VolbyEnginu &volby) {
    long ms = 0;
    if (!precti_cislo(hodnota, 0, 86400000L, ms))
        return "must be a whole number of ms from 0 to 86400000";
    volby.tolerance_ms = ms;
    return "";
}

std::string cti_pamet(const std::string &hodnota, VolbyEnginu &volby) {
    long mb = 0;
    if (!precti_cislo(hodnota, 0, 1048576L, mb))
        return "must be a whole number of MB from 0 to 1048576 (0: no limit)";
    volby.pamet_mb = mb;
    return "";
}

std::string cti_protokol(const std::string &hodnota, VolbyEnginu &volby) {
    if (hodnota != "file" && hodnota != "pipe" && hodnota != "auto")
        return "must be file, pipe or auto";
    volby.protokol = hodnota;
    return "";
}

// Splits the value again at its own first "=": info=a=b=c gives the key "a" and the value "b=c".
// An empty value is accepted, and a repeated key adds another entry where the other settings are
// overwritten.
std::string cti_info(const std::string &hodnota, VolbyEnginu &volby) {
    const size_t druha = hodnota.find('=');
    const std::string k = hodnota.substr(0, druha);
    if (druha == std::string::npos || k.empty() ||
        k.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos ||
        ma_ridici(hodnota))
        return "must be KEY=VALUE, the key of a-z, 0-9 and _, the value on one line";
    volby.info.emplace_back(k, hodnota.substr(druha + 1));
    return "";
}

std::string cti_restart(const std::string &hodnota, VolbyEnginu &volby) {
    if (hodnota != "on" && hodnota != "off") return "must be on or off";
    volby.restart = hodnota == "on";
    return "";
}

struct Klic {
    const char *jmeno;
    bool jednoho; // names one engine: --engine only, not --each
    std::string (*precti)(const std::string &hodnota, VolbyEnginu &volby);
};

// The keys in the order the messages name them.
const Klic KLICE[] = {
    {"cmd", true, cti_prikaz},    {"arg", true, cti_argument},
    {"name", true, cti_jmeno},    {"dir", false, cti_adresar},
    {"tc", false, cti_tc},        {"tolerance", false, cti_toleranci},
    {"memory", false, cti_pamet}, {"proto", false, cti_protokol},
    {"info", false, cti_info},    {"restart", false, cti_restart},
};

} // namespace

std::string precti_volby_enginu(const std::vector<std::string> &slova, bool kazdy,
                                VolbyEnginu &volby) {
    const std::string volba = kazdy ? "--each" : "--engine";
    std::string jmena;
    for (const Klic &k : KLICE) jmena += (jmena.empty() ? "" : ", ") + std::string(k.jmeno);
    for (const std::string &slovo : slova) {
        const size_t rovna = slovo.find('=');
        if (rovna == std::string::npos || rovna == 0)
            return volba + ": \"" + slovo + "\" is not KEY=VALUE (keys: " + jmena +
                   "; plain engines go before " + volba + ", or after --)";
        const std::string klic = slovo.substr(0, rovna), hodnota = slovo.substr(rovna + 1);
        // For an unknown key k is the table's end and must not be read, hence znamy before
        // k->jednoho and the return ahead of k->precti.
        const Klic *k = std::find_if(std::begin(KLICE), std::end(KLICE),
                                     [&](const Klic &j) { return klic == j.jmeno; });
        const bool znamy = k != std::end(KLICE);
        const std::string chyba = volba + ": " + klic + "=" + hodnota + ": ";
        if (kazdy && znamy && k->jednoho)
            return chyba + "names one engine: give it in its --engine";
        // info is left to its own reader, which makes the same check but answers with the form it
        // expects.
        if (klic != "info" && ma_ridici(hodnota)) return chyba + "holds a control character";
        if (!znamy) return volba + ": unknown key \"" + klic + "\" (keys: " + jmena + ")";
        if (const std::string proc = k->precti(hodnota, volby); !proc.empty()) return chyba + proc;
    }
    // Only --engine must name a program; --each may be given without any words.
    if (!kazdy && volby.prikaz.empty()) return volba + ": no cmd=COMMAND";
    return "";
}

} // namespace zapas
