/*
 * Does the manager's file work through the Win32 API while keeping the POSIX manner of its
 * callers: descriptors, -1 and errno. A path is turned to UTF-16 and opened as a handle, which is
 * checked where links matter and then wrapped by descriptor(). Failures go through cislo_chyby(),
 * mostly by way of selhalo(). Reads and writes at an offset go back from the descriptor to its
 * handle.
 */
#include "hra/soubory.h"

#include "siroke_znaky.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <random>
#include <windows.h>

namespace zapas {

namespace {

// errno for what GetLastError() says, so that callers tell the reason in the
// same words on every system.
int cislo_chyby(DWORD chyba) {
    // Several system codes fold into one errno, and one not listed here reads as EIO, so the exact
    // Windows reason is lost past this point.
    switch (chyba) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    // Set by otevri_bez_odkazu() itself when it refuses a link.
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}

// Call it straight after the failed call: another API call in between, even CloseHandle, may
// replace the code that GetLastError() returns.
int selhalo() {
    errno = cislo_chyby(GetLastError());
    return -1;
}

// Others may read, write, rename or delete a file while it is open here, as POSIX allows.
constexpr DWORD SDILENI = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The handle as a descriptor of the C runtime, in binary mode: no byte of
// ours is turned into another.
int descriptor(HANDLE h, int rezim) {
    // On success the descriptor owns the handle, and closing the one closes the other. On failure
    // the handle is still ours and would leak if not closed.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), rezim);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
        return -1;
    }
    _setmode(fd, _O_BINARY);
    return fd;
}

// Opens the file itself, never what a link or a junction in its place
// points to; a link there is refused as O_NOFOLLOW refuses it (ELOOP). A
// handle of no disk file (a pipe, a device) is kept: the callers look.
HANDLE otevri_bez_odkazu(const std::string &cesta, DWORD pristup, DWORD jak) {
    const HANDLE h = CreateFileW(spoustec::utf16(cesta).c_str(), pristup, SDILENI, nullptr, jak,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return h;
    BY_HANDLE_FILE_INFORMATION o{};
    // The attributes are those of the link itself, because FILE_FLAG_OPEN_REPARSE_POINT kept the
    // open from following it.
    if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &o) &&
        (o.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        CloseHandle(h);
        // Set after CloseHandle, so that the caller's selhalo() finds this code and not one left
        // by the closing.
        SetLastError(ERROR_CANT_RESOLVE_FILENAME);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

} // namespace

int otevri_cteni(const std::string &cesta) {
    const HANDLE h = CreateFileW(spoustec::utf16(cesta).c_str(), GENERIC_READ, SDILENI, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return selhalo();
    return descriptor(h, _O_RDONLY);
}

int otevri_zapis(const std::string &cesta) {
    const HANDLE h = otevri_bez_odkazu(cesta, GENERIC_WRITE, OPEN_ALWAYS);
    if (h == INVALID_HANDLE_VALUE) return selhalo();
    // The file is emptied only now, not by CREATE_ALWAYS at the opening, so a link is refused
    // before anything is cut. A new handle stands at offset 0, so the end of the file moves there.
    // A pipe or a device has no end to set.
    if (GetFileType(h) == FILE_TYPE_DISK && !SetEndOfFile(h)) {
        const DWORD chyba = GetLastError();
        CloseHandle(h);
        errno = cislo_chyby(chyba);
        return -1;
    }
    return descriptor(h, 0);
}

int otevri_pripojeni(const std::string &cesta) {
    const std::wstring siroka = spoustec::utf16(cesta);
    // With FILE_APPEND_DATA and no right to write elsewhere, the system puts each write at the end
    // of the file.
    HANDLE h = otevri_bez_odkazu(cesta, FILE_APPEND_DATA, OPEN_ALWAYS);
    BY_HANDLE_FILE_INFORMATION o{};
    // The order matters: the link count is read only once GetFileInformationByHandle has filled o.
    // A count of 2 means the file has another name, whose content must not grow.
    if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(h, &o) || o.nNumberOfLinks != 1) {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        // A link is removed itself, not what it points to.
        DeleteFileW(siroka.c_str());
        // CREATE_NEW fails if the name is still taken, whether the deletion failed or something
        // new came in its place.
        h = CreateFileW(siroka.c_str(), FILE_APPEND_DATA, SDILENI, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    }
    if (h == INVALID_HANDLE_VALUE) return selhalo();
    return descriptor(h, _O_APPEND);
}

int otevri_docasny(const std::string &kde) {
    std::random_device nahoda;
    for (int pokus = 0; pokus < 100; ++pokus) {
        char jmeno[40];
        std::snprintf(jmeno, sizeof jmeno, "gomoku-match-games-%08x",
                      static_cast<unsigned>(nahoda()));
        const std::wstring cesta = spoustec::utf16(text_cesty(cesta_utf8(kde) / jmeno));
        // The system deletes the file once its last handle is closed, even when the program
        // crashes.
        const HANDLE h =
            CreateFileW(cesta.c_str(), GENERIC_READ | GENERIC_WRITE, SDILENI, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) return descriptor(h, 0);
        // Only a name already taken is worth another try; a missing folder, say, would fail all
        // 100 times.
        if (GetLastError() != ERROR_FILE_EXISTS) return selhalo();
    }
    errno = EEXIST;
    return -1;
}

std::string nova_slozka(const std::string &kde, const std::string &predpona) {
    static const char pismena[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device nahoda;
    for (int pokus = 0; pokus < 100; ++pokus) {
        std::string jmeno = predpona;
        // The - 1 leaves out the string's closing zero, so the index runs from 0 to 61.
        for (int i = 0; i < 6; ++i) jmeno += pismena[nahoda() % (sizeof pismena - 1)];
        const std::string cesta = text_cesty(cesta_utf8(kde) / jmeno);
        if (CreateDirectoryW(spoustec::utf16(cesta).c_str(), nullptr)) return cesta;
        // CreateDirectoryW reports a taken name with this code, unlike the CREATE_NEW of
        // otevri_docasny().
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            selhalo();
            return "";
        }
    }
    errno = EEXIST;
    return "";
}

namespace {

// Splits the offset into the two 32-bit halves the API takes: 5368709120 (5 GiB) gives OffsetHigh
// 1 and Offset 1073741824.
OVERLAPPED na_miste(uint64_t posun) {
    OVERLAPPED misto{};
    misto.Offset = static_cast<DWORD>(posun);
    misto.OffsetHigh = static_cast<DWORD>(posun >> 32);
    return misto;
}

// The API counts bytes in 32 bits, so one call moves at most 1 GiB. A larger request is done in
// part, and the caller must go on from the count returned.
DWORD nejvic(size_t kolik) { return kolik > 1u << 30 ? 1u << 30 : static_cast<DWORD>(kolik); }

} // namespace

ssize_t cti_na(int fd, void *kam, size_t kolik, uint64_t posun) {
    OVERLAPPED misto = na_miste(posun);
    DWORD precteno = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), kam, nejvic(kolik), &precteno,
                  &misto))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : selhalo();
    return static_cast<ssize_t>(precteno);
}

