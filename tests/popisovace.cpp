// A fake engine for the tests: it appends the numbers of the descriptors it
// was started with, as one line, to the file named by GOMOKU_TEST_FDS, and
// then becomes the real engine to play its move.
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main() {
    std::string radek;
    DIR *adresar = opendir("/proc/self/fd");
    if (adresar == nullptr) return 100;
    while (const dirent *polozka = readdir(adresar)) {
        const std::string jmeno = polozka->d_name;
        if (jmeno == "." || jmeno == ".." || std::atoi(jmeno.c_str()) == dirfd(adresar)) continue;
        radek += (radek.empty() ? "" : " ") + jmeno;
    }
    closedir(adresar);
    radek += "\n";
    const char *kam = std::getenv("GOMOKU_TEST_FDS");
    if (kam == nullptr) return 101;
    const int fd = open(kam, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, radek.data(), radek.size()) != static_cast<ssize_t>(radek.size()))
        return 102;
    close(fd);
    execl(GOMOKU_MOVE, GOMOKU_MOVE, static_cast<char *>(nullptr));
    return 103;
}
