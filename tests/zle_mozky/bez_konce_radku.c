/* pbrain-endless-line: plays two moves, then writes one line without end. */
#include "mozek.h"

#include <stdio.h>
#include <string.h>

static int chrli(int tah) {
    char blok[65536];
    if (tah < 3) return 0;
    memset(blok, 'a', sizeof blok);
    while (fwrite(blok, 1, sizeof blok, stdout) == sizeof blok) {
    }
    return 1;
}

int main(void) { return hraj(chrli, "OK"); }
