/* pbrain-hog: at its third move allocates and touches 512 MB, a megabyte at
 * a time; when an allocation fails it says so on its error output and
 * aborts, as a careless brain does; when all of it was given, it says so
 * and plays on. */
#include "mozek.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MB (1024 * 1024)
#define KOLIK 512

static int zer(int tah) {
    static char *bloky[KOLIK];
    if (tah != 3) return 0;
    for (int i = 0; i < KOLIK; ++i) {
        bloky[i] = malloc(MB);
        if (!bloky[i]) {
            fputs("out of memory\n", stderr);
            fflush(stderr);
            abort();
        }
        memset(bloky[i], i & 0xff, MB);
    }
    odpovez("MESSAGE allocated 512 MB");
    for (int i = 0; i < KOLIK; ++i) free(bloky[i]);
    return 0;
}

int main(void) { return hraj(zer, "OK"); }
