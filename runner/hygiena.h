// The runner's file hygiene: the files of a move written into a directory an
// engine had in its hands, without following anything it left there, and its
// answers read back only when they are regular files, up to a bound (POSIX).
//
// Every descriptor opened here is close-on-exec; all of it is safe to call
// from several threads at once.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace spoustec {

// A descriptor closed at the end of its scope.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int deskriptor) : fd(deskriptor) {}
    ~Fd() { zavri(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    void zavri() {
        if (fd >= 0) close(fd);
        fd = -1;
    }
};

// A file the engine left: "tah.dat" or "MSG.DAT".
struct Precteny {
    enum Stav {
        CHYBI,   // not there
        PRECTEN, // a regular file: obsah holds its first mez_souboru bytes
        VADNY    // something else (a link, a FIFO, a directory...): duvod says what
    } stav = CHYBI;
    std::string obsah;
    bool delsi = false; // longer than what was read
    std::string duvod;  // e.g. "is a symbolic link", "is a FIFO"
};

// Writes a whole file into the directory: a new file beside it, then renamed
// over the name, so a link, FIFO or directory in the way is replaced and never
// followed. With prepsat false an existing file is kept and it is an error.
// Returns "" or what went wrong, in words.
std::string zapis_soubor(const std::string &adresar, const std::string &jmeno,
                         std::string_view obsah, bool prepsat = true);

// Writes a file at any path whole (a temporary file beside it, renamed), and
// a device or FIFO in place, for the summaries a user names; zapis_soubor is
// for the files the programs make in a directory of their own.
// Throws std::runtime_error saying what failed; the other form writes what
// zapis puts into the stream, and passes on what zapis throws.
void zapis_cely(const std::string &cesta, const std::string &text);
void zapis_cely(const std::string &cesta, const std::function<void(std::ostream &)> &zapis);

// Removes a file or a whole directory tree, following no link and giving
// back the permissions an engine took away. False when something stays.
bool odstran_strom(const std::string &cesta);

// Where working directories go unless told otherwise: $TMPDIR when set, else
// /dev/shm (a memory file system) when it is a writable directory, else /tmp.
std::string misto_pro_adresare();

// "cannot CO CESTA: the system's words for cislo".
std::string chyba_cesty(const std::string &co, const std::string &cesta, int cislo);

// Makes the working directory usable again: it and every directory between
// it and the trusted root koren (empty: the directory alone), each a
// directory (not a link to one) with its owner's permissions; missing ones
// above the root are made. Returns "" or the reason.
std::string obnov_adresar(const std::string &koren, const std::string &adresar);

// Whether every directory below the root is still a directory of its own;
// stav is then the working directory's.
bool bez_odkazu(const std::string &koren, const std::string &adresar, struct stat &stav);

// A file of a move written into the open directory adresar_fd (named adresar
// in messages): in place when a plain file of ours stands there, else as
// zapis_soubor replaces it. Returns "" or the reason.
std::string prepis(int adresar_fd, const std::string &adresar, const std::string &jmeno,
                   std::string_view obsah);

// The file read from the open directory, only when it is a regular file, and
// its first mez bytes.
Precteny precti_soubor(int adresar_fd, const char *jmeno, size_t mez);

} // namespace spoustec
