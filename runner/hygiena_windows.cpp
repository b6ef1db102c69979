// The file hygiene of hygiena.h on Windows. A junction or a symbolic link an
// engine planted is opened as itself (FILE_FLAG_OPEN_REPARSE_POINT), never
// followed; a pipe or a device is told by its kind (GetFileType), a directory
// and a link by its attributes; files are written whole, into a new file
// renamed over the name. No handle opened here is inheritable.
#include "hygiena.h"

#include "opustene.h"
#include "proces.h"
#include "siroke_znaky.h"

#include <aclapi.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <streambuf>
#include <vector>

namespace spoustec {

namespace {

constexpr DWORD SDILENI_VSEHO = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A directory, and a link or junction as itself.
constexpr DWORD BEZ_ODKAZU = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
// FileDispositionInfoEx (Windows 10 1607), which the headers hide behind a
// version they compare wrongly.
constexpr auto ODSTRANENI_EX = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

bool je_oddelovac(char c) { return c == '\\' || c == '/'; }

std::string spoj(const std::string &adresar, const std::string &jmeno) {
    if (adresar.empty() || je_oddelovac(adresar.back())) return adresar + jmeno;
    return adresar + "\\" + jmeno;
}

Handle otevri(const std::string &cesta, DWORD pristup, DWORD sdileni, DWORD jak, DWORD priznaky) {
    return Handle(
        CreateFileW(utf16(cesta).c_str(), pristup, sdileni, nullptr, jak, priznaky, nullptr));
}

bool chybi(DWORD kod) { return kod == ERROR_FILE_NOT_FOUND || kod == ERROR_PATH_NOT_FOUND; }

// What a file open is, in the words of the POSIX side: "" for a plain file.
std::string druh(HANDLE h) {
    switch (GetFileType(h)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_PIPE:
        return "is a pipe";
    case FILE_TYPE_CHAR:
        return "is a device";
    default:
        return "is not a regular file";
    }
    BY_HANDLE_FILE_INFORMATION stav;
    if (!GetFileInformationByHandle(h, &stav)) return "is not a regular file";
    if (stav.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        FILE_ATTRIBUTE_TAG_INFO znacka{};
        if (GetFileInformationByHandleEx(h, FileAttributeTagInfo, &znacka, sizeof znacka)) {
            if (znacka.ReparseTag == IO_REPARSE_TAG_SYMLINK) return "is a symbolic link";
            if (znacka.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT) return "is a junction";
        }
        return "is a reparse point";
    }
    if (stav.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return "is a directory";
    return "";
}

bool zapis_cele(HANDLE h, std::string_view obsah) {
    while (!obsah.empty()) {
        DWORD n = 0;
        const DWORD kus = static_cast<DWORD>(std::min<size_t>(obsah.size(), 1 << 20));
        if (!WriteFile(h, obsah.data(), kus, &n, nullptr) || n == 0) return false;
        obsah.remove_prefix(n);
    }
    return true;
}

// FileRenameInfoEx (Windows 10 1709), hidden by the headers as the
// disposition's is.
constexpr auto PREJMENOVANI_EX = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// A file renamed over the name with POSIX semantics: a reader that holds the
// old file open keeps reading it, as on POSIX, where the classic rename
// refuses. False where the system or the file system has none of it.
bool prejmenuj_posix(const std::wstring &z, const std::wstring &na) {
    const Handle h(CreateFileW(z.c_str(), DELETE | SYNCHRONIZE, SDILENI_VSEHO, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h.je()) return false;
    const size_t delka = na.size() * sizeof(wchar_t);
    std::vector<unsigned char> pamet(sizeof(FILE_RENAME_INFO) + delka);
    auto *info = reinterpret_cast<FILE_RENAME_INFO *>(pamet.data());
    info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(delka);
    std::memcpy(info->FileName, na.data(), delka);
    return SetFileInformationByHandle(h.h, PREJMENOVANI_EX, info,
                                      static_cast<DWORD>(pamet.size())) != 0;
}

// The new file renamed to the name: over what stands there with prepsat,
// else only to a free name. A name that another program holds a moment (an
// antivirus scanner, a reader that does not share its deletion) is tried
// again for a while, up to a quarter of a second.
bool prejmenuj(const std::wstring &z, const std::wstring &na, bool prepsat) {
    for (DWORD cekam = 1;; cekam *= 2) {
        if (prepsat && prejmenuj_posix(z, na)) return true;
        if (MoveFileExW(z.c_str(), na.c_str(), prepsat ? MOVEFILE_REPLACE_EXISTING : 0))
            return true;
        const DWORD cislo = GetLastError();
        if ((cislo != ERROR_ACCESS_DENIED && cislo != ERROR_SHARING_VIOLATION) || cekam > 128) {
            SetLastError(cislo);
            return false;
        }
        Sleep(cekam);
    }
}

// Whether the name holds something a rename cannot replace but a removal
// may: a directory (a junction among them) or a read-only file.
bool prekazi(const std::string &cesta) {
    const DWORD atributy = GetFileAttributesW(utf16(cesta).c_str());
    return atributy != INVALID_FILE_ATTRIBUTES &&
           (atributy & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY |
                        FILE_ATTRIBUTE_REPARSE_POINT)) != 0;
}

// The new file beside the name, of this writer's own (opustene.h): made
// anew, whatever stood at its name removed first. Sets cislo on failure.
Handle novy_vedle(const std::string &docasny, DWORD &cislo) {
    Handle h = otevri(docasny, GENERIC_WRITE, 0, CREATE_NEW, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!h.je() &&
        (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS)) {
        odstran_strom(docasny);
        h = otevri(docasny, GENERIC_WRITE, 0, CREATE_NEW, FILE_FLAG_OPEN_REPARSE_POINT);
    }
    cislo = GetLastError();
    return h;
}

std::string zapis_do(const std::string &adresar, const std::string &jmeno, std::string_view obsah,
                     bool prepsat) {
    const std::string cesta = spoj(adresar, jmeno);
    static std::atomic<unsigned long> poradi{0};
    const std::string docasny = spoj(adresar, "." + jmeno + "." + znacka_zapisu() + "-" +
                                                  std::to_string(poradi++) + ".part");
    DWORD cislo = 0;
    Handle h = novy_vedle(docasny, cislo);
    if (!h.je()) return chyba_cesty("write", cesta, static_cast<int>(cislo));
    const bool zapsano = zapis_cele(h.h, obsah);
    cislo = GetLastError();
    h.zavri();
    const std::wstring z = utf16(docasny), na = utf16(cesta);
    if (!zapsano) {
        DeleteFileW(z.c_str());
        return chyba_cesty("write", cesta, static_cast<int>(cislo));
    }
    // A directory, a junction or a read-only file in the way goes first.
    if (prepsat && prekazi(cesta)) odstran_strom(cesta);
    if (prejmenuj(z, na, prepsat)) return "";
    cislo = GetLastError();
    DeleteFileW(z.c_str());
    if (cislo == ERROR_ALREADY_EXISTS || cislo == ERROR_FILE_EXISTS)
        return cesta + " already exists";
    return chyba_cesty("write", cesta, static_cast<int>(cislo));
}

// The directories from below the trusted root down to the working directory.
std::vector<std::string> cesty_dolu(const std::string &koren, const std::string &adresar) {
    std::vector<std::string> cesty;
    size_t od = adresar.find_last_of("\\/");
    if (!koren.empty() && adresar.size() > koren.size() + 1 &&
        adresar.compare(0, koren.size(), koren) == 0 && je_oddelovac(adresar[koren.size()]))
        od = koren.size();
    if (od != std::string::npos)
        for (size_t lomitko = adresar.find_first_of("\\/", od + 1); lomitko != std::string::npos;
             lomitko = adresar.find_first_of("\\/", lomitko + 1))
            cesty.push_back(adresar.substr(0, lomitko));
    cesty.push_back(adresar);
    return cesty;
}

// Where a path's own directories begin: past "C:\", "\\server\share\" or
// "\\?\C:\".
size_t za_korenem(const std::string &cesta) {
    if (cesta.size() >= 2 && je_oddelovac(cesta[0]) && je_oddelovac(cesta[1])) {
        size_t kde = 2;
        for (int dil = 0; dil < 2 && kde != std::string::npos; ++dil)
            kde = cesta.find_first_of("\\/", kde + 1);
        return kde == std::string::npos ? cesta.size() : kde + 1;
    }
    if (cesta.size() >= 2 && cesta[1] == ':') return cesta.size() > 2 ? 3 : 2;
    return je_oddelovac(cesta[0]) ? 1 : 0;
}

// Every directory above cesta made, where missing. Returns "" or the reason.
std::string udelej_nad(const std::string &cesta) {
    for (size_t lomitko = cesta.find_first_of("\\/", za_korenem(cesta));
         lomitko != std::string::npos; lomitko = cesta.find_first_of("\\/", lomitko + 1)) {
        const std::string nad = cesta.substr(0, lomitko);
        if (!CreateDirectoryW(utf16(nad).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_ACCESS_DENIED)
            return chyba_cesty("make", nad, static_cast<int>(GetLastError()));
    }
    return "";
}

// The attributes of what stands at the name, the name itself (a link not
// followed); INVALID_FILE_ATTRIBUTES when nothing does.
DWORD atributy(const std::string &cesta) { return GetFileAttributesW(utf16(cesta).c_str()); }

bool je_slozka(DWORD a) {
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) &&
           !(a & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Read-only taken away from what the handle holds (opened as itself).
void bez_jen_pro_cteni(HANDLE h) {
    FILE_BASIC_INFO zakladni{};
    if (!GetFileInformationByHandleEx(h, FileBasicInfo, &zakladni, sizeof zakladni) ||
        !(zakladni.FileAttributes & FILE_ATTRIBUTE_READONLY))
        return;
    zakladni.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (zakladni.FileAttributes == 0) zakladni.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(h, FileBasicInfo, &zakladni, sizeof zakladni);
}

// The permissions an engine took away from a file or a folder of ours
// given back: the user's full control alone, as 0700 is on POSIX (the owner
// may always change them). Opened as itself, a link never followed.
bool vrat_prava(const std::string &cesta) {
    const Handle h = otevri(cesta, WRITE_DAC, SDILENI_VSEHO, OPEN_EXISTING, BEZ_ODKAZU);
    const std::vector<std::vector<unsigned char>> &sid = nasi_vlastnici();
    if (!h.je() || sid.empty()) return false;
    const PSID ja = const_cast<unsigned char *>(sid.front().data());
    std::vector<unsigned char> pamet(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(ja));
    auto *seznam = reinterpret_cast<ACL *>(pamet.data());
    return InitializeAcl(seznam, static_cast<DWORD>(pamet.size()), ACL_REVISION) &&
           AddAccessAllowedAce(seznam, ACL_REVISION, FILE_ALL_ACCESS, ja) &&
           SetSecurityInfo(h.h, SE_FILE_OBJECT,
                           DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                           nullptr, seznam, nullptr) == ERROR_SUCCESS;
}

// Whether the folder lets us do all a working folder needs; if not, its
// permissions are given back.
void dej_pristup(const std::string &cesta) {
    const Handle h = otevri(cesta,
                            FILE_LIST_DIRECTORY | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY |
                                FILE_DELETE_CHILD | FILE_TRAVERSE | DELETE,
                            SDILENI_VSEHO, OPEN_EXISTING, BEZ_ODKAZU);
    if (!h.je() && GetLastError() == ERROR_ACCESS_DENIED) vrat_prava(cesta);
}

// One name removed as itself (a link, not what it points to; a directory
// only when empty), read-only or not. The name is gone at once, even while
// another process still holds the file, where the system can (POSIX
// semantics); else it goes when the last handle closes.
bool odstran_jmeno(const std::string &cesta) {
    const DWORD pristup = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
    Handle h = otevri(cesta, pristup, SDILENI_VSEHO, OPEN_EXISTING, BEZ_ODKAZU);
    if (!h.je() && GetLastError() == ERROR_ACCESS_DENIED && vrat_prava(cesta))
        h = otevri(cesta, pristup, SDILENI_VSEHO, OPEN_EXISTING, BEZ_ODKAZU);
    if (!h.je()) return chybi(GetLastError());
    FILE_DISPOSITION_INFO_EX hned{FILE_DISPOSITION_FLAG_DELETE |
                                  FILE_DISPOSITION_FLAG_POSIX_SEMANTICS |
                                  FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE};
    if (SetFileInformationByHandle(h.h, ODSTRANENI_EX, &hned, sizeof hned)) return true;
    bez_jen_pro_cteni(h.h);
    FILE_DISPOSITION_INFO pozdeji{TRUE};
    return SetFileInformationByHandle(h.h, FileDispositionInfo, &pozdeji, sizeof pozdeji) != 0;
}

std::vector<std::string> jmena_v(const std::string &adresar) {
    std::vector<std::string> jmena;
    WIN32_FIND_DATAW polozka;
    const std::wstring vzor = utf16(spoj(adresar, "*"));
    HANDLE hledani = FindFirstFileExW(vzor.c_str(), FindExInfoBasic, &polozka,
                                      FindExSearchNameMatch, nullptr, 0);
    if (hledani == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED &&
        vrat_prava(adresar))
        hledani = FindFirstFileExW(vzor.c_str(), FindExInfoBasic, &polozka, FindExSearchNameMatch,
                                   nullptr, 0);
    if (hledani == INVALID_HANDLE_VALUE) return jmena;
    do {
        const std::wstring jmeno = polozka.cFileName;
        if (jmeno != L"." && jmeno != L"..") jmena.push_back(utf8(jmeno));
    } while (FindNextFileW(hledani, &polozka));
    FindClose(hledani);
    return jmena;
}

} // namespace

namespace {

std::vector<std::vector<unsigned char>> vlastnici_tokenu() {
    std::vector<std::vector<unsigned char>> sid;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return sid;
    for (const TOKEN_INFORMATION_CLASS co : {TokenUser, TokenOwner}) {
        DWORD delka = 0;
        GetTokenInformation(token, co, nullptr, 0, &delka);
        std::vector<unsigned char> pamet(delka);
        if (delka == 0 || !GetTokenInformation(token, co, pamet.data(), delka, &delka)) continue;
        const PSID kdo = co == TokenUser
                             ? reinterpret_cast<const TOKEN_USER *>(pamet.data())->User.Sid
                             : reinterpret_cast<const TOKEN_OWNER *>(pamet.data())->Owner;
        const auto *od = static_cast<const unsigned char *>(kdo);
        sid.emplace_back(od, od + GetLengthSid(kdo));
    }
    CloseHandle(token);
    return sid;
}

} // namespace

const std::vector<std::vector<unsigned char>> &nasi_vlastnici() {
    static const std::vector<std::vector<unsigned char>> sid = vlastnici_tokenu();
    return sid;
}

std::string chyba_cesty(const std::string &co, const std::string &cesta, int cislo) {
    return "cannot " + co + " " + cesta + ": " + popis_chyby(static_cast<DWORD>(cislo));
}

bool odstran_strom(const std::string &cesta) {
    const DWORD a = atributy(cesta);
    if (a == INVALID_FILE_ATTRIBUTES) return chybi(GetLastError());
    if (je_slozka(a))
        for (const std::string &jmeno : jmena_v(cesta)) odstran_strom(spoj(cesta, jmeno));
    return odstran_jmeno(cesta);
}

std::string obnov_adresar(const std::string &koren, const std::string &adresar) {
    const std::vector<std::string> cesty = cesty_dolu(koren, adresar);
    for (const std::string &cesta : cesty) {
        const DWORD a = atributy(cesta);
        std::string chyba;
        bool znovu = true;
        if (a != INVALID_FILE_ATTRIBUTES) {
            // No directory (a file, a junction, a link an engine put there): it goes.
            znovu = !je_slozka(a);
            if (!znovu) dej_pristup(cesta);
            if (znovu && !odstran_strom(cesta))
                chyba = chyba_cesty("remove", cesta, static_cast<int>(GetLastError()));
        } else if (&cesta == &cesty.front()) {
            chyba = udelej_nad(cesta); // missing from the top: what is above it too
        }
        if (!chyba.empty()) return chyba;
        if (znovu && !CreateDirectoryW(utf16(cesta).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return chyba_cesty("make", cesta, static_cast<int>(GetLastError()));
    }
    return "";
}

std::string Slozka::otevri(const std::string &kde) {
    cesta = kde;
    h = spoustec::otevri(kde, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, BEZ_ODKAZU);
    if (!h.je()) return chyba_cesty("open", kde, static_cast<int>(GetLastError()));
    if (const std::string proc = druh(h.h); proc != "is a directory") {
        h.zavri();
        return "cannot open " + kde + ": " + (proc.empty() ? "is not a directory" : proc);
    }
    return "";
}

bool bez_odkazu(const std::string &koren, const std::string &adresar,
                BY_HANDLE_FILE_INFORMATION &stav) {
    for (const std::string &cesta : cesty_dolu(koren, adresar)) {
        const Handle h =
            otevri(cesta, FILE_READ_ATTRIBUTES, SDILENI_VSEHO, OPEN_EXISTING, BEZ_ODKAZU);
        if (!h.je() || !GetFileInformationByHandle(h.h, &stav) || !je_slozka(stav.dwFileAttributes))
            return false;
    }
    return true;
}

// A file of a move, written where it stands when that is a plain file of
// ours (no link, no directory, linked from nowhere else, not read-only), as
// on POSIX; anything else there is replaced as zapis_do replaces it.
std::string prepis(const Slozka &adresar, const std::string &jmeno, std::string_view obsah) {
    const std::string cesta = spoj(adresar.cesta, jmeno);
    Handle h =
        otevri(cesta, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT);
    BY_HANDLE_FILE_INFORMATION stav;
    if (!h.je() || !druh(h.h).empty() || !GetFileInformationByHandle(h.h, &stav) ||
        stav.nNumberOfLinks != 1 || (stav.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
        // A file whose permissions shut us out may be replaced once they are ours.
        if (!h.je() && GetLastError() == ERROR_ACCESS_DENIED) vrat_prava(cesta);
        h.zavri();
        return zapis_do(adresar.cesta, jmeno, obsah, true);
    }
    bool zapsano = zapis_cele(h.h, obsah) && SetEndOfFile(h.h);
    DWORD cislo = GetLastError();
    if (!CloseHandle(std::exchange(h.h, INVALID_HANDLE_VALUE)) && zapsano) {
        zapsano = false;
        cislo = GetLastError();
    }
    return zapsano ? "" : chyba_cesty("write", cesta, static_cast<int>(cislo));
}

Precteny precti_soubor(const Slozka &adresar, const char *jmeno, size_t mez) {
    Precteny precteny;
    const Handle h =
        otevri(spoj(adresar.cesta, jmeno), GENERIC_READ, SDILENI_VSEHO, OPEN_EXISTING, BEZ_ODKAZU);
    if (!h.je()) {
        const DWORD cislo = GetLastError();
        if (chybi(cislo)) return precteny;
        precteny.stav = Precteny::VADNY;
        precteny.duvod = "cannot be read: " + popis_chyby(cislo);
        return precteny;
    }
    if (std::string proc = druh(h.h); !proc.empty()) {
        precteny.stav = Precteny::VADNY;
        precteny.duvod = std::move(proc);
        return precteny;
    }
    precteny.stav = Precteny::PRECTEN;
    precteny.obsah.resize(mez + 1);
    size_t mame = 0;
    while (mame < mez + 1) {
        DWORD n = 0;
        const DWORD chci = static_cast<DWORD>(std::min<size_t>(mez + 1 - mame, 1 << 20));
        if (!ReadFile(h.h, precteny.obsah.data() + mame, chci, &n, nullptr)) {
            precteny.stav = Precteny::VADNY;
            precteny.duvod = "cannot be read: " + popis_chyby(GetLastError());
            precteny.obsah.clear();
            return precteny;
        }
        if (n == 0) break;
        mame += n;
    }
    precteny.delsi = mame > mez;
    precteny.obsah.resize(std::min(mame, mez));
    return precteny;
}

namespace {

// A file a user named, opened for reading as precti_cely says: a link is
// followed (a user's own), a pipe, a device or a directory refused.
Handle otevri_soubor_uzivatele(const std::string &cesta) {
    Handle h =
        otevri(cesta, GENERIC_READ, SDILENI_VSEHO, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!h.je())
        throw std::runtime_error(cesta + ": cannot be read: " + popis_chyby(GetLastError()));
    if (const std::string proc = druh(h.h); !proc.empty())
        throw std::runtime_error(cesta + ": " + proc + ", not a file");
    return h;
}

} // namespace

Fd otevri_ke_cteni(const std::string &cesta) {
    Handle h = otevri_soubor_uzivatele(cesta);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h.h), _O_RDONLY | _O_BINARY);
    if (fd < 0) throw std::runtime_error(cesta + ": cannot be read: too many open files");
    h.h = INVALID_HANDLE_VALUE; // the descriptor's now
    return Fd(fd);
}

std::string precti_cely(const std::string &cesta, size_t mez, const std::string &co) {
    const auto velky = [&] {
        return std::runtime_error(cesta + ": larger than " + std::to_string(mez) +
                                  " bytes, too large for " + co);
    };
    const Handle h = otevri_soubor_uzivatele(cesta);
    LARGE_INTEGER velikost{};
    if (!GetFileSizeEx(h.h, &velikost))
        throw std::runtime_error(cesta + ": cannot be read: " + popis_chyby(GetLastError()));
    if (static_cast<uintmax_t>(velikost.QuadPart) > mez) throw velky();
    // The size said is only a hint (a file may grow while it is read): what
    // is read stops one byte past the cap.
    std::string text(static_cast<size_t>(velikost.QuadPart) + 1, '\0');
    size_t mame = 0;
    for (;;) {
        if (mame == text.size()) {
            if (mame > mez) throw velky();
            text.resize(std::min(mez + 1, std::max<size_t>(mame * 2, 65536)));
        }
        DWORD n = 0;
        const DWORD chci = static_cast<DWORD>(std::min<size_t>(text.size() - mame, 1 << 24));
        if (!ReadFile(h.h, text.data() + mame, chci, &n, nullptr))
            throw std::runtime_error(cesta + ": cannot be read: " + popis_chyby(GetLastError()));
        if (n == 0) break;
        mame += n;
    }
    if (mame > mez) throw velky();
    text.resize(mame);
    return text;
}

std::string zapis_soubor(const std::string &adresar, const std::string &jmeno,
                         std::string_view obsah, bool prepsat) {
    const DWORD a = atributy(adresar);
    if (!je_slozka(a))
        return chyba_cesty(
            "write", spoj(adresar, jmeno),
            static_cast<int>(a == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY));
    return zapis_do(adresar, jmeno, obsah, prepsat);
}

std::string misto_pro_adresare() {
    if (const wchar_t *tmp = _wgetenv(L"TMPDIR"); tmp != nullptr && *tmp != L'\0') return utf8(tmp);
    wchar_t kde[MAX_PATH + 2];
    const DWORD n = GetTempPathW(MAX_PATH + 2, kde);
    std::string misto =
        n > 0 && n <= MAX_PATH + 1 ? utf8(std::wstring(kde, n)) : "C:\\Windows\\Temp";
    // "C:\Temp\" named as "C:\Temp", but a drive's root as itself.
    if (misto.size() > 3 && je_oddelovac(misto.back())) misto.pop_back();
    return misto;
}

namespace {

// How long a write into a pipe or a device may still go on after the stop:
// a reader that takes it gets the whole file, one that does not, no wait.
constexpr DWORD DOBEH_MS = 500;

HANDLE udalost_zastaveni(int zastav) {
    // The stop event is a handle's value in an int (hlidac.h); -1 is none.
    return zastav == -1 ? nullptr : reinterpret_cast<HANDLE>(static_cast<intptr_t>(zastav));
}

// A stream into a handle that keeps the first write's error. A pipe or a
// device (opened for overlapped writes) is waited for until the stop raises
// zastav, and DOBEH_MS after it; a file is written as it comes.
class ProudDoSouboru : public std::streambuf {
  public:
    ProudDoSouboru(HANDLE h, bool zarizeni, int zastav)
        : h_(h), zarizeni_(zarizeni), zastav_(udalost_zastaveni(zastav)) {
        setp(blok_, blok_ + sizeof blok_);
    }
    DWORD chyba() const { return chyba_; }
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
            const DWORD n = zarizeni_ ? zapis_do_zarizeni(od, static_cast<DWORD>(pptr() - od))
                                      : zapis_do_souboru(od, static_cast<DWORD>(pptr() - od));
            od += n;
        }
        setp(blok_, blok_ + sizeof blok_);
        return chyba_ == 0;
    }
    DWORD zapis_do_souboru(const char *od, DWORD kolik) {
        DWORD n = 0;
        if (!WriteFile(h_, od, kolik, &n, nullptr)) chyba_ = GetLastError();
        if (chyba_ == 0 && n == 0) chyba_ = ERROR_WRITE_FAULT;
        return n;
    }
    DWORD zapis_do_zarizeni(const char *od, DWORD kolik);
    // How long the write may still wait: forever before the stop, the rest of
    // DOBEH_MS after it.
    DWORD jeste_ms() const {
        if (stop_ == std::chrono::steady_clock::time_point{}) return INFINITE;
        const auto uplynulo = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - stop_)
                                  .count();
        return uplynulo >= DOBEH_MS ? 0 : static_cast<DWORD>(DOBEH_MS - uplynulo);
    }
    HANDLE h_;
    bool zarizeni_;
    HANDLE zastav_;
    DWORD chyba_ = 0;
    bool zastaveno_ = false;
    std::chrono::steady_clock::time_point stop_{};
    char blok_[1 << 16];
};

DWORD ProudDoSouboru::zapis_do_zarizeni(const char *od, DWORD kolik) {
    OVERLAPPED o{};
    const Handle hotovo(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    o.hEvent = hotovo.h;
    DWORD n = 0;
    if (WriteFile(h_, od, kolik, &n, &o)) return n;
    if (GetLastError() != ERROR_IO_PENDING) {
        chyba_ = GetLastError();
        return 0;
    }
    for (;;) {
        const HANDLE cekam[2] = {hotovo.h, zastav_};
        const DWORD jak = WaitForMultipleObjects(zastav_ && stop_ == decltype(stop_){} ? 2 : 1,
                                                 cekam, FALSE, jeste_ms());
        if (jak == WAIT_OBJECT_0 + 1) {
            stop_ = std::chrono::steady_clock::now();
            continue;
        }
        if (jak != WAIT_OBJECT_0) {
            // Its reader took too little when the manager was stopped.
            CancelIoEx(h_, &o);
            zastaveno_ = true;
            chyba_ = ERROR_OPERATION_ABORTED;
        }
        break;
    }
    if (!GetOverlappedResult(h_, &o, &n, TRUE) && chyba_ == 0) chyba_ = GetLastError();
    if (chyba_ == 0 && n == 0) chyba_ = ERROR_WRITE_FAULT;
    return chyba_ == 0 ? n : 0;
}

// A device or a pipe (NUL, CON, \\.\pipe\NAME) at the path, opened for
// writing; none (a plain file, nothing there) when it is not one.
Handle zarizeni_na(const std::string &cesta) {
    if (atributy(cesta) == INVALID_FILE_ATTRIBUTES && chybi(GetLastError())) return Handle();
    Handle h = otevri(cesta, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                      FILE_FLAG_OVERLAPPED);
    if (h.je() && GetFileType(h.h) == FILE_TYPE_DISK) h.zavri();
    return h;
}

void zapis_do_zarizeni(HANDLE h, const std::string &cesta,
                       const std::function<void(std::ostream &)> &zapis, int zastav) {
    ProudDoSouboru proud(h, true, zastav);
    std::ostream vystup(&proud);
    zapis(vystup);
    vystup.flush();
    if (proud.zastaveno())
        throw std::runtime_error("cannot write " + cesta +
                                 ": its reader took too little when the manager was stopped");
    if (proud.chyba() != 0)
        throw std::runtime_error(chyba_cesty("write", cesta, static_cast<int>(proud.chyba())));
}

} // namespace

void zapis_cely(const std::string &cesta, const std::function<void(std::ostream &)> &zapis,
                int zastav) {
    // A device or a pipe is written into as it is: a file renamed over it
    // would put a plain file in its place (or fail).
    if (const Handle zarizeni = zarizeni_na(cesta); zarizeni.je())
        return zapis_do_zarizeni(zarizeni.h, cesta, zapis, zastav);
    // Made with the folder's inherited permissions, as every other file of a
    // results folder is; the name is this writer's own, tried again should
    // one be left over.
    static std::atomic<unsigned long> poradi{0};
    std::string docasny;
    Handle h;
    for (int pokus = 0; !h.je() && pokus < 100; ++pokus) {
        docasny = cesta + "." + znacka_zapisu() + "-" + std::to_string(poradi++) + ".part";
        h = otevri(docasny, GENERIC_WRITE, 0, CREATE_NEW, FILE_FLAG_OPEN_REPARSE_POINT);
        if (!h.je() && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (!h.je())
        throw std::runtime_error(chyba_cesty("write", cesta, static_cast<int>(GetLastError())));
    const std::wstring z = utf16(docasny);
    DWORD chyba = 0;
    try {
        ProudDoSouboru proud(h.h, false, -1);
        std::ostream vystup(&proud);
        zapis(vystup);
        vystup.flush();
        chyba = proud.chyba();
    } catch (...) {
        h.zavri();
        DeleteFileW(z.c_str());
        throw;
    }
    if (!CloseHandle(std::exchange(h.h, INVALID_HANDLE_VALUE)) && chyba == 0)
        chyba = GetLastError();
    if (chyba == 0 && !prejmenuj(z, utf16(cesta), true)) chyba = GetLastError();
    if (chyba != 0) {
        DeleteFileW(z.c_str());
        throw std::runtime_error(chyba_cesty("write", cesta, static_cast<int>(chyba)));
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
