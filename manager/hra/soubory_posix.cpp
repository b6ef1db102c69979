/*
 * Does the manager's file work with plain POSIX calls: opening, reading and writing at an offset,
 * and telling what a path names. The functions share no state but errno. A caller has to read it
 * before another call changes it.
 */
#include "hra/soubory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zapas {

int otevri_cteni(const std::string &cesta) {
    return open(cesta.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

int otevri_zapis(const std::string &cesta) {
    return open(cesta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                0644);
}

int otevri_pripojeni(const std::string &cesta) {
    int fd = open(cesta.c_str(),
                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat stav;
    // A link fails the open itself (O_NOFOLLOW), and so does a FIFO with no reader (O_NONBLOCK); a
    // FIFO with a reader, or a file with a second name, opens and is found out by fstat.
    if (fd < 0 || fstat(fd, &stav) != 0 || !S_ISREG(stav.st_mode) || stav.st_nlink != 1) {
        if (fd >= 0) close(fd);
        unlink(cesta.c_str());
        // O_EXCL makes this open fail if something took the name after the unlink; a failed unlink
        // shows here too.
        fd = open(cesta.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0644);
    }
    return fd;
}

int otevri_docasny(const std::string &kde) {
    std::string vzor = text_cesty(cesta_utf8(kde) / "gomoku-match-games-XXXXXX");
    const int fd = mkostemp(vzor.data(), O_CLOEXEC);
    // The nameless file lives on until its descriptor is closed.
    if (fd >= 0) unlink(vzor.c_str());
    return fd;
}

std::string nova_slozka(const std::string &kde, const std::string &predpona) {
    std::string vzor = text_cesty(cesta_utf8(kde) / (predpona + "XXXXXX"));
    return mkdtemp(vzor.data()) == nullptr ? "" : vzor;
}

ssize_t cti_na(int fd, void *kam, size_t kolik, uint64_t posun) {
    return pread(fd, kam, kolik, static_cast<off_t>(posun));
}

ssize_t zapis_na(int fd, const void *co, size_t kolik, uint64_t posun) {
    return pwrite(fd, co, kolik, static_cast<off_t>(posun));
}

Druh druh_cesty(const std::string &cesta, std::string &duvod) {
    struct stat stav;
    if (stat(cesta.c_str(), &stav) != 0) {
        // stat follows links, so a link to nothing also counts as nothing there.
        if (errno == ENOENT) return Druh::ZADNY;
        duvod = std::strerror(errno);
        return Druh::CHYBA;
    }
    if (S_ISDIR(stav.st_mode)) return Druh::SLOZKA;
    if (S_ISFIFO(stav.st_mode) || S_ISCHR(stav.st_mode)) return Druh::PROUD;
    return S_ISREG(stav.st_mode) ? Druh::SOUBOR : Druh::JINY;
}

std::string nelze_psat(const std::string &cesta) {
    return access(cesta.c_str(), W_OK) == 0 ? "" : std::strerror(errno);
}

bool spustitelny(const std::string &cesta) { return access(cesta.c_str(), X_OK) == 0; }

} // namespace zapas
