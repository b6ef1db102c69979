/* pbrain-restart-unknown: plays well, but answers RESTART with UNKNOWN. */
#include "mozek.h"

int main(void) { return hraj(0, "UNKNOWN"); }
