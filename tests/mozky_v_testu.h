// Players of the pipe protocol run in the test's own process against fake
// brains (shell scripts): the mark every brain carries, checked when the
// test ends, and the game's settings with a move time that a slow machine
// keeps.
#pragma once

#include "hra/hrac.h"
#include "support.h"

#include <csignal>
#include <string>

class MozkyVTestu : public ::testing::Test {
  protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        znacka_ = oznac_mozky();
        nastaveni_.tah_ms = 2000;
    }
    void TearDown() override {
        EXPECT_EQ(oznacenych(znacka_), 0) << "a fake brain was left running";
        odznac_mozky();
    }
    Adresar adresar_;
    std::string znacka_;
    zapas::Nastaveni nastaveni_;
};
