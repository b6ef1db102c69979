#include "serie/otisk.h"

#include <openssl/evp.h>

#include <algorithm>

namespace zapas {

Sha256::Sha256() {
    EVP_MD_CTX *kontext = EVP_MD_CTX_new();
    if (kontext && EVP_DigestInit_ex(kontext, EVP_sha256(), nullptr) == 1)
        kontext_ = kontext;
    else
        EVP_MD_CTX_free(kontext);
}

Sha256::~Sha256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX *>(kontext_)); }

void Sha256::pridej(const void *data, size_t delka) {
    EVP_DigestUpdate(static_cast<EVP_MD_CTX *>(kontext_), data, delka);
}

bool Sha256::dokonci(unsigned char (&otisk)[DELKA]) {
    unsigned char vysledek[EVP_MAX_MD_SIZE];
    unsigned int delka = 0;
    if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX *>(kontext_), vysledek, &delka) != 1 ||
        delka != DELKA)
        return false;
    std::copy(vysledek, vysledek + DELKA, otisk);
    return true;
}

} // namespace zapas
