/*
 * Computes SHA-256 through OpenSSL's EVP interface, one context per object: started in the
 * constructor, fed by pridej, finished once by dokonci.
 */
#include "serie/otisk.h"

#include <openssl/evp.h>

#include <algorithm>

namespace zapas {

struct Sha256::Stav {
    EVP_MD_CTX *kontext;
};

Sha256::Sha256() {
    EVP_MD_CTX *kontext = EVP_MD_CTX_new();
    // stav_ stays null unless the digest has started, so pripraven() must be asked before pridej
    // or dokonci, which dereference it.
    if (kontext && EVP_DigestInit_ex(kontext, EVP_sha256(), nullptr) == 1)
        stav_ = new Stav{kontext};
    else
        EVP_MD_CTX_free(kontext);
}

Sha256::~Sha256() {
    if (stav_) EVP_MD_CTX_free(stav_->kontext);
    delete stav_;
}

void Sha256::pridej(const void *data, size_t delka) {
    EVP_DigestUpdate(stav_->kontext, data, delka);
}

bool Sha256::dokonci(unsigned char (&otisk)[DELKA]) {
    unsigned char vysledek[EVP_MAX_MD_SIZE];
    unsigned int delka = 0;
    if (EVP_DigestFinal_ex(stav_->kontext, vysledek, &delka) != 1 || delka != DELKA) return false;
    std::copy(vysledek, vysledek + DELKA, otisk);
    return true;
}

} // namespace zapas
