// The file side of the runner on Windows (runner/hygiena.h, opustene.h,
// spoustec.h), run under Wine or Windows: files written whole and never
// through a link, junction or directory in their place, read back only when
// they are files and only up to the bound, pipes and devices refused by
// their kind, trees removed without following links, the working folders
// that name their owner swept only when it is gone, and one move of an
// engine with its ends. Prints one line a case; the exit code is the number
// of failures.
#include "hygiena.h"
#include "opustene.h"
#include "overeni.h"
#include "siroke_znaky.h"
#include "spoustec.h"

#include <aclapi.h>
#include <winioctl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using spoustec::utf16;
using spoustec::utf8;

namespace {

// The comparison is cut to the length of zacatek, and a text shorter than it compares unequal, so
// an empty error text never passes for one with the expected beginning.
bool zacina(const std::string &text, const std::string &zacatek) {
    return text.compare(0, zacatek.size(), zacatek) == 0;
}

bool obsahuje(const std::string &text, const std::string &cast) {
    return text.find(cast) != std::string::npos;
}

// For a symbolic link or a junction these are the attributes of the link itself, not of its
// target. That is why zapis_pres_nastrahy can see from the reparse bit that a link still stands at
// the name.
DWORD atributy(const std::string &cesta) { return GetFileAttributesW(utf16(cesta).c_str()); }
// Any failure to get the attributes counts as absence. A link whose target is gone still exists
// here, because only the link is asked about.
bool existuje(const std::string &cesta) { return atributy(cesta) != INVALID_FILE_ATTRIBUTES; }

// A file read whole, shared as the runner's own readers share it (its
// replacement by a rename not held up); "<none>" when it cannot be opened.
std::string precti(const std::string &cesta) {
    const HANDLE h = CreateFileW(utf16(cesta).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<none>";
    std::string text;
    char blok[65536];
    // End of file is a successful read of 0 bytes. A read that fails ends the loop as well, and
    // the text read up to then is returned.
    DWORD n = 0;
    while (ReadFile(h, blok, sizeof blok, &n, nullptr) && n > 0) text.append(blok, n);
    CloseHandle(h);
    return text;
}

// Makes one level only, so parents must be made first. The result is dropped: a folder that
// already stands is left as it is, and a real failure shows in the case that uses the folder.
void slozka(const std::string &cesta) { CreateDirectoryW(utf16(cesta).c_str(), nullptr); }

// A folder of its own in the temporary folder, removed at the end, its name
// with a space and letters beyond ASCII.
struct Misto {
    // An absolute path without a trailing backslash; operator/ adds the separator.
    std::string cesta;
    explicit Misto(const std::string &jmeno) {
        wchar_t kde[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, kde);
        // GetTempPathW ends its path with a backslash, so the name is appended directly. The pid
        // keeps two runs at the same time out of each other's folders.
        cesta = utf8(kde) + "gomoku " + jmeno + " \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd-" +
                std::to_string(GetCurrentProcessId());
        // A pid can come back, so a folder left by an earlier run under the same name is cleared
        // first; otherwise its files would be mixed into this run's cases.
        spoustec::odstran_strom(cesta);
        slozka(cesta);
    }
    ~Misto() { spoustec::odstran_strom(cesta); }
    // The division sign binds tighter than plus, so misto / "f" + ": " is the full path followed
    // by the colon, as the expected messages below are built. The name may itself hold a backslash
    // to reach deeper.
    std::string operator/(const std::string &jmeno) const { return cesta + "\\" + jmeno; }
};

// Links as an engine can plant them: a symbolic link needs a privilege (or
// the developer mode) that a user may lack, a junction none. False when the
// system here cannot make one (Wine 8 says it made a link and makes none).
bool odkaz_na_slozku(const std::string &odkaz, const std::string &cil) {
    // Windows fixes at creation whether a link is one to a file or to a directory, so the
    // directory flag has to match the target. The flag for unprivileged creation is what lets the
    // developer mode take effect.
    return CreateSymbolicLinkW(utf16(odkaz).c_str(), utf16(cil).c_str(),
                               SYMBOLIC_LINK_FLAG_DIRECTORY |
                                   SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0 &&
           existuje(odkaz);
}

bool odkaz_na_soubor(const std::string &odkaz, const std::string &cil) {
    return CreateSymbolicLinkW(utf16(odkaz).c_str(), utf16(cil).c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0 &&
           existuje(odkaz);
}

// A junction (a mount point's reparse data: the target as "\??\C:\...",
// then an empty name to print).
bool spojeni(const std::string &odkaz, const std::string &cil) {
    // A junction is reparse data set on an empty directory, so the directory is made first. This
    // also makes the call fail when the name is already taken.
    if (!CreateDirectoryW(utf16(odkaz).c_str(), nullptr)) return false;
    // Backup semantics are needed to get a handle to a directory at all, and the reparse flag
    // makes it a handle to this directory itself, not to anything it might lead to.
    const HANDLE h =
        CreateFileW(utf16(odkaz).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // The target goes into the reparse data as a native path, which must be absolute; callers pass
    // paths built from a Misto, and those are.
    const std::wstring kam = L"\\??\\" + utf16(cil);
    // In bytes, not characters, and without the terminator, as the reparse header counts its
    // names.
    const WORD delka = static_cast<WORD>(kam.size() * sizeof(wchar_t));
    // 4 bytes of tag, 12 of header, the target, then 2 zero bytes to end the target and 2 for the
    // empty printed name. For a target of C:\t the prefixed name has 8 characters, so delka is 16
    // and the buffer 36 bytes. The vector starts zeroed, so the two terminators need no copying.
    std::vector<unsigned char> data(20 + delka);
    const DWORD znacka = IO_REPARSE_TAG_MOUNT_POINT;
    // In order: the length of the data after the first 8 bytes, a reserved word, the offset and
    // length of the target, the offset and length of the printed name. With delka 16 that is 28,
    // 0, 0, 16, 18, 0; the printed name starts past the target's terminator, and 8 + 28 gives the
    // 36 bytes of the buffer.
    const WORD hlavicka[6] = {static_cast<WORD>(12 + delka), 0, 0, delka,
                              static_cast<WORD>(delka + 2),  0};
    std::memcpy(data.data(), &znacka, 4);
    std::memcpy(data.data() + 4, hlavicka, sizeof hlavicka);
    std::memcpy(data.data() + 16, kam.data(), delka);
    DWORD n = 0;
    const bool udelano = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, data.data(),
                                         static_cast<DWORD>(data.size()), nullptr, 0, &n, nullptr);
    CloseHandle(h);
    // Without the reparse data a plain empty directory would stay at the name, and "cannot be made
    // here" must leave nothing behind. It comes after CloseHandle because the handle shares
    // nothing and would block the removal.
    if (!udelano) RemoveDirectoryW(utf16(odkaz).c_str());
    return udelano;
}

// Whatever can be planted at a name, and what must stay untouched outside.
struct Nastraha {
    std::string nazev;
    // Gets the full path to plant at. The name must be free, since the links and the junction do
    // not replace what stands there.
    std::function<bool(const std::string &)> poloz; // false: cannot be made here
};

// Fills venku with the files that must survive, then returns the planters. Several of them hold
// venku by reference, so the vector must not outlive it. Each planter may be called many times,
// once the name is free again.
std::vector<Nastraha> nastrahy(const Misto &venku) {
    zapis(venku / "victim", "keep me");
    slozka(venku / "dir");
    zapis(venku / "dir\\inside", "keep me too");
    return {
        {"nothing", [](const std::string &) { return true; }},
        {"a file",
         [](const std::string &c) {
             // Much longer than the new contents, so a writer that overwrote in place without
             // cutting the file would leave a visible tail of this letter.
             zapis(c, std::string(5000, 'o'));
             return true;
         }},
        {"a read-only file",
         [](const std::string &c) {
             zapis(c, "old");
             return SetFileAttributesW(utf16(c).c_str(), FILE_ATTRIBUTE_READONLY) != 0;
         }},
        {"a hard link to a file outside",
         [&](const std::string &c) {
             // A hard link is no reparse point but a second name of the same file, so attributes
             // do not give it away. Only a writer that replaces the name, and does not write into
             // the file, leaves the victim as it was. Both names must be on one volume, and here
             // both are under the temporary folder.
             return CreateHardLinkW(utf16(c).c_str(), utf16(venku / "victim").c_str(), nullptr) !=
                    0;
         }},
        {"a link to a file outside",
         [&](const std::string &c) { return odkaz_na_soubor(c, venku / "victim"); }},
        {"a link to a directory outside",
         [&](const std::string &c) { return odkaz_na_slozku(c, venku / "dir"); }},
        {"a junction to a directory outside",
         [&](const std::string &c) { return spojeni(c, venku / "dir"); }},
        {"a directory with a read-only file",
         [](const std::string &c) {
             slozka(c);
             zapis(c + "\\f", "x");
             return SetFileAttributesW(utf16(c + "\\f").c_str(), FILE_ATTRIBUTE_READONLY) != 0;
         }},
    };
}

bool venku_netknuto(const Misto &venku) {
    return precti(venku / "victim") == "keep me" && precti(venku / "dir\\inside") == "keep me too";
}

// Files being written (*.part) left in the folder.
int rozepsanych(const Misto &misto) {
    int zbylo = 0;
    WIN32_FIND_DATAW polozka;
    const HANDLE hledani = FindFirstFileW(utf16(misto / "*.part").c_str(), &polozka);
    // FindFirstFileW reports no match as an invalid handle, so the count stays 0. With a match it
    // has already delivered the first entry, hence the count before the first FindNextFileW.
    if (hledani != INVALID_HANDLE_VALUE) {
        do ++zbylo;
        while (FindNextFileW(hledani, &polozka));
        FindClose(hledani);
    }
    return zbylo;
}

// Writers of one name at once, and a reader: each write is whole or told,
// the reader sees one whole file or none, nothing half-written stays.
void zapisy_naraz() {
    // Each writer writes its own letter 100000 times, so a file mixed from two writes, or cut
    // short, equals none of the four contents. A write refused because others are at the name is
    // accepted, provided it is told; 4 writers of 20 writes must add up to 80 written or told.
    Misto misto("at once");
    constexpr int PISATELU = 4, ZAPISU = 20;
    std::vector<std::string> obsahy;
    for (int i = 0; i < PISATELU; ++i)
        obsahy.push_back(std::string(100000, static_cast<char>('a' + i)));
    // Shared by all the threads, hence atomic. The last one counts torn reads and also errors of
    // an unexpected form; either fails the case.
    std::atomic<int> zapsano{0}, nahlaseno{0}, pulka{0};
    std::atomic<bool> konec{false};
    std::thread ctenar([&] {
        while (!konec) {
            const std::string text = precti(misto / "shared");
            if (text != "<none>" && std::find(obsahy.begin(), obsahy.end(), text) == obsahy.end())
                ++pulka;
        }
    });
    std::vector<std::thread> pisatele;
    for (int i = 0; i < PISATELU; ++i)
        pisatele.emplace_back([&, i] {
            for (int k = 0; k < ZAPISU; ++k) {
                const std::string chyba = spoustec::zapis_soubor(misto.cesta, "shared", obsahy[i]);
                ++(chyba.empty() ? zapsano : nahlaseno);
                // A told failure has to name the full path in the usual form; any other text is
                // counted with the torn files.
                if (!chyba.empty() && !zacina(chyba, "cannot write " + misto / "shared" + ": "))
                    ++pulka;
            }
        });
    for (std::thread &p : pisatele) p.join();
    // Only after the writers are joined, so the reader watches all their writes. It has to be set
    // before the reader is joined, because the reader's loop has no other end.
    konec = true;
    ctenar.join();
    const std::string posledni = precti(misto / "shared");
    // What stays at the end must be one whole content with no *.part file beside it. At least one
    // success is required, or a writer that refused everything would pass.
    over(pulka == 0 && zapsano > 0 && zapsano + nahlaseno == PISATELU * ZAPISU &&
             std::find(obsahy.begin(), obsahy.end(), posledni) != obsahy.end() &&
             rozepsanych(misto) == 0,
         "writers at once each write whole or are told",
         std::to_string(zapsano) + " written, " + std::to_string(nahlaseno) + " told, " +
             std::to_string(pulka) + " torn");
    std::printf("-- %d of %d written, the rest told\n", zapsano.load(), PISATELU * ZAPISU);
}

// Each planted thing is met twice, once by zapis_soubor and once by prepis, and both times the
// name must end as a file with the new text while the files in venku keep theirs.
void zapis_pres_nastrahy() {
    Misto venku("outside"), misto("planted");
    for (const Nastraha &n : nastrahy(venku)) {
        const std::string cesta = misto / "PLOCHA.dat";
        // Clears what the round before left at the name, so that the planter finds it free.
        spoustec::odstran_strom(cesta);
        if (!n.poloz(cesta)) {
            std::printf("skip writes over %s: it cannot be made here\n", n.nazev.c_str());
            continue;
        }
        // Both writers: the whole-file one, and the one of a move's files.
        const std::string chyba = spoustec::zapis_soubor(misto.cesta, "PLOCHA.dat", "new board");
        // Reading back is not enough by itself: precti follows links, so text written through a
        // link would read back correctly. The check of venku rules that out.
        over(chyba.empty() && precti(cesta) == "new board" && venku_netknuto(venku),
             "zapis_soubor over " + n.nazev, chyba + " / " + precti(cesta));
        // The first writer has already replaced the planted thing, so it is put there again for
        // the second one.
        spoustec::odstran_strom(cesta);
        n.poloz(cesta);
        spoustec::Slozka s;
        const std::string otevreno = s.otevri(misto.cesta);
        const std::string prepsano = spoustec::prepis(s, "PLOCHA.dat", "a move's board");
        const DWORD a = atributy(cesta);
        // The name must now hold a plain writable file: no directory, link or read-only bit. If
        // nothing stands there, the attributes are INVALID_FILE_ATTRIBUTES with every bit set, so
        // a missing file fails the mask as well.
        over(otevreno.empty() && prepsano.empty() && precti(cesta) == "a move's board" &&
                 (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                       FILE_ATTRIBUTE_READONLY)) == 0 &&
                 venku_netknuto(venku),
             "prepis over " + n.nazev, otevreno + prepsano + " / " + precti(cesta));
    }
    over(venku_netknuto(venku), "nothing outside was written or removed");
    // A new name must not replace an existing one.
    zapis(misto / "game-001.psq", "first");
    // The last argument, false, forbids replacing: the call must answer with the error and leave
    // "first" in the file. The next case shows that a free name is still written in this mode.
    over(spoustec::zapis_soubor(misto.cesta, "game-001.psq", "second", false) ==
                 misto / "game-001.psq" + " already exists" &&
             precti(misto / "game-001.psq") == "first",
         "a record's name already taken is kept and told");
    over(spoustec::zapis_soubor(misto.cesta, "game-002.psq", "second", false).empty() &&
             precti(misto / "game-002.psq") == "second",
         "a record's new name is written");
    const std::string chyba = spoustec::zapis_soubor(misto / "missing", "f", "x");
    // The path in the message must include the missing folder, and a text that falls back to ":
    // error " fails the case.
    over(zacina(chyba, "cannot write " + misto / "missing\\f" + ": ") &&
             !obsahuje(chyba, ": error "),
         "a missing folder is told in the system's words", chyba);
    over(rozepsanych(misto) == 0, "no temporary file stays");
}

// What the reader of a move's answers makes of what stands at the name.
void cteni_odpovedi() {
    Misto venku("outside-r"), misto("answers");
    zapis(venku / "victim", "1,1");
    // Opened once and kept open through all the cases, so every read goes by way of this held
    // folder, and the attempt to rename it below meets the hold.
    spoustec::Slozka s;
    over(s.otevri(misto.cesta).empty(), "the working folder is held");
    struct Pripad {
        std::string nazev;
        std::function<bool(const std::string &)> poloz;
        spoustec::Precteny::Stav stav;
        // For PRECTEN the content expected, for VADNY the reason; the loop picks the matching
        // field of the result to compare.
        std::string obsah_nebo_duvod;
        bool delsi;
    };
    // The bound used below is 4096 bytes: of the 9000 written, exactly the first 4096 are expected
    // back, with delsi telling that there was more. The links point at a victim holding "1,1", a
    // believable answer, so following one would be noticed by its content.
    const Pripad pripady[] = {
        {"missing", [](const std::string &) { return true; }, spoustec::Precteny::CHYBI, "", false},
        {"a file",
         [](const std::string &c) {
             zapis(c, "10,10");
             return true;
         },
         spoustec::Precteny::PRECTEN, "10,10", false},
        {"a file longer than the bound",
         [](const std::string &c) {
             zapis(c, std::string(9000, '7'));
             return true;
         },
         spoustec::Precteny::PRECTEN, std::string(4096, '7'), true},
        {"a directory",
         [](const std::string &c) {
             slozka(c);
             return true;
         },
         spoustec::Precteny::VADNY, "is a directory", false},
        {"a link to a file outside",
         [&](const std::string &c) { return odkaz_na_soubor(c, venku / "victim"); },
         spoustec::Precteny::VADNY, "is a symbolic link", false},
        {"a link to a directory outside",
         [&](const std::string &c) { return odkaz_na_slozku(c, venku.cesta); },
         spoustec::Precteny::VADNY, "is a symbolic link", false},
        {"a junction to a directory outside",
         [&](const std::string &c) { return spojeni(c, venku.cesta); }, spoustec::Precteny::VADNY,
         "is a junction", false},
    };
    for (const Pripad &p : pripady) {
        const std::string cesta = misto / "tah.dat";
        // Removes whatever the last case planted, be it a file, a folder or a link; the target of
        // a link has to survive for the later cases.
        spoustec::odstran_strom(cesta);
        if (!p.poloz(cesta)) {
            std::printf("skip tah.dat read back as %s: it cannot be made here\n", p.nazev.c_str());
            continue;
        }
        const spoustec::Precteny r = spoustec::precti_soubor(s, "tah.dat", 4096);
        const std::string co = r.stav == spoustec::Precteny::VADNY ? r.duvod : r.obsah;
        over(r.stav == p.stav && co == p.obsah_nebo_duvod && r.delsi == p.delsi,
             "tah.dat read back as " + p.nazev,
             std::to_string(r.stav) + " " + co.substr(0, 60) + (r.delsi ? " (longer)" : ""));
    }
    // Names ignore case: an engine that wrote TAH.DAT is read as tah.dat.
    spoustec::odstran_strom(misto / "tah.dat");
    // The old tah.dat had to be removed first: writing over an existing file keeps the name it
    // has, and the case would then test nothing.
    zapis(misto / "TAH.DAT", "3,4");
    over(spoustec::precti_soubor(s, "tah.dat", 4096).obsah == "3,4", "TAH.DAT is read as tah.dat");
    // Held, the folder cannot be renamed or removed under the reader.
    const bool prejmenovano =
        MoveFileExW(utf16(misto.cesta).c_str(), utf16(misto.cesta + "-moved").c_str(), 0) != 0;
    // Should the rename go through, it is undone, so that the check below and the destructor of
    // misto find the folder under its name.
    if (prejmenovano)
        MoveFileExW(utf16(misto.cesta + "-moved").c_str(), utf16(misto.cesta).c_str(), 0);
    over(!prejmenovano, "the folder held cannot be renamed");
    BY_HANDLE_FILE_INFORMATION stav{};
    over(spoustec::bez_odkazu("", misto.cesta, stav) &&
             (stav.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY),
         "the folder held is a folder of its own");
}

// A pipe's server end that stays until the end of the scope, unconnected.
struct Roura {
    std::string jmeno;
    HANDLE h;
    // The name lives only as long as a server handle is open, so the object must stay in scope
    // while the case uses the name. The pid keeps runs apart.
    explicit Roura(const std::string &nazev) {
        jmeno = "\\\\.\\pipe\\gomoku-test-" + nazev + "-" + std::to_string(GetCurrentProcessId());
        // One instance with buffers of 1 byte asked for. Nothing here ever reads from it, so a
        // large write into it cannot finish by itself.
        h = CreateNamedPipeW(utf16(jmeno).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 1, 1, 0,
                             nullptr);
    }
    ~Roura() { CloseHandle(h); }
};

// Turns a throw into its message so that cases can compare it; "" means nothing was thrown. An
// exception not derived from std::exception passes through and ends the program.
std::string vyjimka(const std::function<void()> &co) {
    try {
        co();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "";
}

void cteni_souboru_uzivatele() {
    Misto misto("reader");
    zapis(misto / "openings", "10,10\r\n");
    over(spoustec::precti_cely(misto / "openings", 100) == "10,10\r\n", "a file read whole");
    // One byte past the bound of 100, the smallest file that must be refused. The third argument
    // below is the text the message ends with.
    zapis(misto / "big", std::string(101, 'x'));
    over(vyjimka([&] { spoustec::precti_cely(misto / "big", 100, "an openings file"); }) ==
             misto / "big" + ": larger than 100 bytes, too large for an openings file",
         "a file past the bound is refused");
    slozka(misto / "dir");
    const Roura roura("reader");
    const std::pair<std::string, std::string> pripady[] = {
        {misto / "dir", misto / "dir" + ": is a directory, not a file"},
        {"NUL", "NUL: is a device, not a file"},
        {roura.jmeno, roura.jmeno + ": is a pipe, not a file"},
    };
    for (const auto &[cesta, zprava] : pripady) {
        // A structured binding cannot be captured by a lambda before C++20, so the path gets an
        // ordinary name first.
        const std::string &kde = cesta;
        const std::string chyba = vyjimka([&] { spoustec::precti_cely(kde, 100); });
        over(chyba == zprava, "precti_cely refuses " + cesta, chyba);
    }
    const std::string chybi = vyjimka([&] { spoustec::precti_cely(misto / "none", 100); });
    over(zacina(chybi, misto / "none" + ": cannot be read: ") && !obsahuje(chybi, "error "),
         "a missing file in the system's words", chybi);
    const spoustec::Fd fd = spoustec::otevri_ke_cteni(misto / "openings");
    char blok[16];
    // The 7 bytes are 10,10 with CR and LF. A descriptor in text mode would turn CR LF into LF and
    // give 6, so the count also shows that the file is read as it stands.
    const int n = _read(fd.fd, blok, sizeof blok);
    over(n == 7 && std::string(blok, 7) == "10,10\r\n", "a file read in blocks by its descriptor");
}

void zapis_celeho() {
    Misto misto("whole");
    spoustec::zapis_cely(misto / "r.json", std::string(200000, 'j'));
    // Far shorter than the text before it, so anything left over from the 200000 bytes would show.
    spoustec::zapis_cely(misto / "r.json", "{}\n");
    over(precti(misto / "r.json") == "{}\n", "a summary replaced whole");
    over(vyjimka([] { spoustec::zapis_cely("NUL", "{}\n"); }).empty(), "a summary into NUL");
    over(!vyjimka([&] { spoustec::zapis_cely(misto / "none\\r.json", "{}"); }).empty(),
         "a summary into a missing folder fails");
    // A pipe whose reader never reads: the stop and half a second end it.
    Roura roura("writer");
    // A manual-reset event: once set it stays set however often it is waited on. It is raised
    // before the write begins, so the write meets a stop that is already there.
    const HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetEvent(stop);
    const ULONGLONG od = GetTickCount64();
    const std::string chyba = vyjimka([&] {
        // 1 MB is far more than the pipe takes without a reader. The handle travels as an int,
        // which loses nothing because Windows handles carry only 32 significant bits.
        spoustec::zapis_cely(roura.jmeno, std::string(1 << 20, 'p'),
                             static_cast<int>(reinterpret_cast<intptr_t>(stop)));
    });
    const ULONGLONG trvalo = GetTickCount64() - od;
    // Both parts matter: the message shows that the write was given up for lack of progress, and
    // the bound of 3 s that it did not hang on the pipe.
    over(obsahuje(chyba, "took too little") && trvalo < 3000,
         "a pipe that takes nothing is left after the stop",
         chyba + " after " + std::to_string(trvalo) + " ms");
    CloseHandle(stop);
}

void odstraneni_stromu() {
    Misto venku("outside-t"), misto("tree");
    zapis(venku / "victim", "keep me");
    const std::string strom = misto / "tree";
    slozka(strom);
    slozka(strom + "\\a");
    slozka(strom + "\\a\\b");
    zapis(strom + "\\a\\b\\ro", "x");
    // Set only after the file is written and the folders are filled, since zapis cannot open a
    // read-only file for writing. A plain delete of such a file fails, so the removal has to clear
    // the attribute.
    SetFileAttributesW(utf16(strom + "\\a\\b\\ro").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(utf16(strom + "\\a").c_str(), FILE_ATTRIBUTE_READONLY);
    // Points at the whole folder outside: a removal that walked through the link would delete the
    // victim there. If no link can be made, the rest of the tree is still tested.
    const bool odkaz = odkaz_na_slozku(strom + "\\link", venku.cesta);
    over(spoustec::odstran_strom(strom) && !existuje(strom), "a tree with read-only parts removed");
    over(precti(venku / "victim") == "keep me",
         odkaz ? "a link in it was not followed" : "(no link could be made here)");
    over(spoustec::odstran_strom(strom), "a tree already gone is no failure");
}

// A file or folder shut to everyone, its owner too (who may still give
// the permissions back), as an engine can leave it.
void zavri_vsem(const std::string &cesta) {
    // A list with no entries grants nobody anything, unlike a missing list, which grants everyone
    // everything. The bare ACL header is enough room, as no entry follows.
    ACL prazdny;
    InitializeAcl(&prazdny, sizeof prazdny, ACL_REVISION);
    std::wstring w = utf16(cesta);
    // The protected flag stops the entries of the parent folder from being inherited; without it
    // the file would stay open to us in spite of the empty list.
    SetNamedSecurityInfoW(w.data(), SE_FILE_OBJECT,
                          DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                          nullptr, &prazdny, nullptr);
}

// Wine keeps permissions without enforcing them: a case of them passes
// there whatever the code does, so it is only skipped.
void over_prava(bool plati, const std::string &pripad, const std::string &popis = "") {
    // Only a pass is skipped under Wine, where it proves nothing. A failure is reported there too.
    if (plati && pod_wine())
        std::printf("skip %s: Wine does not enforce permissions\n", pripad.c_str());
    else
        over(plati, pripad, popis);
}

void zavrene_soubory() {
    Misto misto("shut");
    const std::string strom = misto / "tree";
    slozka(strom);
    slozka(strom + "\\sub");
    zapis(strom + "\\sub\\f", "x");
    zapis(strom + "\\g", "x");
    // The inner file is shut before its folder, so that the shut folder cannot stand in the way of
    // reaching it.
    zavri_vsem(strom + "\\sub\\f");
    zavri_vsem(strom + "\\sub");
    zavri_vsem(strom + "\\g");
    over_prava(spoustec::odstran_strom(strom) && !existuje(strom),
               "a tree whose parts are shut to us is removed");
    zapis(misto / "PLOCHA.dat", "old");
    zavri_vsem(misto / "PLOCHA.dat");
    spoustec::Slozka s;
    std::string chyba = s.otevri(misto.cesta);
    chyba += spoustec::prepis(s, "PLOCHA.dat", "new");
    over_prava(chyba.empty() && precti(misto / "PLOCHA.dat") == "new",
               "a move's file shut to us is replaced", chyba);
    // Lets go of the root folder, so the next case starts with nothing held.
    s.h.zavri();
    const std::string prace = misto / "work";
    slozka(prace);
    zavri_vsem(prace);
    // Errors of both steps are gathered in one string. The write after it proves that the folder
    // can be used again, not just that the call reported success.
    std::string obnoveno = spoustec::obnov_adresar(misto.cesta, prace);
    obnoveno += spoustec::zapis_soubor(prace, "tah.dat", "x");
    over_prava(obnoveno.empty() && precti(prace + "\\tah.dat") == "x",
               "a working folder shut to us is opened again", obnoveno);
}

void misto_adresaru() {
    // The process environment and the C runtime's own copy are both set, so the case does not
    // depend on which of them is read. The Misto folders are not affected: GetTempPathW does not
    // look at TMPDIR.
    SetEnvironmentVariableW(L"TMPDIR", L"D:\\elsewhere");
    _wputenv(L"TMPDIR=D:\\elsewhere");
    over(spoustec::misto_pro_adresare() == "D:\\elsewhere", "TMPDIR when it is set");
    _wputenv(L"TMPDIR=");
    SetEnvironmentVariableW(L"TMPDIR", nullptr);
    wchar_t kde[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, kde);
    std::string cekam = utf8(std::wstring(kde, n));
    if (cekam.size() > 3 && cekam.back() == '\\') cekam.pop_back();
    over(spoustec::misto_pro_adresare() == cekam, "else the user's folder for temporary files",
         spoustec::misto_pro_adresare() + " / " + cekam);
}

// The creation time as one number, the high half shifted above the low: halves 1 and 5 give
// 4294967301. Together with the pid it names one process, as a pid alone can be given out again.
// The other three times are fetched only because the call requires them.
unsigned long long vznik(HANDLE proces) {
    FILETIME v, k, j, u;
    GetProcessTimes(proces, &v, &k, &j, &u);
    return (static_cast<unsigned long long>(v.dwHighDateTime) << 32) | v.dwLowDateTime;
}

std::string tento_program() {
    wchar_t cesta[4096];
    const DWORD n = GetModuleFileNameW(nullptr, cesta, 4096);
    return utf8(std::wstring(cesta, n));
}

// A process that was: its pid and creation time, taken before it ended.
std::string mrtvy_proces() {
    // Starts this same program with --end, for which main returns at once. The command line must
    // be a writable buffer, hence data() of a string that is not const.
    std::wstring radka = L"\"" + utf16(tento_program()) + L"\" --end";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, radka.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return "0-0";
    // The time is read through the open handle, which works whether or not the child has already
    // ended.
    const std::string jmeno =
        std::to_string(pi.dwProcessId) + "-" + std::to_string(vznik(pi.hProcess));
    // The name is handed out only once the process is over; otherwise the sweeps below could still
    // find its owner alive and keep what they should remove.
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return jmeno;
}

void opustene_slozky() {
    Misto misto("swept"), cil("target");
    zapis(cil / "keep", "x");
    const std::string mrtveho = mrtvy_proces();
    const std::string muj =
        std::to_string(GetCurrentProcessId()) + "-" + std::to_string(vznik(GetCurrentProcess()));
    int chyba = 0;
    const std::string novy = spoustec::novy_adresar(misto.cesta, "kind", chyba);
    const std::string jmeno_noveho = novy.substr(novy.find_last_of('\\') + 1);
    // The name is the kind, the pid, the creation time and a part of six characters; the length is
    // checked so that the last part can be neither shorter nor longer. The sweep below relies on
    // this form.
    over(zacina(jmeno_noveho, "kind-" + muj + "-") &&
             jmeno_noveho.size() == std::string("kind-" + muj + "-").size() + 6 &&
             (atributy(novy) & FILE_ATTRIBUTE_DIRECTORY),
         "a working folder names its owner's pid and creation time", novy);
    enum Druh { SLOZKA, ODKAZ, SOUBOR };
    struct Pripad {
        std::string jmeno;
        Druh druh;
        // Whether the sweep must remove it.
        bool odstranen;
    };
    // Swept are only folders of the right kind and form whose owner is gone. The second entry has
    // our live pid but the creation time 1, so its owner was an earlier process with the same pid.
    // Kept are a live owner's folder, a link, a file, another kind, seven letters in place of six,
    // and a kind that merely begins the same.
    const Pripad pripady[] = {
        {"kind-" + mrtveho + "-aaaaaa", SLOZKA, true},
        {"kind-" + std::to_string(GetCurrentProcessId()) + "-1-bbbbbb", SLOZKA, true}, // reused
        {"kind-" + muj + "-cccccc", SLOZKA, false},                                    // alive
        {"kind-" + mrtveho + "-dddddd", ODKAZ, false},
        {"kind-" + mrtveho + "-eeeeee", SOUBOR, false},
        {"other-" + mrtveho + "-gggggg", SLOZKA, false},
        {"kind-" + mrtveho + "-hhhhhhh", SLOZKA, false}, // not a name it makes
        {"kind-x-" + mrtveho + "-iiiiii", SLOZKA, false},
    };
    size_t cekam = 0;
    for (const Pripad &p : pripady) {
        const std::string cesta = misto / p.jmeno;
        bool udelano = true;
        if (p.druh == ODKAZ) {
            // Leads to the folder holding "keep", so that a sweep that followed the link would be
            // seen by the loss of that file.
            udelano = odkaz_na_slozku(cesta, cil.cesta);
        } else if (p.druh == SOUBOR) {
            zapis(cesta, "x");
        } else {
            slozka(cesta);
            // Filled two levels deep, because removing an empty folder would not show that the
            // whole tree goes.
            slozka(cesta + "\\inside");
            zapis(cesta + "\\inside\\file", "x");
        }
        if (!udelano) std::printf("skip kept: %s (a link cannot be made here)\n", p.jmeno.c_str());
        // Adds 1 for each entry to be swept, 2 in this table. No link is among them, so the count
        // holds even where links cannot be made.
        cekam += p.odstranen;
    }
    over(spoustec::uklid_opustene(misto.cesta, "kind") == cekam, "as many folders swept as gone");
    // A link that could not be made is left out, as its absence would otherwise look like a wrong
    // removal.
    for (const Pripad &p : pripady)
        if (p.druh != ODKAZ || existuje(misto / p.jmeno) || p.odstranen)
            over(existuje(misto / p.jmeno) == !p.odstranen,
                 (p.odstranen ? "swept: " : "kept: ") + p.jmeno);
    over(existuje(novy) && precti(cil / "keep") == "x",
         "the live folder and the link's target stay");
}

void rozepsane_soubory() {
    Misto misto("half");
    wchar_t stroj[256];
    // On entry the room in the buffer in characters, on return the length of the name without its
    // terminator.
    DWORD delka = 255;
    GetComputerNameExW(ComputerNameDnsHostname, stroj, &delka);
    const std::string tady = utf8(std::wstring(stroj, delka));
    const std::string mrtveho = mrtvy_proces();
    const std::string muj =
        std::to_string(GetCurrentProcessId()) + "-" + std::to_string(vznik(GetCurrentProcess()));
    over(spoustec::znacka_zapisu() == tady + "-" + muj, "a writer's mark: machine, pid, creation",
         spoustec::znacka_zapisu());
    // The form is the target's name, the writer's mark, a number and .part, with or without a
    // leading dot. Three are swept: two of a dead writer and one with our pid but the creation
    // time 1. Kept are those of a live writer, of another machine, whose processes cannot be
    // looked up here, and those with no number, no mark or another ending.
    const std::pair<std::string, bool> pripady[] = {
        {".game-291.sgf." + tady + "-" + mrtveho + "-146.part", true},
        {"game-400.json." + tady + "-" + mrtveho + "-0.part", true},
        {"results.json." + tady + "-" + std::to_string(GetCurrentProcessId()) + "-1-3.part", true},
        {".game-001.psq." + tady + "-" + muj + "-7.part", false},
        {".game-001.psq.other-host-" + mrtveho + "-7.part", false},
        {".game-001.psq." + tady + "-" + mrtveho + "-x.part", false},
        {"notes-" + mrtveho + "-1.part", false},
        {".game-002.psq." + tady + "-" + mrtveho + "-2.partial", false},
    };
    for (const auto &[jmeno, odstranen] : pripady) zapis(misto / jmeno, "x");
    over(spoustec::uklid_rozepsane(misto.cesta) == 3, "the dead writers' half-written files swept");
    for (const auto &[jmeno, odstranen] : pripady)
        over(existuje(misto / jmeno) == !odstranen, (odstranen ? "swept: " : "kept: ") + jmeno);
}

// The test program as an engine of the file protocol, one mode a move:
// what it does in its working folder, what it prints, how it ends.
int jako_engine(const std::string &jak) {
    // The names are relative, so they only work because the engine is started in its working
    // folder. Each mode must leave a trace in a file, in the output or in the way it ends, which
    // the case on the other side checks.
    if (jak == "move" || jak == "upper") {
        // The move's files by the names the manager writes them.
        const std::string plocha = precti("PLOCHA.dat"), strana = precti("tah.dat");
        // Standard output is in text mode, so the line end leaves as CR LF; the case that reads it
        // expects "thinking" followed by both.
        std::fputs("thinking\n", stdout);
        std::fputs("one line\nthe last words\n", stderr);
        // With the old file gone the answer is created under the capital name; written over it, it
        // would keep the small one.
        if (jak == "upper") DeleteFileW(L"tah.dat");
        zapis(jak == "upper" ? "TAH.DAT" : "tah.dat", "7,8");
        // Sends back what the engine was given. With the files of Tah this is o CR LF, then board,
        // then 5, split by bars; tah.dat was read above, before the answer replaced it.
        zapis("MSG.DAT", strana + "|" + plocha + "|" + precti("TIMEOUTS.DAT"));
        return 3;
    }
    if (jak == "input") {
        char blok[16];
        // With NUL as input the read ends at once with 0 bytes and the end-of-file mark, which
        // gives "0 eof".
        const size_t n = std::fread(blok, 1, sizeof blok, stdin);
        zapis("tah.dat", std::to_string(n) + (std::feof(stdin) ? " eof" : ""));
        return 0;
    }
    if (jak == "sleep") Sleep(INFINITE);
    if (jak == "flood")
        for (const std::string radek(1000, 'f');;) std::fputs(radek.c_str(), stdout);
    // The volatile keeps the compiler from dropping the write, so the access violation really
    // happens.
    if (jak == "crash") *static_cast<volatile int *>(nullptr) = 1;
    if (jak == "exit-1") std::exit(-1);
    if (jak == "child") {
        // Leaves a sleeping copy behind and ends normally, so only the end of the move can stop
        // that copy. Its pid goes into a file for the case to look up.
        std::wstring radka = L"\"" + utf16(tento_program()) + L"\" --engine sleep";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(nullptr, radka.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &si, &pi))
            return 9;
        zapis("child.pid", std::to_string(pi.dwProcessId));
        zapis("tah.dat", "1,1");
        return 0;
    }
    if (jak == "planted") {
        // Its answer a folder, its folder's removal tried.
        DeleteFileW(L"tah.dat");
        CreateDirectoryW(L"tah.dat", nullptr);
        wchar_t kde[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, kde);
        // The current directory of a process is itself held open, which would protect the folder.
        // Stepping out leaves the manager's hold as the only thing that can.
        SetCurrentDirectoryW(L"..");
        // The folder still has files in it, so RemoveDirectoryW cannot succeed anyway; the rename
        // is the real trial.
        const bool pryc =
            RemoveDirectoryW(kde) || MoveFileExW(kde, (std::wstring(kde) + L"-gone").c_str(), 0);
        // By the full path, since relative names now lead to the parent folder.
        zapis(utf8(kde) + "\\MSG.DAT", pryc ? "moved" : "held");
        return 0;
    }
    // An unknown mode ends with a code that none of the others return.
    return 8;
}

struct Tah {
    spoustec::Zadani zadani;
    spoustec::Vysledek vysledek;
    ULONGLONG ms = 0;
    // Prepares a move without starting it, so a case can still change zadani or plant something in
    // the folder before spust. The working folder is not made here: it lies below koren, and
    // making it is left to spust_tah.
    Tah(const Misto &misto, const std::string &jak, long limit_ms = 5000) {
        zadani.program = tento_program();
        zadani.argumenty = {"--engine", jak};
        zadani.adresar = misto / "engine";
        zadani.koren = misto.cesta;
        zadani.soubory = {
            {"PLOCHA.dat", "board"}, {"tah.dat", "o\r\n"}, {"TIMEOUTS.DAT", "5"}, {"MSG.DAT", ""}};
        zadani.limit_ms = limit_ms;
    }
    // Can be called again on the same object: each run replaces vysledek and ms. The time covers
    // all of spust_tah, the preparation of files and the cleaning up included.
    Tah &spust() {
        const ULONGLONG od = GetTickCount64();
        vysledek = spoustec::spust_tah(zadani);
        ms = GetTickCount64() - od;
        return *this;
    }
};

std::string popis(const spoustec::Vysledek &v) {
    return "end " + std::to_string(v.konec) + " code " + std::to_string(v.kod) + " signal " +
           std::to_string(v.signal) + " tah " + std::to_string(v.tah.stav) + " \"" + v.tah.obsah +
           v.tah.duvod + "\" " + v.duvod;
}

// Waits up to 2 s, so a process that is just being ended is not taken for a running one. A pid
// that cannot be opened counts as gone.
bool bezi(DWORD pid) {
    const HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (h == nullptr) return false;
    const bool ano = WaitForSingleObject(h, 2000) == WAIT_TIMEOUT;
    CloseHandle(h);
    return ano;
}

// Moves that end as the engine chooses, and their answers.
void tahy_enginu() {
    Misto misto("move");
    using V = spoustec::Vysledek;
    {
        Tah t(misto, "move");
        // The working folder made again where a file stands in its place.
        zapis(misto / "engine", "not a folder");
        // A reference into t: it is good as long as t lives, and another spust changes what it
        // shows.
        const V &v = t.spust().vysledek;
        over(v.konec == V::SKONCIL && v.kod == 3 && v.tah.stav == spoustec::Precteny::PRECTEN &&
                 v.tah.obsah == "7,8" && v.zprava.obsah == "o\r\n|board|5",
             "a move: the files written, the answer and the code read back", popis(v));
        // Two pipes: what comes first of the two is not fixed.
        over(obsahuje(v.vystup, "thinking\r\n") &&
                 obsahuje(v.vystup, "one line\r\nthe last words\r\n") &&
                 v.delka_vystupu == v.vystup.size() &&
                 v.chyby.text() == "\"one line\" ... \"the last words\"",
             "its output and its last words kept", v.vystup + " / " + v.chyby.text());
    }
    {
        Tah t(misto, "upper");
        // Deeper below the root, a file in the place of the folder between.
        t.zadani.adresar = misto / "deep\\engine";
        // The folder between the root and the working folder is a plain file, so making the last
        // folder alone would not be enough.
        zapis(misto / "deep", "not a folder");
        const V &v = t.spust().vysledek;
        over(v.tah.obsah == "7,8", "an answer written as TAH.DAT is read", popis(v));
        over(atributy(misto / "deep") & FILE_ATTRIBUTE_DIRECTORY,
             "the folders below the root are made again");
        // The same move is run twice, the second time with its working folder removed in between.
        spoustec::odstran_strom(t.zadani.adresar);
        over(t.spust().vysledek.tah.obsah == "7,8", "a working folder gone is made again",
             popis(t.vysledek));
    }
    {
        Tah t(misto, "input");
        const V &v = t.spust().vysledek;
        over(v.konec == V::SKONCIL && v.tah.obsah == "0 eof", "standard input is NUL", popis(v));
    }
    {
        Tah t(misto, "crash");
        const V &v = t.spust().vysledek;
        over(v.konec == V::SIGNAL && v.signal == 11, "an access violation is a crash (SIGSEGV)",
             popis(v));
    }
    {
        Tah t(misto, "exit-1");
        const V &v = t.spust().vysledek;
        // As an unsigned exit code -1 is 0xFFFFFFFF, with its top bits set just as in the code of
        // an access violation, 0xC0000005. It must still be told as an ordinary end.
        over(v.konec == V::SKONCIL && v.kod == -1, "exit(-1) is a code, no crash", popis(v));
    }
    {
        Tah t(misto, "move");
        t.zadani.program = misto / "no-such-engine.exe";
        const V &v = t.spust().vysledek;
        over(v.konec == V::NESPUSTEN && !v.duvod.empty(), "a missing engine cannot start",
             popis(v));
    }
}

// The ends of a move the engine does not choose: the limit, a flood, what
// it started and what it planted, the caller's stop.
void tahy_s_koncem_zvenku() {
    Misto misto("ended");
    using V = spoustec::Vysledek;
    {
        Tah t(misto, "sleep", 300);
        const V &v = t.spust().vysledek;
        // The engine never touched tah.dat, so it still holds the text the manager put there. The
        // upper bound on the time shows that the sleep was cut short.
        over(v.konec == V::CAS && t.ms >= 300 && t.ms < 3000 && v.tah.obsah == "o\r\n",
             "an engine past its limit is killed at it", popis(v) + " " + std::to_string(t.ms));
    }
    {
        Tah t(misto, "flood", 500);
        const V &v = t.spust().vysledek;
        // Only 4096 bytes are kept while the count goes on past them, which shows that the pipe
        // was still being emptied. The time shows that a steady stream of output does not put off
        // the limit of 500 ms.
        over(v.konec == V::CAS && v.vystup.size() == 4096 && v.delka_vystupu > 4096 && t.ms < 3000,
             "a flood of output is bounded and does not hold the limit",
             popis(v) + " " + std::to_string(v.delka_vystupu) + " in " + std::to_string(t.ms));
    }
    {
        Tah t(misto, "child");
        const V &v = t.spust().vysledek;
        const DWORD dite =
            static_cast<DWORD>(std::atol(precti(misto / "engine\\child.pid").c_str()));
        over(v.konec == V::SKONCIL && dite != 0 && !bezi(dite),
             "what the engine started dies with its move", popis(v));
    }
    {
        Tah t(misto, "planted");
        const V &v = t.spust().vysledek;
        over(v.tah.stav == spoustec::Precteny::VADNY && v.tah.duvod == "is a directory" &&
                 v.zprava.obsah == "held",
             "a folder at tah.dat refused; the working folder held", popis(v) + v.zprava.obsah);
        // The folder is still at tah.dat when this move begins, so its answer can be read only if
        // the planted folder was cleared away.
        Tah znovu(misto, "move");
        over(znovu.spust().vysledek.tah.obsah == "7,8", "the next move replaces what it planted",
             popis(znovu.vysledek));
    }
    {
        Tah t(misto, "sleep", 5000);
        // Manual reset, so the stop is still raised for the second spust below.
        const HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        t.zadani.zastav = static_cast<int>(reinterpret_cast<intptr_t>(stop));
        std::thread zastavi([&] {
            Sleep(200);
            SetEvent(stop);
        });
        const V &v = t.spust().vysledek;
        zastavi.join();
        // The stop comes after about 200 ms against a limit of 5000, so an end within 2 s cannot
        // be the limit's doing.
        over(v.konec == V::PRERUSEN && t.ms < 2000, "the caller's stop ends the move",
             popis(v) + " " + std::to_string(t.ms));
        // The event is still set, so the move must be given up before any engine runs; within 100
        // ms there is no time for a wait either.
        t.spust();
        over(t.vysledek.konec == V::PRERUSEN && t.ms < 100, "no move starts after the stop",
             popis(t.vysledek));
        CloseHandle(stop);
    }
}

} // namespace

int main(int argc, char **argv) {
    // The roles of a child come before anything else: cases start this same program again, and a
    // child that fell through to the tests would start further copies of itself.
    if (argc > 1 && std::string(argv[1]) == "--end") return 0;
    if (argc > 2 && std::string(argv[1]) == "--engine") return jako_engine(argv[2]);
    if (pod_wine()) std::printf("-- under Wine\n");
    zapis_pres_nastrahy();
    zapisy_naraz();
    cteni_odpovedi();
    cteni_souboru_uzivatele();
    zapis_celeho();
    odstraneni_stromu();
    zavrene_soubory();
    misto_adresaru();
    opustene_slozky();
    rozepsane_soubory();
    tahy_enginu();
    tahy_s_koncem_zvenku();
    std::printf("%d failed\n", selhalo);
    return selhalo;
}
