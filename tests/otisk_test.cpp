// Engines by their content: the SHA-256 of an engine's file against the
// published test vectors, and the file that names a command's engine. The
// built manager's --resume and --merge by it: manager_engine_content_test.cpp.
#include "support.h"

#include "serie/otisk.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(EngineHash, TheFileSha256IsThePublishedOne) {
    Adresar adresar;
    // FIPS 180-2's examples, the last one longer than a read's block.
    const struct {
        std::string obsah, otisk;
    } pripady[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto &p : pripady) {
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
