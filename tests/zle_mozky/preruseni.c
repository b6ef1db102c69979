/* pbrain-abort: plays two moves, then abort()s. */
#include "mozek.h"

#include <stdlib.h>

static int vzdej(int tah) {
    if (tah < 3) return 0;
    abort();
}

int main(void) { return hraj(vzdej, "OK"); }
