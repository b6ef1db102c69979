// A program's last words: what an engine or a brain wrote to its error
// output, kept bounded however much it writes, so that the reason it lost
// can say why it could not start or why it crashed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace spoustec {

class PosledniSlova {
  public:
    // Bytes kept of one line; the rest of a longer one is counted only.
    static constexpr size_t MEZ_RADKU = 200;
    void pridej(std::string_view kus);
    bool prazdne() const { return prvni_.empty() && radek_.empty(); }
    // Its first and its last line that are not blank, made safe to show:
    // "\"first\"", or "\"first\" ... \"last\"" (with ", N lines" between
    // when more stood between them); "" when it wrote nothing.
    std::string text() const;

  private:
    void konec_radku();
    std::string prvni_, posledni_, radek_;
    bool radek_delsi_ = false, prvni_delsi_ = false, posledni_delsi_ = false;
    size_t radku_ = 0; // lines that were not blank
};

// What a shell's exit code 126 or 127 says of the command it was to run
// ("not executable", "command not found"); "" for any other code.
std::string vyznam_kodu_shellu(int kod);

} // namespace spoustec
