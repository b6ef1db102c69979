#include "opustene.h"

#include "hygiena.h"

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
    for (int pole = 3; pole <= 22 && *p != '\0'; ++pole) {
        while (*p == ' ') ++p;
        if (pole == 22) return std::strtoull(p, nullptr, 10);
        while (*p != ' ' && *p != '\0') ++p;
    }
    return 0;
}

// The owner named by PREFIX-<pid>-<start>-XXXXXX, or false for another name.
bool vlastnik(const char *jmeno, const std::string &predpona, long &pid,
              unsigned long long &zacatek) {
    if (std::strncmp(jmeno, predpona.c_str(), predpona.size()) != 0 ||
        jmeno[predpona.size()] != '-')
        return false;
    const char *p = jmeno + predpona.size() + 1;
    char *konec;
    errno = 0;
    pid = std::strtol(p, &konec, 10);
    if (konec == p || *konec != '-' || pid <= 0 || errno != 0) return false;
    p = konec + 1;
    zacatek = std::strtoull(p, &konec, 10);
    if (konec == p || *konec != '-' || zacatek == 0 || errno != 0) return false;
    return std::strlen(konec + 1) == 6;
}

} // namespace

std::string novy_adresar(const std::string &misto, const std::string &predpona, int &chyba) {
    static const unsigned long long muj_zacatek = zacatek_procesu(getpid());
    std::string vzor = misto + "/" + predpona + "-" + std::to_string(getpid()) + "-" +
                       std::to_string(muj_zacatek) + "-XXXXXX";
    if (mkdtemp(vzor.data()) == nullptr) {
        chyba = errno;
        return "";
    }
    return vzor;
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
        if (zacatek_procesu(pid) == zacatek) continue; // its owner still runs
        odstraneno += odstran_strom(misto + "/" + d->d_name);
    }
    closedir(slozka);
    return odstraneno;
}

} // namespace spoustec
