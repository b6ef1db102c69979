#include "serie/otisk.h"

#include <windows.h>

#include <bcrypt.h>

namespace zapas {

Sha256::Sha256() {
    BCRYPT_ALG_HANDLE algoritmus = nullptr;
    if (BCryptOpenAlgorithmProvider(&algoritmus, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) return;
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (BCryptCreateHash(algoritmus, &hash, nullptr, 0, nullptr, 0, 0) != 0) {
        BCryptCloseAlgorithmProvider(algoritmus, 0);
        return;
    }
    algoritmus_ = algoritmus;
    kontext_ = hash;
}

Sha256::~Sha256() {
    if (kontext_) BCryptDestroyHash(static_cast<BCRYPT_HASH_HANDLE>(kontext_));
    if (algoritmus_) BCryptCloseAlgorithmProvider(static_cast<BCRYPT_ALG_HANDLE>(algoritmus_), 0);
}

void Sha256::pridej(const void *data, size_t delka) {
    // BCrypt takes at most a ULONG at once; a block here is far less.
    BCryptHashData(static_cast<BCRYPT_HASH_HANDLE>(kontext_),
                   static_cast<PUCHAR>(const_cast<void *>(data)), static_cast<ULONG>(delka), 0);
}

bool Sha256::dokonci(unsigned char (&otisk)[DELKA]) {
    return BCryptFinishHash(static_cast<BCRYPT_HASH_HANDLE>(kontext_), otisk, DELKA, 0) == 0;
}

} // namespace zapas
