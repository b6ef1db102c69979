/* The least a brain of the pipe protocol can do, as the yardstick of the
 * bridge's answers: it reads every line and answers each move request (BEGIN,
 * TURN, the DONE of a BOARD) with the one cell 19,19, which the benchmark's
 * positions leave free. No board is kept and no stone is parsed; START,
 * RESTART and TAKEBACK get OK, END ends it, anything else is ignored. */
#include <string.h>
#include <unistd.h>

static char vstup[65536];
static size_t zacatek, konec;

/* The next line, its LF (and a CR before it) taken off; NULL at the end. */
static char *radek(void) {
    for (;;) {
        char *lf = memchr(vstup + zacatek, '\n', konec - zacatek);
        if (lf != NULL) {
            char *r = vstup + zacatek;
            zacatek = (size_t)(lf - vstup) + 1;
            if (lf > r && lf[-1] == '\r') --lf;
            *lf = '\0';
            return r;
        }
        if (zacatek > 0) {
            memmove(vstup, vstup + zacatek, konec - zacatek);
            konec -= zacatek;
            zacatek = 0;
        }
        if (konec == sizeof vstup) konec = 0; /* a line this long is dropped */
        ssize_t n = read(0, vstup + konec, sizeof vstup - konec);
        if (n <= 0) return NULL;
        konec += (size_t)n;
    }
}

static void odpovez(const char *text) {
    size_t delka = strlen(text);
    while (delka > 0) {
        ssize_t n = write(1, text, delka);
        if (n <= 0) _exit(1);
        text += n;
        delka -= (size_t)n;
    }
}

static int zacina(const char *r, const char *slovo) {
    return strncmp(r, slovo, strlen(slovo)) == 0;
}

int main(void) {
    for (char *r; (r = radek()) != NULL;) {
        if (zacina(r, "BOARD")) {
            while ((r = radek()) != NULL && !zacina(r, "DONE")) {
            }
            odpovez("19,19\n");
        } else if (zacina(r, "TURN") || zacina(r, "BEGIN")) {
            odpovez("19,19\n");
        } else if (zacina(r, "START") || zacina(r, "RESTART") || zacina(r, "TAKEBACK")) {
            odpovez("OK\n");
        } else if (zacina(r, "END")) {
            return 0;
        }
    }
    return 0;
}
