#include "hygiena.h"

#include "opustene.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace spoustec {

namespace {

// The directories from below the trusted root down to the working directory.
std::vector<std::string> cesty_dolu(const std::string &koren, const std::string &adresar) {
    std::vector<std::string> cesty;
    size_t od = adresar.rfind('/');
    if (!koren.empty() && adresar.size() > koren.size() + 1 &&
        adresar.compare(0, koren.size(), koren) == 0 && adresar[koren.size()] == '/')
        od = koren.size();
    for (size_t lomitko = adresar.find('/', od + 1); lomitko != std::string::npos;
         lomitko = adresar.find('/', lomitko + 1))
        cesty.push_back(adresar.substr(0, lomitko));
    cesty.push_back(adresar);
    return cesty;
}

bool zapis_cele(int fd, std::string_view obsah) {
    while (!obsah.empty()) {
        const ssize_t n = write(fd, obsah.data(), obsah.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        obsah.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Closes a file just written: whether the writes and the close both went
// well; if not, cislo is the errno of the first of them that failed.
bool zavri_zapsany(Fd &fd, bool zapsano, int &cislo) {
    cislo = errno;
    const int zavreno = close(fd.fd);
    fd.fd = -1;
    if (zapsano && zavreno != 0) cislo = errno;
    return zapsano && zavreno == 0;
}

std::string zapis_do(int adresar_fd, const std::string &adresar, const std::string &jmeno,
                     std::string_view obsah, bool prepsat) {
    const std::string cesta = adresar + "/" + jmeno;
    // A name of this writer's own: another process or thread writing the same
    // name at once must neither take nor remove this one's half-written file,
    // and the next run in the folder knows it for a dead writer's (opustene.h).
    static std::atomic<unsigned long> poradi{0};
    const std::string docasny =
        "." + jmeno + "." + znacka_zapisu() + "-" + std::to_string(poradi++) + ".part";
    Fd fd(openat(adresar_fd, docasny.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 0644));
    if (fd.fd < 0 && errno == EEXIST) {
        // Left by an engine, or by a write that failed: whatever it is, it goes.
        odstran_strom(adresar + "/" + docasny);
        fd.fd = openat(adresar_fd, docasny.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    if (fd.fd < 0) return chyba_cesty("write", cesta, errno);
    const bool zapsano = zapis_cele(fd.fd, obsah);
    int cislo;
    if (!zavri_zapsany(fd, zapsano, cislo)) {
        unlinkat(adresar_fd, docasny.c_str(), 0);
        return chyba_cesty("write", cesta, cislo);
    }
    int prejmenovano;
    if (prepsat) {
        prejmenovano = renameat(adresar_fd, docasny.c_str(), adresar_fd, jmeno.c_str());
        if (prejmenovano != 0 && (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST)) {
            // A directory in the way: it goes, with all it holds.
            odstran_strom(cesta);
            prejmenovano = renameat(adresar_fd, docasny.c_str(), adresar_fd, jmeno.c_str());
        }
    } else {
        prejmenovano =
            renameat2(adresar_fd, docasny.c_str(), adresar_fd, jmeno.c_str(), RENAME_NOREPLACE);
        if (prejmenovano != 0 && errno == EINVAL) {
            // A file system without the flag: a new link fails just the same.
            prejmenovano = linkat(adresar_fd, docasny.c_str(), adresar_fd, jmeno.c_str(), 0);
            if (prejmenovano == 0) unlinkat(adresar_fd, docasny.c_str(), 0);
        }
    }
    if (prejmenovano != 0) {
        cislo = errno;
        unlinkat(adresar_fd, docasny.c_str(), 0);
        if (cislo == EEXIST) return cesta + " already exists";
        return chyba_cesty("write", cesta, cislo);
    }
    return "";
}

const char *druh_souboru(mode_t druh) {
    if (S_ISDIR(druh)) return "is a directory";
    if (S_ISFIFO(druh)) return "is a FIFO";
    if (S_ISLNK(druh)) return "is a symbolic link";
    if (S_ISCHR(druh) || S_ISBLK(druh)) return "is a device";
    if (S_ISSOCK(druh)) return "is a socket";
    return "is not a regular file";
}

} // namespace

std::string chyba_cesty(const std::string &co, const std::string &cesta, int cislo) {
    return "cannot " + co + " " + cesta + ": " + std::strerror(cislo);
}

namespace {

// Every directory above cesta made, where missing. Returns "" or the reason.
std::string udelej_nad(const std::string &cesta) {
    for (size_t lomitko = cesta.find('/', 1); lomitko != std::string::npos;
         lomitko = cesta.find('/', lomitko + 1)) {
        const std::string nad = cesta.substr(0, lomitko);
        if (mkdir(nad.c_str(), 0700) != 0 && errno != EEXIST)
            return chyba_cesty("make", nad, errno);
    }
    return "";
}

// A directory on the way that stands: its permissions given back, or, when
// it is no directory (a link, a file an engine put there), removed. Whether
// it must be made again is in znovu.
std::string oprav(const std::string &cesta, const struct stat &stav, bool &znovu) {
    znovu = !S_ISDIR(stav.st_mode);
    if (znovu) return odstran_strom(cesta) ? "" : chyba_cesty("remove", cesta, errno);
    if ((stav.st_mode & 0700) != 0700 && chmod(cesta.c_str(), 0700) != 0)
        return chyba_cesty("restore the permissions of", cesta, errno);
    return "";
}

} // namespace

std::string obnov_adresar(const std::string &koren, const std::string &adresar) {
    const std::vector<std::string> cesty = cesty_dolu(koren, adresar);
    for (const std::string &cesta : cesty) {
        struct stat stav;
        std::string chyba;
        bool znovu = true;
        if (lstat(cesta.c_str(), &stav) == 0)
            chyba = oprav(cesta, stav, znovu);
        else if (&cesta == &cesty.front())
            chyba = udelej_nad(cesta); // missing from the top: what is above it too
        if (!chyba.empty()) return chyba;
        if (znovu && mkdir(cesta.c_str(), 0700) != 0 && errno != EEXIST)
            return chyba_cesty("make", cesta, errno);
    }
    return "";
}

bool bez_odkazu(const std::string &koren, const std::string &adresar, struct stat &stav) {
    for (const std::string &cesta : cesty_dolu(koren, adresar)) {
        if (lstat(cesta.c_str(), &stav) != 0 || !S_ISDIR(stav.st_mode)) return false;
        if ((stav.st_mode & 0700) != 0700) chmod(cesta.c_str(), 0700);
    }
    return true;
}

// A file of a move, written where it stands when that is a plain file of
// ours: regular, linked from nowhere else, readable and writable by its owner.
// Nothing of the engine runs between its moves, so that is as safe as a new
// file renamed over the name, and far cheaper. Anything else there (a link, a
// FIFO, a device, a directory, a hard link, a file made unwritable) is
// replaced as zapis_do replaces it; nothing is written before the check.
std::string prepis(int adresar_fd, const std::string &adresar, const std::string &jmeno,
                   std::string_view obsah) {
    Fd fd(openat(adresar_fd, jmeno.c_str(),
                 O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    struct stat stav;
    if (fd.fd < 0 || fstat(fd.fd, &stav) != 0 || !S_ISREG(stav.st_mode) || stav.st_nlink != 1 ||
        (stav.st_mode & 07600) != 0600)
        return zapis_do(adresar_fd, adresar, jmeno, obsah, true);
    bool zapsano = true;
    for (size_t hotovo = 0; zapsano && hotovo < obsah.size();) {
        const ssize_t n =
            pwrite(fd.fd, obsah.data() + hotovo, obsah.size() - hotovo, static_cast<off_t>(hotovo));
        if (n < 0 && errno == EINTR) continue;
        zapsano = n > 0;
        if (zapsano) hotovo += static_cast<size_t>(n);
    }
    if (zapsano && static_cast<uintmax_t>(stav.st_size) > obsah.size())
        zapsano = ftruncate(fd.fd, static_cast<off_t>(obsah.size())) == 0;
    int cislo;
    if (!zavri_zapsany(fd, zapsano, cislo))
        return chyba_cesty("write", adresar + "/" + jmeno, cislo);
    return "";
}

Precteny precti_soubor(int adresar_fd, const char *jmeno, size_t mez) {
    Precteny precteny;
    Fd fd(openat(adresar_fd, jmeno, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.fd < 0) {
        if (errno == ENOENT) return precteny;
        precteny.stav = Precteny::VADNY;
        struct stat stav;
        if (errno == ELOOP ||
            (fstatat(adresar_fd, jmeno, &stav, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(stav.st_mode)))
            precteny.duvod = "is a symbolic link";
        else
            precteny.duvod = std::string("cannot be read: ") + std::strerror(errno);
        return precteny;
    }
    struct stat stav;
    if (fstat(fd.fd, &stav) != 0 || !S_ISREG(stav.st_mode)) {
        precteny.stav = Precteny::VADNY;
        precteny.duvod = druh_souboru(stav.st_mode);
        return precteny;
    }
    precteny.stav = Precteny::PRECTEN;
    precteny.obsah.resize(mez + 1);
    size_t mame = 0;
    while (mame < mez + 1) {
        const size_t chci = mez + 1 - mame;
        const ssize_t n = read(fd.fd, precteny.obsah.data() + mame, chci);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            precteny.stav = Precteny::VADNY;
            precteny.duvod = std::string("cannot be read: ") + std::strerror(errno);
            precteny.obsah.clear();
            return precteny;
        }
        if (n == 0) break;
        mame += static_cast<size_t>(n);
        // A regular file read short is read to its end.
        if (static_cast<size_t>(n) < chci) break;
    }
    precteny.delsi = mame > mez;
    precteny.obsah.resize(std::min(mame, mez));
    return precteny;
}

Fd otevri_ke_cteni(const std::string &cesta) {
    Fd fd(open(cesta.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat stav;
    if (fd.fd < 0 || fstat(fd.fd, &stav) != 0)
        throw std::runtime_error(cesta + ": cannot be read: " + std::strerror(errno));
    if (!S_ISREG(stav.st_mode))
        throw std::runtime_error(cesta + ": " + druh_souboru(stav.st_mode) + ", not a file");
    return fd;
}

std::string precti_cely(const std::string &cesta, size_t mez, const std::string &co) {
    const auto chyba = [&](const std::string &proc) {
        return std::runtime_error(cesta + ": " + proc);
    };
    const auto nelze = [&](int cislo) {
        return chyba(std::string("cannot be read: ") + std::strerror(cislo));
    };
    const auto velky = [&] {
        return chyba("larger than " + std::to_string(mez) + " bytes, too large for " + co);
    };
    const Fd fd = otevri_ke_cteni(cesta);
    struct stat stav;
    if (fstat(fd.fd, &stav) != 0) throw nelze(errno);
    if (static_cast<uintmax_t>(stav.st_size) > mez) throw velky();
    // The size said is only a hint (a file may grow while it is read): what
    // is read stops one byte past the cap.
    std::string text(static_cast<size_t>(stav.st_size) + 1, '\0');
    size_t mame = 0;
    for (;;) {
        if (mame == text.size()) {
            if (mame > mez) throw velky();
            text.resize(std::min(mez + 1, std::max<size_t>(mame * 2, 65536)));
        }
        const ssize_t n = read(fd.fd, text.data() + mame, text.size() - mame);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw nelze(errno);
        if (n == 0) break;
        mame += static_cast<size_t>(n);
    }
    if (mame > mez) throw velky();
    text.resize(mame);
    return text;
}

bool odstran_strom(const std::string &cesta) {
    struct stat stav;
    if (lstat(cesta.c_str(), &stav) != 0) return errno == ENOENT;
    if (!S_ISDIR(stav.st_mode)) return unlink(cesta.c_str()) == 0 || errno == ENOENT;
    if ((stav.st_mode & 0700) != 0700) chmod(cesta.c_str(), 0700);
    Fd fd(open(cesta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.fd >= 0) {
        DIR *adresar = fdopendir(fd.fd);
        if (adresar != nullptr) {
            fd.fd = -1; // closedir closes it
            std::vector<std::string> jmena;
            while (const dirent *polozka = readdir(adresar)) {
                const std::string jmeno = polozka->d_name;
                if (jmeno != "." && jmeno != "..") jmena.push_back(jmeno);
            }
            closedir(adresar);
            for (const std::string &jmeno : jmena) odstran_strom(cesta + "/" + jmeno);
        }
    }
    return rmdir(cesta.c_str()) == 0 || errno == ENOENT;
}

std::string zapis_soubor(const std::string &adresar, const std::string &jmeno,
                         std::string_view obsah, bool prepsat) {
    Fd fd(open(adresar.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd < 0) return chyba_cesty("write", adresar + "/" + jmeno, errno);
    return zapis_do(fd.fd, adresar, jmeno, obsah, prepsat);
}

std::string misto_pro_adresare() {
    if (const char *tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') return tmp;
    struct stat stav;
    if (stat("/dev/shm", &stav) == 0 && S_ISDIR(stav.st_mode) &&
        access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    return "/tmp";
}

namespace {

// How long a write into a pipe or a device may still go on after the stop:
// a reader that takes it gets the whole file, one that does not, no wait.
constexpr int DOBEH_MS = 500;

// Waits until fd takes more, or the stop and then DOBEH_MS have come (the
// moment of the stop kept in zastaveno_v). False when it is time to give up.
bool pockej_na_zapis(int fd, int zastav, std::chrono::steady_clock::time_point &zastaveno_v) {
    using hodiny = std::chrono::steady_clock;
    const bool zastaveno = zastaveno_v != hodiny::time_point{};
    int zbyva = -1;
    if (zastaveno) {
        const auto uplynulo = hodiny::now() - zastaveno_v;
        zbyva = static_cast<int>(
            DOBEH_MS - std::chrono::duration_cast<std::chrono::milliseconds>(uplynulo).count());
        if (zbyva <= 0) return false;
    }
    pollfd cekani[2] = {{fd, POLLOUT, 0}, {zastaveno ? -1 : zastav, POLLIN, 0}};
    const int n = poll(cekani, 2, zbyva);
    if (n < 0 && errno != EINTR) return false;
    if (cekani[1].revents != 0) zastaveno_v = hodiny::now();
    return true;
}

// A stream into a file descriptor that keeps the first write's error. A
// descriptor that does not block (a pipe, a device) is waited for until the
// stop raises zastav, and DOBEH_MS after it.
class ProudDoSouboru : public std::streambuf {
  public:
    explicit ProudDoSouboru(int fd, int zastav = -1) : fd_(fd), zastav_(zastav) {
        setp(blok_, blok_ + sizeof blok_);
    }
    int chyba() const { return chyba_; }
    bool zastaveno() const { return zastaveno_; }

  protected:
    int_type overflow(int_type znak) override {
        if (!vyprazdni()) return traits_type::eof();
        if (traits_type::eq_int_type(znak, traits_type::eof())) return traits_type::not_eof(znak);
        *pptr() = traits_type::to_char_type(znak);
        pbump(1);
        return znak;
    }
    int sync() override { return vyprazdni() ? 0 : -1; }

  private:
    bool vyprazdni() {
        for (const char *od = pbase(); chyba_ == 0 && od < pptr();) {
            const ssize_t n = write(fd_, od, static_cast<size_t>(pptr() - od));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                if (!pockej_na_zapis(fd_, zastav_, stop_)) zastaveno_ = true, chyba_ = EAGAIN;
                continue;
            }
            if (n <= 0)
                chyba_ = n < 0 ? errno : EIO;
            else
                od += n;
        }
        setp(blok_, blok_ + sizeof blok_);
        return chyba_ == 0;
    }
    int fd_, zastav_;
    int chyba_ = 0;
    bool zastaveno_ = false;
    std::chrono::steady_clock::time_point stop_{};
    char blok_[1 << 16];
};

// A device or a FIFO opened for writing without blocking: a FIFO with no
// reader yet is tried again every 20 ms until one comes or the stop.
// Throws what went wrong.
Fd otevri_k_zapisu(const std::string &cesta, int zastav) {
    for (;;) {
        Fd fd(open(cesta.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (fd.fd >= 0) return fd;
        if (errno != ENXIO) throw std::runtime_error(chyba_cesty("write", cesta, errno));
        pollfd stop{zastav, POLLIN, 0};
        if (poll(&stop, 1, 20) > 0)
            throw std::runtime_error("cannot write " + cesta +
                                     ": the FIFO had no reader when the manager was stopped");
    }
}

void zapis_do_zarizeni(const std::string &cesta, const std::function<void(std::ostream &)> &zapis,
                       int zastav) {
    Fd fd = otevri_k_zapisu(cesta, zastav);
    ProudDoSouboru proud(fd.fd, zastav);
    std::ostream vystup(&proud);
    zapis(vystup);
    vystup.flush();
    if (proud.zastaveno())
        throw std::runtime_error("cannot write " + cesta +
                                 ": its reader took too little when the manager was stopped");
    int chyba = proud.chyba();
    if (close(fd.fd) != 0 && chyba == 0) chyba = errno;
    fd.fd = -1;
    if (chyba != 0) throw std::runtime_error(chyba_cesty("write", cesta, chyba));
}

} // namespace

void zapis_cely(const std::string &cesta, const std::function<void(std::ostream &)> &zapis,
                int zastav) {
    // A device or a FIFO (/dev/null, /dev/stdout, a pipe to a reader) is
    // written into as it is: a file renamed over it would put a plain file
    // in its place.
    struct stat stav;
    if (stat(cesta.c_str(), &stav) == 0 && !S_ISREG(stav.st_mode) && !S_ISDIR(stav.st_mode))
        return zapis_do_zarizeni(cesta, zapis, zastav);
    // Made with the user's umask, as every other file of a results folder is
    // (mkstemp's would be 0600, unreadable to the others who share it); the
    // name is this writer's own, tried again should one be left over.
    static std::atomic<unsigned long> poradi{0};
    std::string docasny;
    int fd = -1;
    for (int pokus = 0; fd < 0 && pokus < 100; ++pokus) {
        docasny = cesta + "." + znacka_zapisu() + "-" + std::to_string(poradi++) + ".part";
        fd = open(docasny.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throw std::runtime_error("cannot write " + cesta + ": " + std::strerror(errno));
    int chyba_zapisu = 0;
    try {
        ProudDoSouboru proud(fd);
        std::ostream vystup(&proud);
        zapis(vystup);
        vystup.flush();
        chyba_zapisu = proud.chyba();
    } catch (...) {
        close(fd);
        unlink(docasny.c_str());
        throw;
    }
    bool dobre = chyba_zapisu == 0;
    if (close(fd) != 0 && dobre) dobre = false;
    if (dobre && std::rename(docasny.c_str(), cesta.c_str()) != 0) dobre = false;
    if (!dobre) {
        const int chyba = chyba_zapisu ? chyba_zapisu : errno;
        unlink(docasny.c_str());
        throw std::runtime_error("cannot write " + cesta + ": " + std::strerror(chyba));
    }
}

void zapis_cely(const std::string &cesta, const std::string &text, int zastav) {
    zapis_cely(
        cesta,
        [&](std::ostream &vystup) {
            vystup.write(text.data(), static_cast<std::streamsize>(text.size()));
        },
        zastav);
}

} // namespace spoustec
