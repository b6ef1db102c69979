// The built engine when its files or its standard output fail it: files that
// open but cannot be read, names that lead nowhere, a disk that fills in the
// middle of the move, and standard output closed, full, a file, or a pipe
// nobody reads. The messages leave when the process ends, after the move is
// written, so a manager reading both never sees a message before the move.
#include "support.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Where the engine's standard output goes.
enum class Vystup {
    ROURA,          // a pipe the test reads to the end
    ZAVRENY,        // closed: the engine's first file takes descriptor 1
    PLNY,           // /dev/full: every write fails
    SOUBOR,         // a regular file elsewhere
    ROURA_BEZ_CTENI // a pipe whose reading end is already closed
};

struct Dobeh {
    int kod = -1;                   // the exit code; -1 when ended by a signal
    int signal = 0;                 // the signal that ended it
    std::string vystup;             // what reached a pipe or the file
    std::optional<std::string> tah; // "tah.dat" afterwards, if a regular file
};

// Runs the engine in adresar as spust_engine_v does, but with standard output
// as asked and, with mez >= 0, files limited to mez bytes (SIGXFSZ ignored,
// so that a write past it fails with EFBIG, as on a full disk).
Dobeh spust(const Adresar &adresar, Vystup kam, long mez = -1) {
    Adresar jinde;
    const std::string soubor_vystupu = jinde.soubor("stdout");
    int roura[2] = {-1, -1};
    if ((kam == Vystup::ROURA || kam == Vystup::ROURA_BEZ_CTENI) && pipe2(roura, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (kam == Vystup::ROURA_BEZ_CTENI) close(roura[0]);
    Start start;
    start.argv = slova_prikazu("GOMOKU_ENGINE", GOMOKU_MOVE);
    start.adresar = adresar.cesta();
    int cil = -1;
    if (kam == Vystup::ROURA || kam == Vystup::ROURA_BEZ_CTENI)
        start.vystup = roura[1];
    else if (kam == Vystup::ZAVRENY)
        start.vystup = Start::ZAVRENY;
    else
        start.vystup = cil =
            kam == Vystup::PLNY
                ? open("/dev/full", O_WRONLY | O_CLOEXEC)
                : open(soubor_vystupu.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    start.rlimit_fsize = mez;
    start.sigpipe_vychozi = true; // as a manager leaves it, whatever the test runner set
    start.alarm_s = 10;
    const pid_t dite = spust(start);
    if (cil >= 0) close(cil);
    Dobeh dobeh;
    if (roura[1] >= 0) close(roura[1]);
    if (kam == Vystup::ROURA) dobeh.vystup = precti_do_konce(roura[0]);
    const int stav = pockej(dite);
    if (WIFEXITED(stav)) dobeh.kod = WEXITSTATUS(stav);
    if (WIFSIGNALED(stav)) dobeh.signal = WTERMSIG(stav);
    if (kam == Vystup::SOUBOR) dobeh.vystup = precti_soubor(soubor_vystupu);
    const fs::path tah_dat = adresar.soubor("tah.dat");
    if (fs::is_regular_file(fs::symlink_status(tah_dat))) dobeh.tah = precti_soubor(tah_dat);
    return dobeh;
}

// Crosses to move complete the four at 5,5 (exit code 3); with no side to
// move the final choice plays the corner (exit code 0).
const std::string PLOCHA = soubor_plochy(ctyri_s_mezerou());

TEST(FileFaults, FilesThatOpenButCannotBeReadOrLeadNowhereAreReportedAsNotOpened) {
    struct Pripad {
        const char *popis;
        std::function<void(const Adresar &)> priprav;
        int kod;
        std::string vystup;
        std::optional<std::string> tah;
    };
    const auto plocha_a_strana = [](const Adresar &a) {
        zapis_soubor(a.soubor("PLOCHA.dat"), PLOCHA);
        zapis_soubor(a.soubor("tah.dat"), "x");
    };
    const std::vector<Pripad> pripady = {
        // Opens, then every read fails (EIO): no board, as if missing.
        {"the board file a link to memory that cannot be read",
         [](const Adresar &a) {
             fs::create_symlink("/proc/self/mem", a.soubor("PLOCHA.dat"));
             zapis_soubor(a.soubor("tah.dat"), "x");
         },
         1, NESLO_PLOCHA + SPATNA_DATA, "x"},
        // A loop of links is no missing file: no search under other spellings.
        {"the board file a loop of links",
         [](const Adresar &a) {
             fs::create_symlink("PLOCHA.dat", a.soubor("PLOCHA.dat"));
             zapis_soubor(a.soubor("plocha.DAT"), PLOCHA);
             zapis_soubor(a.soubor("tah.dat"), "x");
         },
         1, NESLO_PLOCHA + SPATNA_DATA, "x"},
        // A dangling link is a missing file; the search finds only the link.
        {"the board file a link to nothing",
         [](const Adresar &a) {
             fs::create_symlink("nowhere/PLOCHA.dat", a.soubor("PLOCHA.dat"));
             zapis_soubor(a.soubor("tah.dat"), "x");
         },
         1, NESLO_PLOCHA + SPATNA_DATA, "x"},
        // Neither read nor written: no side, and the move is lost.
        {"the side file a loop of links",
         [](const Adresar &a) {
             zapis_soubor(a.soubor("PLOCHA.dat"), PLOCHA);
             fs::create_symlink("tah.dat", a.soubor("tah.dat"));
         },
         0, NESLO_TAH + NEUZAVRENO + NESLO_TAH + NEUZAVRENO, std::nullopt},
        {"the side file a link into a missing folder",
         [](const Adresar &a) {
             zapis_soubor(a.soubor("PLOCHA.dat"), PLOCHA);
             fs::create_symlink("nowhere/tah.dat", a.soubor("tah.dat"));
         },
         0, NESLO_TAH + NEUZAVRENO + NESLO_TAH + NEUZAVRENO, std::nullopt},
        {"both files readable: the control case", plocha_a_strana, 3, "", "5,5"},
    };
    for (const Pripad &pripad : pripady) {
        SCOPED_TRACE(pripad.popis);
        Adresar adresar;
        pripad.priprav(adresar);
        const Dobeh dobeh = spust(adresar, Vystup::ROURA);
        EXPECT_EQ(dobeh.kod, pripad.kod);
        EXPECT_EQ(dobeh.vystup, pripad.vystup);
        EXPECT_EQ(dobeh.tah, pripad.tah);
    }
}

TEST(FileFaults, ADiskThatFillsInTheMiddleOfTheMoveKeepsWhatFitAndReportsTheClose) {
    // "5,5" against limits of 0 to 3 bytes: the part that fits is written.
    for (long mez = 0; mez <= 3; ++mez) {
        SCOPED_TRACE("files limited to " + std::to_string(mez) + " bytes");
        Adresar adresar;
        zapis_soubor(adresar.soubor("PLOCHA.dat"), PLOCHA);
        zapis_soubor(adresar.soubor("tah.dat"), "x");
        const Dobeh dobeh = spust(adresar, Vystup::ROURA, mez);
        EXPECT_EQ(dobeh.kod, 3);
        EXPECT_EQ(dobeh.vystup, mez < 3 ? NEUZAVRENO : "");
        EXPECT_EQ(dobeh.tah, std::string("5,5").substr(0, static_cast<size_t>(mez)));
    }
}

TEST(FileFaults, StandardOutputClosedFullOrAFileChangesNeitherTheMoveNorTheExitCode) {
    // A missing side file gives two messages and a move into a new file.
    struct Pripad {
        const char *popis;
        Vystup kam;
        std::string vystup; // what reaches the file
    };
    const std::vector<Pripad> pripady = {
        {"closed", Vystup::ZAVRENY, ""},
        {"full", Vystup::PLNY, ""},
        {"a file", Vystup::SOUBOR, NESLO_TAH + NEUZAVRENO},
    };
    for (const Pripad &pripad : pripady) {
        SCOPED_TRACE(pripad.popis);
        Adresar adresar;
        zapis_soubor(adresar.soubor("PLOCHA.dat"), PLOCHA);
        const Dobeh dobeh = spust(adresar, pripad.kam);
        EXPECT_EQ(dobeh.kod, 0);
        EXPECT_EQ(dobeh.vystup, pripad.vystup);
        // With descriptor 1 free, the move's file takes it: nothing else
        // may land in it.
        EXPECT_EQ(dobeh.tah, "0,0");
    }
}

TEST(FileFaults, WithStandardOutputClosedARejectedBoardFileIsLeftAsItWas) {
    // The board file is still open, on descriptor 1, when the message leaves.
    Adresar adresar;
    zapis_soubor(adresar.soubor("PLOCHA.dat"), std::string(399, '-'));
    zapis_soubor(adresar.soubor("tah.dat"), "x");
    const Dobeh dobeh = spust(adresar, Vystup::ZAVRENY);
    EXPECT_EQ(dobeh.kod, 1);
    EXPECT_EQ(precti_soubor(adresar.soubor("PLOCHA.dat")), std::string(399, '-'));
    EXPECT_EQ(dobeh.tah, "x");
}

TEST(FileFaults, MessagesLeaveOnlyAfterTheMoveIsWritten) {
    // Nobody reads the output: the first write of a message ends the engine
    // (SIGPIPE). The move must be in its file by then.
    Adresar adresar;
    zapis_soubor(adresar.soubor("PLOCHA.dat"), PLOCHA);
    const Dobeh dobeh = spust(adresar, Vystup::ROURA_BEZ_CTENI);
    EXPECT_EQ(dobeh.signal, SIGPIPE);
    EXPECT_EQ(dobeh.tah, "0,0");
    // With nothing to say, the output is never written and the run ends well.
    Adresar tichy;
    zapis_soubor(tichy.soubor("PLOCHA.dat"), PLOCHA);
    zapis_soubor(tichy.soubor("tah.dat"), "x");
    const Dobeh ticho = spust(tichy, Vystup::ROURA_BEZ_CTENI);
    EXPECT_EQ(ticho.kod, 3);
    EXPECT_EQ(ticho.tah, "5,5");
}

} // namespace
