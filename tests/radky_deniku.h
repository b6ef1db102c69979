// The game's I/O log read back as its format says (manager/hra/denik.h), for
// the tests of the log and of the manager's --log.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// A line of the log, as its format says: MS KDO SMER TEXT.
struct Radek {
    long ms;
    std::string kdo;
    char smer;
    std::string text;
};

// The log's lines after its "#" header; fails the test on a line that is
// not of the format.
inline std::vector<Radek> radky_deniku(const std::string &obsah) {
    std::vector<Radek> radky;
    std::istringstream vstup(obsah);
    bool hlavicka = true;
    for (std::string radek; std::getline(vstup, radek);) {
        if (hlavicka && radek.rfind("# ", 0) == 0) continue;
        hlavicka = false;
        const size_t a = radek.find(' '), b = radek.find(' ', a + 1);
        EXPECT_TRUE(a != std::string::npos && b != std::string::npos && b + 2 < radek.size() + 1 &&
                    radek.find_first_not_of("0123456789") == a)
            << "not a log line: " << radek;
        if (b == std::string::npos || b + 2 > radek.size()) continue;
        radky.push_back({std::stol(radek.substr(0, a)), radek.substr(a + 1, b - a - 1),
                         radek[b + 1], radek.size() > b + 3 ? radek.substr(b + 3) : ""});
    }
    return radky;
}
