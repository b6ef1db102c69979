// pbrain-baseline: the pipe-protocol twin of gomoku-baseline, a yardstick
// brain for any board from 5 x 5 to 22 x 22 (START N). It plays the first
// empty cell nearest to the opponent's last stone, ring by ring around it
// (the cells at distance 1 in row order, then at distance 2, ...), and
// around the centre N/2,N/2 when it opens. It blocks nothing and knows no
// rule's fouls: it is there to be beaten, and to show a series on any size.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

int rozmer = 0;
std::vector<char> plocha; // [x * rozmer + y]: 0 empty, 1 own, 2 the opponent's

bool na_plose(int x, int y) { return x >= 0 && y >= 0 && x < rozmer && y < rozmer; }
char &bunka(int x, int y) { return plocha[static_cast<size_t>(x * rozmer + y)]; }

// "X,Y" (and ",F" after it in a BOARD line) as the protocol writes them.
bool precti(const std::string &text, int &x, int &y, int *kdo = nullptr) {
    int f = 0;
    char zbytek;
    const int n = std::sscanf(text.c_str(), "%d,%d,%d%c", &x, &y, &f, &zbytek);
    if (kdo != nullptr) *kdo = f;
    return (n == 2 || (kdo != nullptr && n == 3 && (f == 1 || f == 2))) && na_plose(x, y);
}

// The move around sx,sy; the board full, none.
void tahni(int sx, int sy) {
    for (int d = 0; d < rozmer; ++d)
        for (int y = sy - d; y <= sy + d; ++y)
            for (int x = sx - d; x <= sx + d; ++x) {
                if (!na_plose(x, y) || bunka(x, y) != 0) continue;
                if (std::abs(x - sx) != d && std::abs(y - sy) != d) continue;
                bunka(x, y) = 1;
                std::cout << x << ',' << y << std::endl;
                return;
            }
    std::cout << "ERROR the board is full" << std::endl;
}

// One line of the input, its CR dropped; false at its end.
bool precti_radek(std::string &radek) {
    if (!std::getline(std::cin, radek)) return false;
    if (!radek.empty() && radek.back() == '\r') radek.pop_back();
    return true;
}

void start(const std::string &zbytek) {
    const int n = std::atoi(zbytek.c_str());
    if (n < 5 || n > 22 || std::to_string(n) != zbytek) {
        std::cout << "ERROR only boards from 5 x 5 to 22 x 22" << std::endl;
        return;
    }
    rozmer = n;
    plocha.assign(static_cast<size_t>(n * n), 0);
    std::cout << "OK" << std::endl;
}

void turn(const std::string &zbytek) {
    int x, y;
    if (!precti(zbytek, x, y) || bunka(x, y) != 0) {
        std::cout << "ERROR not an empty cell: " << zbytek << std::endl;
        return;
    }
    bunka(x, y) = 2;
    tahni(x, y);
}

// The stones up to DONE, then the move around the opponent's last of them.
void board() {
    plocha.assign(plocha.size(), 0);
    int sx = rozmer / 2, sy = rozmer / 2, kdo = 0;
    bool dobre = true;
    std::string radek;
    while (precti_radek(radek) && radek != "DONE") {
        int x, y;
        if (!precti(radek, x, y, &kdo) || kdo == 0) {
            dobre = false;
            continue;
        }
        bunka(x, y) = static_cast<char>(kdo);
        if (kdo == 2) sx = x, sy = y;
    }
    if (dobre)
        tahni(sx, sy);
    else
        std::cout << "ERROR a BOARD line is no stone" << std::endl;
}

// The answer to one command (END aside); the board's commands wait for START.
void odpovez(const std::string &slovo, const std::string &zbytek) {
    const bool deska = rozmer > 0;
    if (slovo == "START") {
        start(zbytek);
    } else if (deska && slovo == "RESTART") {
        plocha.assign(plocha.size(), 0);
        std::cout << "OK" << std::endl;
    } else if (deska && slovo == "BEGIN") {
        tahni(rozmer / 2, rozmer / 2);
    } else if (deska && slovo == "TURN") {
        turn(zbytek);
    } else if (deska && slovo == "BOARD") {
        board();
    } else if (slovo == "ABOUT") {
        std::cout << "name=\"pbrain-baseline\", version=\"1\", author=\"gomoku-move\", "
                     "country=\"CZ\""
                  << std::endl;
    } else if (slovo == "INFO") {
        // Nothing it is told changes its move.
    } else if (!deska && (slovo == "BEGIN" || slovo == "TURN" || slovo == "BOARD")) {
        std::cout << "ERROR no START yet" << std::endl;
    } else {
        std::cout << "UNKNOWN " << slovo << std::endl;
    }
}

} // namespace

int main() {
    std::string radek;
    while (precti_radek(radek)) {
        const std::string slovo = radek.substr(0, radek.find(' '));
        const std::string zbytek =
            radek.size() > slovo.size() ? radek.substr(slovo.size() + 1) : "";
        if (slovo == "END") return 0;
        odpovez(slovo, zbytek);
    }
    return 0;
}
