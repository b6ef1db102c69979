/* pbrain-crash: plays two moves, then writes through a null pointer (an
 * access violation, SIGSEGV). */
#include "mozek.h"

#include <stddef.h>

static int spadni(int tah) {
    volatile int *volatile nikam = NULL;
    if (tah < 3) return 0;
    *nikam = 1;
    return 1;
}

int main(void) { return hraj(spadni, "OK"); }
