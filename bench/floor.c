/* The floor of a move's cost: a program that does what every engine of this
 * file protocol must do, and nothing more. It reads "PLOCHA.dat" and "tah.dat"
 * to the end, then writes a fixed move into "tah.dat". No decision at all. */
#include <stdio.h>

static void read_all(const char *name) {
    FILE *file = fopen(name, "rb");
    if (file == NULL) return;
    while (getc(file) != EOF) {
    }
    fclose(file);
}

int main(void) {
    read_all("PLOCHA.dat");
    read_all("tah.dat");
    FILE *file = fopen("tah.dat", "wb");
    if (file == NULL) return 1;
    fprintf(file, "%d,%d", 10, 10);
    return fclose(file) == 0 ? 0 : 1;
}
