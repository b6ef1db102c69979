// The I/O log of one game (--log): every line the manager sent to a pipe
// brain and read from it, and for an engine of the file protocol what it
// was given and answered at each move, one line each:
//
//   MS KDO SMER TEXT
//
// MS the milliseconds since the game's start (never decreasing), KDO the
// player (A, B: the engine's letter in the series), SMER ">" sent to it,
// "<" received from it, "#" the manager's note (a start, an exit, a kill, a
// loss). TEXT is made safe to show (spoustec::bezpecny_text): no control
// byte is written raw, a line end inside it reads \n. The first lines,
// starting with "#", say what the file is and who played.
//
// The log is written as the game goes, so that a game cut short leaves what
// happened until then. It is bounded: a line's text keeps at most the pipe's
// line limit of bytes, and once the file reaches MEZ_DENIKU bytes a last
// note says it was cut and nothing more is written (the lines left out are
// counted in a note at the end). A log that cannot be opened or written is
// said on stderr once and then left alone: the game and its records go on.
//
// One game's players use it from the game's thread, one at a time.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace zapas {

// Bytes of one game's log at most, its notes of the cut included.
constexpr size_t MEZ_DENIKU = 1048576;
// Bytes of one line's text kept (before it is made safe to show): the pipe's
// line limit (hrac_roura.h).
constexpr size_t MEZ_RADKU_DENIKU = 65536;

class Denik {
  public:
    // Makes (or replaces) the file; a link at its name is not followed.
    // hlavicka: lines after the first, each to be written as a "#" line.
    Denik(const std::filesystem::path &cesta, const std::string &hlavicka, size_t mez = MEZ_DENIKU);
    // Writes into fd (its own from now on), named jmeno in messages.
    Denik(int fd, std::string jmeno, const std::string &hlavicka, size_t mez = MEZ_DENIKU);
    ~Denik();
    Denik(const Denik &) = delete;
    Denik &operator=(const Denik &) = delete;

    // One line; a text with line ends in it is written as one line.
    void zapis(std::string_view kdo, char smer, std::string_view text);
    // The lines of a command sent at once, each its own line, same time.
    void zapis_radky(std::string_view kdo, char smer, std::string_view text);
    // Writes out what is held (the players call it at the end of a move).
    void dopis();
    // Whether everything so far went into the file.
    bool v_poradku() const { return fd_ >= 0; }
    bool oriznuty() const { return oriznuto_; }

  private:
    void zacni(const std::string &hlavicka);
    void pridej(const std::string &radek);
    void selhalo(const std::string &co, int chyba);
    long ms() const;

    int fd_ = -1;
    std::string jmeno_;
    size_t mez_;
    std::chrono::steady_clock::time_point zacatek_;
    std::string drzeno_; // written at dopis() or when it grows
    size_t zapsano_ = 0; // bytes of the file, held ones included
    bool oriznuto_ = false;
    long vynechano_ = 0; // lines left out after the cut
    size_t vynechano_bajtu_ = 0;
};

} // namespace zapas
