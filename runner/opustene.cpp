/*
 * Writes the maker's pid and process start time into directory names and write marks, and later
 * removes the entries whose recorded process no longer runs. Both sweeps parse each name back with
 * vlastnik or pisatel, check the entry's type and owner, and only then compare the recorded start
 * with the one /proc gives for that pid now. The names carry all that passes from one process to
 * the next.
 */
#include "opustene.h"

#include "hygiena.h"
#include "opustene_jmena.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace spoustec {

namespace {

// The start time of the process, field 22 of /proc/PID/stat; 0 when there is
// no such process. The name in field 2 may hold blanks and parentheses, so
// the fields are counted from its last ')'.
unsigned long long zacatek_procesu(long pid) {
    char cesta[64];
    std::snprintf(cesta, sizeof cesta, "/proc/%ld/stat", pid);
    const int fd = open(cesta, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[1024];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return 0;
    text[n] = '\0';
    const char *za_jmenem = std::strrchr(text, ')');
    if (za_jmenem == nullptr) return 0;
    // Fields 3 to 21 come before the start time.
    const char *p = za_jmenem + 1;
    // For "7 (a b) S 1 ..." the scan begins at S as field 3, steps over 19 fields and parses the
    // 22nd; a text that ends sooner gives 0.
    for (int pole = 3; pole <= 22 && *p != '\0'; ++pole) {
        while (*p == ' ') ++p;
        if (pole == 22) return std::strtoull(p, nullptr, 10);
        while (*p != ' ' && *p != '\0') ++p;
    }
    return 0;
}

} // namespace

std::string novy_adresar(const std::string &misto, const std::string &predpona, int &chyba) {
    static const unsigned long long muj_zacatek = zacatek_procesu(getpid());
    std::string vzor = misto + "/" + predpona + "-" + std::to_string(getpid()) + "-" +
                       std::to_string(muj_zacatek) + "-XXXXXX";
    // mkdtemp replaces the X's in place, so vzor holds the finished path afterwards.
    if (mkdtemp(vzor.data()) == nullptr) {
        chyba = errno;
        return "";
    }
    return vzor;
}

namespace {

// The mark and the sweep both take the name from here, so a replaced character or the "localhost"
// fallback still matches on both sides.
std::string jmeno_stroje() {
    char jmeno[256] = {};
    if (gethostname(jmeno, sizeof jmeno - 1) != 0 || jmeno[0] == '\0') return "localhost";
    // Only what a file name holds well: a host name is letters, digits, '-', '.'.
    for (char *c = jmeno; *c; ++c)
        if (*c == '/' || static_cast<unsigned char>(*c) < 0x21) *c = '_';
    return jmeno;
}

} // namespace

std::string znacka_zapisu() {
    static const std::string znacka = jmeno_stroje() + "-" + std::to_string(getpid()) + "-" +
                                      std::to_string(zacatek_procesu(getpid()));
    return znacka;
}

size_t uklid_rozepsane(const std::string &slozka) {
    DIR *d = opendir(slozka.c_str());
    if (d == nullptr) return 0;
    const std::string stroj = jmeno_stroje();
    size_t odstraneno = 0;
    for (const dirent *polozka; (polozka = readdir(d)) != nullptr;) {
        long pid;
        unsigned long long zacatek;
        if (!pisatel(polozka->d_name, stroj, pid, zacatek)) continue;
        struct stat stav;
        // A symbolic link is examined itself, not its target, so it fails the regular file test
        // and stays.
        if (fstatat(dirfd(d), polozka->d_name, &stav, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(stav.st_mode) || stav.st_uid != geteuid())
            continue;
        // A reused pid gives another start and a missing process gives 0, which pisatel refuses as
        // a recorded start, so neither can equal zacatek.
        if (zacatek_procesu(pid) == zacatek) continue; // its writer still runs
        odstraneno += unlinkat(dirfd(d), polozka->d_name, 0) == 0;
    }
    closedir(d);
    return odstraneno;
}

size_t uklid_opustene(const std::string &misto, const std::string &predpona) {
    DIR *slozka = opendir(misto.c_str());
    if (slozka == nullptr) return 0;
    size_t odstraneno = 0;
    for (const dirent *d; (d = readdir(slozka)) != nullptr;) {
        long pid;
        unsigned long long zacatek;
        if (!vlastnik(d->d_name, predpona, pid, zacatek)) continue;
        struct stat stav;
        if (fstatat(dirfd(slozka), d->d_name, &stav, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(stav.st_mode) || stav.st_uid != geteuid())
            continue;
        // Must come before the removal: equal pid and start mean the directory is still in use.
        if (zacatek_procesu(pid) == zacatek) continue; // its owner still runs
        odstraneno += odstran_strom(misto + "/" + d->d_name);
    }
    closedir(slozka);
    return odstraneno;
}

} // namespace spoustec
