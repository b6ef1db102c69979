/*
 * Keeps the first and the last non-blank line of a stream that arrives in pieces of any size.
 * Bytes gather in radek_ until a newline files them, and text() builds the summary from a copy.
 */
#include "posledni_slova.h"

#include "spolecne.h"

namespace spoustec {

void PosledniSlova::pridej(std::string_view kus) {
    for (const char znak : kus) {
        if (znak == '\n') {
            konec_radku();
        } else if (radek_.size() < MEZ_RADKU) {
            radek_ += znak;
        } else {
            // A line of 250 bytes keeps its first 200, and this flag later adds "..." after the
            // closing quote.
            radek_delsi_ = true;
        }
    }
}

void PosledniSlova::konec_radku() {
    if (!radek_.empty() && radek_.back() == '\r') radek_.pop_back();
    if (radek_.find_first_not_of(" \t\r") != std::string::npos) {
        // Each later line overwrites posledni_, so storage doesn't grow with the output.
        if (radku_++ == 0) {
            prvni_ = radek_, prvni_delsi_ = radek_delsi_;
        } else {
            posledni_ = radek_, posledni_delsi_ = radek_delsi_;
        }
    }
    radek_.clear();
    radek_delsi_ = false;
}

std::string PosledniSlova::text() const {
    // A last line without its line end counts as one.
    PosledniSlova cele = *this;
    // Closing the line on the copy lets a later pridej continue the unfinished one.
    cele.konec_radku();
    if (cele.radku_ == 0) return "";
    const auto ukaz = [](const std::string &radek, bool delsi) {
        return "\"" + spolecne::bezpecny_text(radek) + (delsi ? "..." : "") + "\"";
    };
    std::string text = ukaz(cele.prvni_, cele.prvni_delsi_);
    // Three lines a, b, c give "a" ... 1 line ... "c".
    if (cele.radku_ > 2)
        text += " ... " + std::to_string(cele.radku_ - 2) +
                (cele.radku_ == 3 ? " line ... " : " lines ... ");
    else if (cele.radku_ == 2)
        text += " ... ";
    if (cele.radku_ > 1) text += ukaz(cele.posledni_, cele.posledni_delsi_);
    return text;
}

std::string vyznam_kodu_shellu(int kod) {
    if (kod == 126) return "not executable";
    if (kod == 127) return "command not found";
    return "";
}

} // namespace spoustec
