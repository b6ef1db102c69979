/* pbrain-silent: plays two moves, then never answers again. */
#include "mozek.h"

static int mlc(int tah) {
    if (tah < 3) return 0;
    spi_ms(-1);
    return 1;
}

int main(void) { return hraj(mlc, "OK"); }
