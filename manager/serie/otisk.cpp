/*
 * Turns an engine's command into a fingerprint of its file. soubor_enginu works only on paths and
 * settles which file stands for the engine; sha256_souboru opens a path, feeds its bytes to Sha256
 * block by block and writes the digest as text. Neither calls the other, and a failure to read
 * shows up only in the second, as an exception.
 */
#include "serie/otisk.h"

#include "hra/soubory.h"
#include "spoustec.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zapas {

std::string sha256_souboru(const std::string &cesta) {
    const auto chyba = [&](const std::string &co) {
        return std::runtime_error("engine file " + spoustec::bezpecny_text(cesta) + ": " + co);
    };
    const spoustec::Fd soubor(otevri_cteni(cesta));
    if (soubor.fd < 0) throw chyba(std::strerror(errno));
    // A FIFO or a device would be read without end, or not be the engine.
    struct stat stav {};
    // Asking the open descriptor, not the path, makes the check hold for the very file that is
    // read below.
    if (fstat(soubor.fd, &stav) != 0 || !S_ISREG(stav.st_mode)) throw chyba("not a regular file");
    Sha256 sha;
    if (!sha.pripraven()) throw chyba("SHA-256 is not at hand");
    char blok[65536];
    for (;;) {
        const ssize_t n = read(soubor.fd, blok, sizeof blok);
        // A read interrupted by a signal delivered no bytes, so repeating it leaves the digest
        // unaffected.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw chyba(std::strerror(errno));
        if (n == 0) break;
        sha.pridej(blok, static_cast<size_t>(n));
    }
    unsigned char otisk[Sha256::DELKA];
    if (!sha.dokonci(otisk)) throw chyba("SHA-256 failed");
    static const char cislice[] = "0123456789abcdef";
    std::string text;
    // The high half of a byte comes first: 0x3f gives "3f".
    for (const unsigned char bajt : otisk) {
        text += cislice[bajt >> 4];
        text += cislice[bajt & 15];
    }
    return text;
}

std::string soubor_enginu(const Prikaz &prikaz, const std::string &hlavni) {
    std::error_code chyba;
    const auto je_soubor = [&](const fs::path &p) { return fs::is_regular_file(p, chyba); };
    if (hlavni != prikaz.program) {
        const fs::path cesta = cesta_utf8(hlavni);
        if (je_soubor(cesta)) return text_cesty(fs::absolute(cesta).lexically_normal());
        if (!prikaz.adresar.empty() && cesta.is_relative() &&
            je_soubor(cesta_utf8(prikaz.adresar) / cesta))
            return text_cesty((cesta_utf8(prikaz.adresar) / cesta).lexically_normal());
    }
    // The fallback is not tested for being a file, and symbolic links stay unresolved because the
    // path is tidied as text only.
    return text_cesty(fs::absolute(cesta_utf8(prikaz.program)).lexically_normal());
}

} // namespace zapas
