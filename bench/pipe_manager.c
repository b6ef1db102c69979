/* The least a manager of the pipe protocol does, as the yardstick of the
 * bridge's answers: it starts each brain with two pipes, sends START 20, and
 * then, round after round, times two round trips from writing the command to
 * reading the move: BOARD with STONES stones, and TURN on that position. The
 * moves are taken back (untimed) after each, so every round meets the same
 * position. The brains take turns within each round, the first changing from
 * round to round, so that all meet the same machine noise.
 *
 *   pipe-manager STONES ROUNDS NAME=BRAIN...
 *
 * The position: the first stones in row order of a pattern with no three in
 * a line (colour by (x / 2 + y) % 2), as many of each side as the protocol
 * allows, cell 19,19 left free. Prints "key value" lines: NAME_board_us and
 * NAME_turn_us (medians), NAME_move (the answer to BOARD). */
#define _GNU_SOURCE
#include "roury_mozku.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { ROZMER = 20, NEJVIC = 8 };

typedef struct {
    const char *jmeno;
    pid_t pid;
    int tam, zpet; /* the brain's input and output */
    char prijato[4096];
    size_t zacatek, konec;
    double *board_us, *turn_us;
    char tah[64];
} MOZEK;

static void zapis(MOZEK *m, const char *text, size_t delka) {
    while (delka > 0) {
        ssize_t n = write(m->tam, text, delka);
        if (n <= 0) {
            fprintf(stderr, "pipe-manager: %s stopped reading\n", m->jmeno);
            exit(1);
        }
        text += n;
        delka -= (size_t)n;
    }
}

/* The next answer line that is no MESSAGE or DEBUG, into radek. */
static void odpoved(MOZEK *m, char *radek, size_t velikost) {
    for (;;) {
        char *lf = memchr(m->prijato + m->zacatek, '\n', m->konec - m->zacatek);
        if (lf != NULL) {
            char *r = m->prijato + m->zacatek;
            m->zacatek = (size_t)(lf - m->prijato) + 1;
            if (lf > r && lf[-1] == '\r') --lf;
            *lf = '\0';
            if (strncmp(r, "MESSAGE", 7) == 0 || strncmp(r, "DEBUG", 5) == 0) continue;
            snprintf(radek, velikost, "%s", r);
            return;
        }
        memmove(m->prijato, m->prijato + m->zacatek, m->konec - m->zacatek);
        m->konec -= m->zacatek;
        m->zacatek = 0;
        if (m->konec == sizeof m->prijato) m->konec = 0; /* an overlong line is dropped */
        ssize_t n = read(m->zpet, m->prijato + m->konec, sizeof m->prijato - m->konec);
        if (n <= 0) {
            fprintf(stderr, "pipe-manager: %s ended\n", m->jmeno);
            exit(1);
        }
        m->konec += (size_t)n;
    }
}

static double ted_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

/* A command and its answer; the microseconds between them. */
static double tam_a_zpet(MOZEK *m, const char *prikaz, char *odpoved_radek, size_t velikost) {
    const double zacatek = ted_us();
    zapis(m, prikaz, strlen(prikaz));
    odpoved(m, odpoved_radek, velikost);
    return ted_us() - zacatek;
}

static void ocekavej_ok(MOZEK *m, const char *prikaz) {
    char radek[256];
    tam_a_zpet(m, prikaz, radek, sizeof radek);
    if (strcmp(radek, "OK") != 0) {
        fprintf(stderr, "pipe-manager: %s answered \"%s\" to %s", m->jmeno, radek, prikaz);
        exit(1);
    }
}

static void spust(MOZEK *m, const char *cesta) {
    if (spust_s_rourami(cesta, &m->pid, &m->tam, &m->zpet) != 0) {
        perror(cesta);
        exit(1);
    }
}

