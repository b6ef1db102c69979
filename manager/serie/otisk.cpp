#include "serie/otisk.h"

#include "spoustec.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zapas {

std::string sha256_souboru(const std::string &cesta) {
    const auto chyba = [&](const std::string &co) {
        return std::runtime_error("engine file " + spoustec::bezpecny_text(cesta) + ": " + co);
    };
    const spoustec::Fd soubor(open(cesta.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (soubor.fd < 0) throw chyba(std::strerror(errno));
    // A FIFO or a device would be read without end, or not be the engine.
    struct stat stav {};
    if (fstat(soubor.fd, &stav) != 0 || !S_ISREG(stav.st_mode)) throw chyba("not a regular file");
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> kontext(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    if (!kontext || EVP_DigestInit_ex(kontext.get(), EVP_sha256(), nullptr) != 1)
        throw chyba("SHA-256 is not at hand");
    char blok[65536];
    for (;;) {
        const ssize_t n = read(soubor.fd, blok, sizeof blok);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw chyba(std::strerror(errno));
        if (n == 0) break;
        EVP_DigestUpdate(kontext.get(), blok, static_cast<size_t>(n));
    }
    unsigned char otisk[EVP_MAX_MD_SIZE];
    unsigned int delka = 0;
    if (EVP_DigestFinal_ex(kontext.get(), otisk, &delka) != 1) throw chyba("SHA-256 failed");
    static const char cislice[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < delka; ++i) {
        text += cislice[otisk[i] >> 4];
        text += cislice[otisk[i] & 15];
    }
    return text;
}

std::string soubor_enginu(const Prikaz &prikaz, const std::string &hlavni) {
    std::error_code chyba;
    const auto je_soubor = [&](const fs::path &p) { return fs::is_regular_file(p, chyba); };
    if (hlavni != prikaz.program) {
        if (je_soubor(hlavni)) return fs::absolute(hlavni).lexically_normal().string();
        if (!prikaz.adresar.empty() && fs::path(hlavni).is_relative() &&
            je_soubor(fs::path(prikaz.adresar) / hlavni))
            return (fs::path(prikaz.adresar) / hlavni).lexically_normal().string();
    }
    return fs::absolute(prikaz.program).lexically_normal().string();
}

} // namespace zapas
