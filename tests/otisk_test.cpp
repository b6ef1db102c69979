// Engines by their content: the SHA-256 of an engine's file against the
// published test vectors, and the file that names a command's engine. The
// built manager's --resume and --merge by it: manager_engine_content_test.cpp.
#include "otisky_fips.h"
#include "support.h"

#include "serie/otisk.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(EngineHash, TheFileSha256IsThePublishedOne) {
    Adresar adresar;
    for (const OtiskFips &p : otisky_fips()) {
        SCOPED_TRACE(p.obsah.size());
        zapis_soubor(adresar.soubor("engine"), p.obsah);
        EXPECT_EQ(zapas::sha256_souboru(adresar.soubor("engine")), p.otisk);
    }
    // No file, and no regular one, is no engine's content.
    EXPECT_THROW(zapas::sha256_souboru(adresar.soubor("none")), std::runtime_error);
    EXPECT_THROW(zapas::sha256_souboru(adresar.cesta()), std::runtime_error);
}

TEST(EngineHash, ACommandsEngineIsTheFileOfTheWordThatNamesIt) {
    Adresar adresar;
    const std::string brain = adresar.soubor("pbrain-x.exe");
    zapis_soubor(brain, "MZ");
    fs::create_directory(adresar.soubor("own"));
    zapis_soubor(adresar.soubor("own/pbrain-y.exe"), "MZ");
    const struct {
        const char *jmeno;
        zapas::Prikaz prikaz;
        std::string hlavni, soubor;
    } pripady[] = {
        {"a program alone", {"/bin/sh", {}, "", ""}, "/bin/sh", "/bin/sh"},
        // wine runs the brain: the brain's file is the engine, not wine.
        {"a brain run by another program", {"/bin/sh", {brain}, "", ""}, brain, brain},
        {"a brain named from its own directory",
         {"/bin/sh", {"pbrain-y.exe"}, "", adresar.soubor("own")},
         "pbrain-y.exe",
         adresar.soubor("own/pbrain-y.exe")},
        {"a brain word that is no file",
         {"/bin/sh", {"pbrain-none"}, "", ""},
         "pbrain-none",
         "/bin/sh"},
    };
    for (const auto &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        EXPECT_EQ(zapas::soubor_enginu(p.prikaz, p.hlavni), p.soubor);
    }
}

} // namespace
