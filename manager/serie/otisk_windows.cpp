/*
 * Computes SHA-256 through Windows BCrypt, holding an algorithm provider and a hash made from it;
 * both exist or stav_ is null, so pripraven() must be asked before pridej or dokonci.
 */
#include "serie/otisk.h"

#include <windows.h>

#include <bcrypt.h>

namespace zapas {

struct Sha256::Stav {
    BCRYPT_ALG_HANDLE algoritmus;
    BCRYPT_HASH_HANDLE hash;
};

Sha256::Sha256() {
    BCRYPT_ALG_HANDLE algoritmus = nullptr;
    if (BCryptOpenAlgorithmProvider(&algoritmus, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) return;
    BCRYPT_HASH_HANDLE hash = nullptr;
    // Given no buffer for the hash object, BCrypt allocates that memory itself.
    if (BCryptCreateHash(algoritmus, &hash, nullptr, 0, nullptr, 0, 0) != 0) {
        BCryptCloseAlgorithmProvider(algoritmus, 0);
        return;
    }
    stav_ = new Stav{algoritmus, hash};
}

Sha256::~Sha256() {
    if (!stav_) return;
    // The hash goes before the provider it was created from.
    BCryptDestroyHash(stav_->hash);
    BCryptCloseAlgorithmProvider(stav_->algoritmus, 0);
    delete stav_;
}

void Sha256::pridej(const void *data, size_t delka) {
    // BCrypt takes at most a ULONG at once; a block here is far less.
    BCryptHashData(stav_->hash, static_cast<PUCHAR>(const_cast<void *>(data)),
                   static_cast<ULONG>(delka), 0);
}

bool Sha256::dokonci(unsigned char (&otisk)[DELKA]) {
    return BCryptFinishHash(stav_->hash, otisk, DELKA, 0) == 0;
}

} // namespace zapas
