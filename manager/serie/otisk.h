// An engine's identity by its content: the SHA-256 of its file, so that a
// series goes on (--resume) or is merged (--merge) only with the engines it
// was played with, wherever their files lie. A rebuilt engine at the same
// path is another engine.
#pragma once

#include "hra/hrac.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zapas {

// SHA-256 over the blocks given, by the system's own library: OpenSSL's
// libcrypto on POSIX systems (otisk_posix.cpp), BCrypt on Windows
// (otisk_windows.cpp).
class Sha256 {
  public:
    static constexpr size_t DELKA = 32;
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;
    bool pripraven() const { return stav_ != nullptr; }
    void pridej(const void *data, size_t delka);
    // The digest; false when it failed.
    bool dokonci(unsigned char (&otisk)[DELKA]);

  private:
    struct Stav; // the library's own, per system
    Stav *stav_ = nullptr;
};

// The SHA-256 of the file's bytes, 64 lowercase hex digits. Throws
// std::runtime_error naming the file when it cannot be read.
std::string sha256_souboru(const std::string &cesta);

// The file whose content tells the engine of a command: the word that names
// it (hlavni, the first pbrain-... word, so that for "wine pbrain-x.exe" it is
// the brain's file, not wine) when that is a file, found from the manager's
// directory or else from the brain's own (prikaz.adresar); else the program.
std::string soubor_enginu(const Prikaz &prikaz, const std::string &hlavni);

} // namespace zapas