ssize_t zapis_na(int fd, const void *co, size_t kolik, uint64_t posun) {
    OVERLAPPED misto = na_miste(posun);
    DWORD zapsano = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), co, nejvic(kolik), &zapsano,
                   &misto))
        return selhalo();
    return static_cast<ssize_t>(zapsano);
}

Druh druh_cesty(const std::string &cesta, std::string &duvod) {
    // Opened for nothing but its kind: a directory too (backup semantics).
    const HANDLE h = CreateFileW(spoustec::utf16(cesta).c_str(), 0, SDILENI, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Kept at once, before another call can replace it.
        const DWORD chyba = GetLastError();
        if (chyba == ERROR_FILE_NOT_FOUND || chyba == ERROR_PATH_NOT_FOUND) return Druh::ZADNY;
        duvod = std::strerror(cislo_chyby(chyba));
        return Druh::CHYBA;
    }
    const DWORD typ = GetFileType(h);
    BY_HANDLE_FILE_INFORMATION o{};
    // Only a disk handle has attributes to ask for; if they can't be had, the path ends as JINY
    // below.
    const bool informace = typ == FILE_TYPE_DISK && GetFileInformationByHandle(h, &o);
    CloseHandle(h);
    if (typ == FILE_TYPE_CHAR || typ == FILE_TYPE_PIPE) return Druh::PROUD;
    if (!informace) return Druh::JINY;
    return (o.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Druh::SLOZKA : Druh::SOUBOR;
}

// No check is made beforehand here: a path that can't be written to shows only when it is opened
// or written.
std::string nelze_psat(const std::string &) { return ""; }

bool spustitelny(const std::string &) { return true; }

} // namespace zapas
