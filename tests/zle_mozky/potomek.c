/* pbrain-child: starts a child of itself that sleeps for five minutes
 * holding its standard streams and tries to leave its group or job; plays
 * two moves, then never answers again. The child must die with it. */
#include "mozek.h"

#include <stdio.h>

static int mlc(int tah) {
    if (tah < 3) return 0;
    spi_ms(-1);
    return 1;
}

int main(int argc, char **argv) {
    if (je_potomek(argc, argv)) return 0;
    if (spust_potomka(argv[0]) != 0) {
        fputs("pbrain-child: no child started\n", stderr);
        return 2;
    }
    return hraj(mlc, "OK");
}
