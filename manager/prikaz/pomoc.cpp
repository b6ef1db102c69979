/*
 * Wraps text to a width and lays out CLI11's help with it. zalom fills lines word by word and asks
 * zlom_slova where to cut a word too long for a line; Pomoc overrides the formatter's steps so
 * that descriptions, usage and option entries pass through zalom. The width is handed to pomoc
 * when the formatter is made and is not measured again.
 */
#include "prikaz/pomoc.h"

#include "prikaz/prostredi.h"

#include <algorithm>
#include <cstdlib>

namespace zapas {

size_t sirka_pomoci() {
    const char *columns = std::getenv("COLUMNS");
    size_t sirka = 0;
    // Digits alone and fewer than six of them, so std::stoul cannot throw: "120" is taken, while
    // "80x" or "0" leaves the choice to the terminal.
    if (columns && *columns &&
        std::string(columns).find_first_not_of("0123456789") == std::string::npos &&
        std::string(columns).size() < 6)
        sirka = std::stoul(columns);
    if (sirka == 0) sirka = sirka_terminalu();
    return std::max<size_t>(sirka == 0 ? 80 : sirka, 40);
}

namespace {

// Where a word too long for the room breaks: after its last comma, bar or
// slash that fits, else at the room's end.
size_t zlom_slova(const std::string &slovo, size_t misto) {
    // The search starts at misto - 1 so that the piece fits with its separator: with room for 10,
    // "round,robin,x" is cut after "round,".
    const size_t carka = slovo.find_last_of(",|/", misto - 1);
    return carka != std::string::npos && carka > 0 ? carka + 1 : misto;
}

} // namespace

std::string zalom(const std::string &text, size_t sirka, size_t odsazeni) {
    // The floor of 10 keeps the subtraction from wrapping round when the indent nears or passes
    // the width.
    const size_t misto = sirka > odsazeni + 10 ? sirka - odsazeni : 10;
    std::string vysledek, radek;
    bool prvni = true;
    const auto odesli = [&] {
        vysledek += (prvni ? "" : "\n" + std::string(odsazeni, ' ')) + radek;
        radek.clear(), prvni = false;
    };
    for (size_t od = 0; od < text.size();) {
        const size_t konec = std::min(text.find(' ', od), text.size());
        std::string slovo = text.substr(od, konec - od);
        od = konec + 1;
        // Each turn places the word, sends the line or cuts a piece off, so the loop ends. A word
        // is cut only when an empty line cannot hold it. Repeated spaces give empty words, which
        // are skipped.
        while (!slovo.empty()) {
            if ((radek.empty() ? 0 : radek.size() + 1) + slovo.size() <= misto) {
                radek += (radek.empty() ? "" : " ") + slovo;
                break;
            }
            if (radek.empty()) {
                const size_t zlom = zlom_slova(slovo, misto);
                radek = slovo.substr(0, zlom);
                slovo.erase(0, zlom);
            }
            odesli();
        }
    }
    if (!radek.empty()) odesli();
    return vysledek;
}

namespace {

class Pomoc : public CLI::Formatter {
  public:
    Pomoc(size_t sirka, std::vector<std::string> rezimy)
        : sirka_(sirka), rezimy_(std::move(rezimy)) {
        // Width 80 gives a column of 26, width 40 one of 13, and from 90 on it stays 30.
        column_width(std::min<size_t>(30, sirka / 3));
    }

    std::string make_description(const CLI::App *app) const override {
        return zalom(app->get_description(), sirka_, 0) + "\n";
    }

    std::string make_usage(const CLI::App *app, std::string jmeno) const override {
        std::string text = CLI::Formatter::make_usage(app, std::move(jmeno));
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return zalom(text, sirka_, 7) + "\n";
    }

    // The option's words, its description beside them or, when they are
    // too wide, below them.
    std::string make_option(const CLI::Option *volba, bool pozicni) const override {
        const std::string vlevo =
            "  " + zalom(make_option_name(volba, pozicni) + make_option_opts(volba), sirka_ - 2, 4);
        const std::string popis = make_option_desc(volba);
        if (popis.empty()) return vlevo + "\n";
        const std::string text = zalom(popis, sirka_, column_width_);
        // At width 80 a left side of 25 characters keeps one space before its description; one of
        // 26 has it below.
        if (vlevo.find('\n') == std::string::npos && vlevo.size() < column_width_)
            return vlevo + std::string(column_width_ - vlevo.size(), ' ') + text + "\n";
        return vlevo + "\n" + std::string(column_width_, ' ') + text + "\n";
    }

    // The value's kind, without the choices (the description names them),
    // and what the option needs or excludes, but for the modes' exclusions.
    std::string make_option_opts(const CLI::Option *volba) const override {
        std::string text;
        if (volba->get_type_size() != 0) {
            // CLI11 joins a validator's description to the type after a colon, so
            // TEXT:{cells,offset} becomes TEXT. A flag has type size 0 and shows no kind.
            const std::string druh = volba->get_type_name();
            text += " " + druh.substr(0, druh.find(':'));
            if (volba->get_expected_max() == CLI::detail::expected_max_vector_size) text += " ...";
        }
        const auto je_rezim = [&](const CLI::Option *o) {
            return std::find(rezimy_.begin(), rezimy_.end(), o->get_name()) != rezimy_.end();
        };
        if (!volba->get_needs().empty()) {
            text += " Needs:";
            for (const CLI::Option *o : volba->get_needs()) text += " " + o->get_name();
        }
        // CLI11 records an exclusion on both options, so both ends are tested for a mode; --sprt
        // and --shard still name each other.
        std::string vylucuje;
        for (const CLI::Option *o : volba->get_excludes())
            if (!je_rezim(o) && !je_rezim(volba)) vylucuje += " " + o->get_name();
        if (!vylucuje.empty()) text += " Excludes:" + vylucuje;
        return text;
    }

    std::string make_option_desc(const CLI::Option *volba) const override {
        const std::string vychozi = volba->get_default_str();
        return volba->get_description() + (vychozi.empty() ? "" : " (default: " + vychozi + ")");
    }

  private:
    size_t sirka_;
    std::vector<std::string> rezimy_;
};

} // namespace

std::shared_ptr<CLI::Formatter> pomoc(size_t sirka, std::vector<std::string> rezimy) {
    return std::make_shared<Pomoc>(sirka, std::move(rezimy));
}

} // namespace zapas
