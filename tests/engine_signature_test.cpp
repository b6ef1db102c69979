// The engine's signature: the built binary plays a fixed set of positions as a
// manager runs it, and every run's exit code, "tah.dat" bytes and standard
// output are hashed into one number. Any change of behaviour changes it.
#include "support.h"

#include <algorithm>
#include <cinttypes>
#include <filesystem>

// The signature of today's engine. If a change of behaviour is intended, put
// the new value here and say so in the commit message.
constexpr uint64_t SIGNATURA = 0x2810999ab90302dc;

#ifndef GOMOKU_ZDROJE
#error "GOMOKU_ZDROJE must name the source tree"
#endif

namespace {

// 64-bit FNV-1a.
class Otisk {
  public:
    void pridej(const std::string &bajty) {
        for (const unsigned char b : bajty) {
            hodnota_ ^= b;
            hodnota_ *= 0x100000001b3ULL;
        }
    }
    // A length first, so that no two sequences of fields hash as one.
    void pridej_pole(const std::string &bajty) {
        pridej(std::to_string(bajty.size()) + ":");
        pridej(bajty);
    }
    void pridej_beh(const Beh &beh) {
        pridej_pole(std::to_string(beh.kod));
        pridej_pole(beh.tah ? "tah.dat " + *beh.tah : "absent");
        pridej_pole(beh.vystup);
    }
    uint64_t hodnota() const { return hodnota_; }

  private:
    uint64_t hodnota_ = 0xcbf29ce484222325ULL;
};

// Every example directory of the tree, in name order, run in a copy.
void hraj_adresare(const std::string &koren, Otisk &otisk, int &behu) {
    std::vector<std::filesystem::path> adresare;
    for (const auto &polozka : std::filesystem::directory_iterator(koren))
        if (polozka.is_directory()) adresare.push_back(polozka.path());
    std::sort(adresare.begin(), adresare.end());
    ASSERT_FALSE(adresare.empty()) << koren;
    for (const auto &zdroj : adresare) {
        Adresar kopie;
        for (const char *jmeno : {"PLOCHA.dat", "tah.dat"})
            if (std::filesystem::exists(zdroj / jmeno))
                std::filesystem::copy_file(zdroj / jmeno, kopie.soubor(jmeno));
        otisk.pridej_pole(zdroj.filename().string());
        otisk.pridej_beh(spust_engine_v(kopie.cesta()));
        ++behu;
    }
}

constexpr int POCET_DESEK = 2000;

TEST(Signature, TheEnginePlaysTheFixedPositionsAsBefore) {
    Otisk otisk;
    int behu = 0;
    hraj_adresare(std::string(GOMOKU_ZDROJE) + "/bench/positions", otisk, behu);
    hraj_adresare(std::string(GOMOKU_ZDROJE) + "/examples", otisk, behu);
    LosVstupu los(20261223);
    int podle_kodu[6] = {};
    for (int i = 0; i < POCET_DESEK; ++i) {
        const Kresba kresba = nahodna_kresba(los);
        const std::optional<std::string> plocha_dat = nahodny_soubor_plochy(kresba, los);
        const std::optional<std::string> strana = nahodny_soubor_strany(los);
        const Beh beh = spust_engine(plocha_dat, strana);
        // A sanitizer report or a hang is no behaviour to sign.
        ASSERT_GE(beh.kod, 0) << "board " << i;
        ASSERT_LE(beh.kod, 5) << "board " << i;
        ++podle_kodu[beh.kod];
        otisk.pridej_beh(beh);
        ++behu;
    }
    // The set must keep reaching every way a run can end, and mostly the scans.
    for (int kod = 0; kod <= 5; ++kod) EXPECT_GT(podle_kodu[kod], 20) << "exit code " << kod;
    EXPECT_GT(podle_kodu[0] + podle_kodu[3] + podle_kodu[4] + podle_kodu[5], POCET_DESEK / 2);
    char nova[32];
    std::snprintf(nova, sizeof nova, "0x%016" PRIx64, otisk.hodnota());
    // tools/signature reads this line.
    std::printf("signature %s of %d runs\n", nova, behu);
    EXPECT_EQ(otisk.hodnota(), SIGNATURA)
        << "The signature of " << behu << " runs is now " << nova
        << ". If the behaviour change is intended, put the new value into SIGNATURA at the top "
           "of tests/engine_signature_test.cpp and say so in the commit message.";
}

} // namespace
