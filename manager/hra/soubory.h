// The manager's own files through the system: the I/O logs, results.pgn, the
// store of a series' games, the engines' files hashed, and what a path names.
// One source per system (soubory_posix.cpp, soubory_windows.cpp). Paths are
// UTF-8 everywhere; a descriptor is the system's (on Windows the C runtime's,
// in binary mode, over a handle no child inherits), read, written and closed
// by read, write and close. A call that fails returns -1 with errno set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace zapas {

// A path from a string of ours and back, UTF-8 on every system (a plain
// std::filesystem::path would take Windows' code page for the bytes).
inline std::filesystem::path cesta_utf8(const std::string &text) {
    return std::filesystem::u8path(text);
}
inline std::string text_cesty(const std::filesystem::path &cesta) { return cesta.u8string(); }

// A file to be read, opened without waiting for a FIFO's writer.
int otevri_cteni(const std::string &cesta);
// A file written anew (made or emptied), opened without following a link in
// its place and without waiting for a FIFO's reader.
int otevri_zapis(const std::string &cesta);
// A file appended to: a link, a FIFO or a file of several names in its place
// is removed and the file started anew, never written through.
int otevri_pripojeni(const std::string &cesta);
// A file of the program's own in the folder kde, gone from the folder at once
// (POSIX) or when it is closed, however the program ends (Windows).
int otevri_docasny(const std::string &kde);
// A folder of the program's own made in kde, named prefix and six letters
// of chance; its path, or "" with errno set.
std::string nova_slozka(const std::string &kde, const std::string &predpona);
// Reads or writes at the offset, leaving the descriptor's own position be:
// safe from several threads at once.
ssize_t cti_na(int fd, void *kam, size_t kolik, uint64_t posun);
ssize_t zapis_na(int fd, const void *co, size_t kolik, uint64_t posun);

// What a path names, by the system's view of it.
enum class Druh {
    ZADNY,  // nothing there
    SLOZKA, // a directory
    SOUBOR, // a regular file
    PROUD,  // a FIFO or a character device (written to as it is)
    JINY,   // something else (a socket, a block device)
    CHYBA   // it cannot be told: duvod holds the system's words
};
Druh druh_cesty(const std::string &cesta, std::string &duvod);
// "" when the FIFO or the device can be written to, else the system's words.
std::string nelze_psat(const std::string &cesta);
// Whether the file can be started as a program (on Windows, any file).
bool spustitelny(const std::string &cesta);

} // namespace zapas
