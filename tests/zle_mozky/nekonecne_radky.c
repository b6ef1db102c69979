/* pbrain-endless-lines: plays two moves, then sends MESSAGE lines without
 * end instead of a move. */
#include "mozek.h"

#include <stdio.h>

static int mluv(int tah) {
    if (tah < 3) return 0;
    for (unsigned long n = 0; fprintf(stdout, "MESSAGE line %lu\n", n) > 0; ++n) {
    }
    return 1;
}

int main(void) { return hraj(mluv, "OK"); }
