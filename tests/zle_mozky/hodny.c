/* pbrain-good: plays the first empty cell in row order, every move. */
#include "mozek.h"

int main(void) { return hraj(0, "OK"); }
