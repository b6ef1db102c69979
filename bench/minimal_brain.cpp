// The least a brain of the pipe protocol can do, as the yardstick of the
// bridge's round trip: it keeps the board and answers every move request at
// once with the first empty cell in row-by-row order, a legal move.
#include <cstdio>
#include <cstring>

namespace {

constexpr int ROZMER = 20;
char deska[ROZMER][ROZMER]; // [column][row]: 0 empty, 1 own, 2 the opponent's

void odpovez(const char *radek) {
    std::fputs(radek, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool pole(const char *text, int &px, int &py) {
    return std::sscanf(text, "%d,%d", &px, &py) == 2 && px >= 0 && px < ROZMER && py >= 0 &&
           py < ROZMER;
}

void tahni() {
    for (int ry = 0; ry < ROZMER; ++ry) {
        for (int rx = 0; rx < ROZMER; ++rx) {
            if (deska[rx][ry] != 0) continue;
            deska[rx][ry] = 1;
            std::printf("%d,%d\n", rx, ry);
            std::fflush(stdout);
            return;
        }
    }
    odpovez("ERROR the board is full");
}

} // namespace

int main() {
    char radek[256];
    while (std::fgets(radek, sizeof radek, stdin) != nullptr) {
        radek[std::strcspn(radek, "\r\n")] = '\0';
        int px, py, druh;
        if (std::strncmp(radek, "START", 5) == 0 || std::strncmp(radek, "RESTART", 7) == 0) {
            std::memset(deska, 0, sizeof deska);
            odpovez("OK");
        } else if (std::strcmp(radek, "BEGIN") == 0) {
            tahni();
        } else if (std::strncmp(radek, "TURN ", 5) == 0 && pole(radek + 5, px, py)) {
            deska[px][py] = 2;
            tahni();
        } else if (std::strncmp(radek, "TAKEBACK ", 9) == 0 && pole(radek + 9, px, py)) {
            deska[px][py] = 0;
            odpovez("OK");
        } else if (std::strcmp(radek, "BOARD") == 0) {
            std::memset(deska, 0, sizeof deska);
            while (std::fgets(radek, sizeof radek, stdin) != nullptr &&
                   std::strncmp(radek, "DONE", 4) != 0)
                if (std::sscanf(radek, "%d,%d,%d", &px, &py, &druh) == 3 && px >= 0 &&
                    px < ROZMER && py >= 0 && py < ROZMER)
                    deska[px][py] = static_cast<char>(druh == 1 ? 1 : 2);
            tahni();
        } else if (std::strncmp(radek, "INFO", 4) == 0) {
        } else if (std::strcmp(radek, "ABOUT") == 0) {
            odpovez("name=\"minimal-brain\", version=\"1\"");
        } else if (std::strcmp(radek, "END") == 0) {
            return 0;
        } else {
            odpovez("UNKNOWN command");
        }
    }
    return 0;
}