static int porovnej(const void *a, const void *b) {
    const double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static double median(double *hodnoty, int n) {
    qsort(hodnoty, (size_t)n, sizeof *hodnoty, porovnej);
    return n % 2 ? hodnoty[n / 2] : (hodnoty[n / 2 - 1] + hodnoty[n / 2]) / 2;
}

int main(int argc, char **argv) {
    if (argc < 4 || argc - 3 > NEJVIC) {
        fprintf(stderr, "usage: %s STONES ROUNDS NAME=BRAIN... (at most %d)\n", argv[0], NEJVIC);
        return 2;
    }
    const int kamenu = atoi(argv[1]), kol = atoi(argv[2]), n = argc - 3;
    if (kamenu < 0 || kamenu > 380 || kol < 1) {
        fprintf(stderr, "pipe-manager: STONES 0 to 380, ROUNDS at least 1\n");
        return 2;
    }

    /* The side to move has as many stones as the other, or one fewer. */
    const int krizku = (kamenu + 1) / 2, kolecek = kamenu / 2;
    const char strana = kamenu % 2 ? 'o' : 'x';
    static char board[16384];
    char obsazeno[ROZMER][ROZMER] = {{0}};
    size_t delka = (size_t)snprintf(board, sizeof board, "BOARD\n");
    int k = 0, o = 0;
    for (int y = 0; y < ROZMER; ++y) {
        for (int x = 0; x < ROZMER; ++x) {
            if (x == 19 && y == 19) continue;
            const char barva = (x / 2 + y) % 2 ? 'o' : 'x';
            if (barva == 'x' ? k == krizku : o == kolecek) continue;
            barva == 'x' ? ++k : ++o;
            obsazeno[x][y] = 1;
            delka += (size_t)snprintf(board + delka, sizeof board - delka, "%d,%d,%d\n", x, y,
                                      barva == strana ? 1 : 2);
        }
    }
    delka += (size_t)snprintf(board + delka, sizeof board - delka, "DONE\n");
    int tx = -1, ty = -1;
    for (int c = 0; c < ROZMER * ROZMER && tx < 0; ++c)
        if (!obsazeno[c % ROZMER][c / ROZMER] && c != ROZMER * ROZMER - 1)
            tx = c % ROZMER, ty = c / ROZMER;
    char turn[32], zpet_turn[32];
    snprintf(turn, sizeof turn, "TURN %d,%d\n", tx, ty);
    snprintf(zpet_turn, sizeof zpet_turn, "TAKEBACK %d,%d\n", tx, ty);

    signal(SIGPIPE, SIG_IGN);
    MOZEK mozky[NEJVIC];
    memset(mozky, 0, sizeof mozky);
    for (int i = 0; i < n; ++i) {
        char *rovnitko = strchr(argv[i + 3], '=');
        if (rovnitko == NULL) {
            fprintf(stderr, "%s: not NAME=BRAIN\n", argv[i + 3]);
            return 2;
        }
        *rovnitko = '\0';
        mozky[i].jmeno = argv[i + 3];
        mozky[i].board_us = calloc((size_t)kol, sizeof(double));
        mozky[i].turn_us = calloc((size_t)kol, sizeof(double));
        spust(&mozky[i], rovnitko + 1);
        ocekavej_ok(&mozky[i], "START 20\n");
    }

    for (int kolo = -20; kolo < kol; ++kolo) { /* the first 20 rounds warm up */
        for (int j = 0; j < n; ++j) {
            MOZEK *m = &mozky[(j + kolo + 20) % n];
            char tah[64], prikaz[96];
            const double b = tam_a_zpet(m, board, tah, sizeof tah);
            snprintf(m->tah, sizeof m->tah, "%s", tah);
            snprintf(prikaz, sizeof prikaz, "TAKEBACK %s\n", tah);
            ocekavej_ok(m, prikaz);
            const double t = tam_a_zpet(m, turn, tah, sizeof tah);
            snprintf(prikaz, sizeof prikaz, "TAKEBACK %s\n", tah);
            ocekavej_ok(m, prikaz);
            ocekavej_ok(m, zpet_turn);
            if (kolo >= 0) {
                m->board_us[kolo] = b;
                m->turn_us[kolo] = t;
            }
        }
    }

    printf("stones %d\nrounds %d\n", kamenu, kol);
    for (int i = 0; i < n; ++i) {
        MOZEK *m = &mozky[i];
        zapis(m, "END\n", 4);
        close(m->tam);
        int stav;
        waitpid(m->pid, &stav, 0);
        printf("%s_board_us %.1f\n%s_turn_us %.1f\n%s_move %s\n", m->jmeno,
               median(m->board_us, kol), m->jmeno, median(m->turn_us, kol), m->jmeno, m->tah);
    }
    return 0;
}
