/* The engine's file work and nothing else, on the system's own calls: read
 * "PLOCHA.dat" to its end and the first block of "tah.dat", then write a
 * fixed move into "tah.dat". Linked as the release engine is (static, musl),
 * it is what a move costs on that C library without any decision, the
 * yardstick of the engine's file layer. */
#include <fcntl.h>
#include <unistd.h>

static char blok[4096];

static void read_all(const char *name, int to_the_end) {
    int fd = open(name, O_RDONLY);
    if (fd < 0) return;
    while (read(fd, blok, sizeof blok) > 0 && to_the_end) {
    }
    close(fd);
}

int main(void) {
    read_all("PLOCHA.dat", 1);
    read_all("tah.dat", 0);
    int fd = open("tah.dat", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return 1;
    int ok = write(fd, "10,10", 5) == 5;
    return close(fd) == 0 && ok ? 0 : 1;
}
