// The runner's file hygiene: the files of a move written into a directory an
// engine had in its hands, without following anything it left there, and its
// answers read back only when they are regular files, up to a bound (POSIX
// and Windows; the directory of a move is reached differently on each, see
// the end). Paths are UTF-8 on both.
//
// Every descriptor opened here is close-on-exec (on Windows, no handle is
// inheritable); all of it is safe to call from several threads at once.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#ifdef _WIN32
#include <io.h>
#include <vector>
#include <windows.h>
#endif

namespace spoustec {

// A descriptor closed at the end of its scope (on Windows, one of the C
// runtime's, over a handle of its own).
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int deskriptor) : fd(deskriptor) {}
    ~Fd() { zavri(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&jiny) noexcept : fd(std::exchange(jiny.fd, -1)) {}
    void zavri() {
#ifdef _WIN32
        if (fd >= 0) _close(fd);
#else
        if (fd >= 0) close(fd);
#endif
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
    std::string duvod;  // e.g. "is a symbolic link", "is a FIFO", "is a junction"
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
// zapis puts into the stream, and passes on what zapis throws. A FIFO or a
// device is opened and written without blocking: a FIFO waits for its
// reader, and a pipe for its reader to take more, until the event zastav
// is raised (hlidac.h), then at most half a second more.
void zapis_cely(const std::string &cesta, const std::string &text, int zastav = -1);
void zapis_cely(const std::string &cesta, const std::function<void(std::ostream &)> &zapis,
                int zastav = -1);

// Reads a whole file a user named (a record, an openings or a series file),
// up to mez bytes, never holding more: opened without blocking and read only
// when it is a regular file, so a FIFO or a device in its place cannot hang
// the program or fill its memory. co names the file in the message of a
// file too large, e.g. "an openings file". Throws std::runtime_error:
//   "PATH: cannot be read: the system's words"
//   "PATH: is a FIFO, not a file" (a directory, a device, a socket)
//   "PATH: larger than MEZ bytes, too large for CO"
std::string precti_cely(const std::string &cesta, size_t mez, const std::string &co = "a file");

// The descriptor precti_cely reads from, for a file read in blocks (a list
// that grows with every game): opened and checked as there, throwing the
// same first two messages.
Fd otevri_ke_cteni(const std::string &cesta);

// Removes a file or a whole directory tree, following no link and giving
// back the permissions an engine took away. False when something stays.
bool odstran_strom(const std::string &cesta);

// Where working directories go unless told otherwise: $TMPDIR when set, else
// /dev/shm (a memory file system) when it is a writable directory, else /tmp.
// On Windows: %TMPDIR% when set, else the user's folder for temporary files
// (GetTempPathW: %TMP%, %TEMP%, the profile's).
std::string misto_pro_adresare();

// "cannot CO CESTA: the system's words for cislo": an errno, on Windows a
// code of GetLastError().
std::string chyba_cesty(const std::string &co, const std::string &cesta, int cislo);

// Makes the working directory usable again: it and every directory between
// it and the trusted root koren (empty: the directory alone), each a
// directory (not a link to one) with its owner's permissions; missing ones
// above the root are made. Returns "" or the reason.
std::string obnov_adresar(const std::string &koren, const std::string &adresar);

#ifdef _WIN32

// A handle closed at the end of its scope.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle() { zavri(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    Handle(Handle &&jiny) noexcept : h(std::exchange(jiny.h, INVALID_HANDLE_VALUE)) {}
    Handle &operator=(Handle &&jiny) noexcept {
        if (this != &jiny) {
            zavri();
            h = std::exchange(jiny.h, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    bool je() const { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    void zavri() {
        if (je()) CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
};

// The working directory of a move, held open. Windows has no calls relative
// to a directory's handle, but while this one is held (without sharing its
// deletion) neither it nor any directory above it can be removed or renamed,
// so its path keeps naming it; it is opened without following a junction or
// a link, and only when it is a directory.
struct Slozka {
    Handle h;
    std::string cesta;
    // "" or the reason it cannot be held.
    std::string otevri(const std::string &kde);
};

// The SIDs of the owners what we make may have: the user first, then the
// owner the system gives our new files (the token's default owner: an
// elevated administrator's is the Administrators group; Wine's another
// group).
const std::vector<std::vector<unsigned char>> &nasi_vlastnici();

// Whether every directory below the root is still a directory of its own (no
// junction, no link); stav is then the working directory's (its volume and
// index tell it from another).
bool bez_odkazu(const std::string &koren, const std::string &adresar,
                BY_HANDLE_FILE_INFORMATION &stav);

// A file of a move written into the directory held: in place when a plain
// file of ours stands there, else as zapis_soubor replaces it. Returns "" or
// the reason.
std::string prepis(const Slozka &adresar, const std::string &jmeno, std::string_view obsah);

// The file read from the directory held, only when it is a regular file (not
// a junction, a link or a directory), and its first mez bytes.
Precteny precti_soubor(const Slozka &adresar, const char *jmeno, size_t mez);

#else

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

#endif

} // namespace spoustec
