/* What a brain's start costs a manager that starts it for every game: from
 * the start of the process to its end, with one move between, the brains
 * taking turns round after round. Each round starts the brain with two
 * pipes, sends START 20 and BEGIN, reads OK and the move (MESSAGE and DEBUG
 * lines skipped), sends END and waits for the process to end.
 *
 *   brain-start ROUNDS NAME=BRAIN...
 *
 * Prints "key value" lines: NAME_us, the median of its rounds in
 * microseconds, and NAME_move, its answer to BEGIN. */
#define _GNU_SOURCE
#include "roury_mozku.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { NEJVIC = 8 };

static double ted_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static void zapis(int fd, const char *text) {
    size_t delka = strlen(text);
    while (delka > 0) {
        ssize_t n = write(fd, text, delka);
        if (n <= 0) {
            fprintf(stderr, "brain-start: a brain stopped reading\n");
            exit(1);
        }
        text += n;
        delka -= (size_t)n;
    }
}

/* The next answer line that is no MESSAGE or DEBUG, into radek. */
static void odpoved(int fd, char *prijato, size_t *konec, char *radek, size_t velikost) {
    for (;;) {
        char *lf = memchr(prijato, '\n', *konec);
        if (lf != NULL) {
            const size_t delka = (size_t)(lf - prijato);
            const int jine =
                strncmp(prijato, "MESSAGE", 7) == 0 || strncmp(prijato, "DEBUG", 5) == 0;
            if (!jine)
                snprintf(radek, velikost, "%.*s",
                         (int)(delka > 0 && lf[-1] == '\r' ? delka - 1 : delka), prijato);
            memmove(prijato, lf + 1, *konec - delka - 1);
            *konec -= delka + 1;
            if (!jine) return;
            continue;
        }
        if (*konec == 4096) *konec = 0; /* an overlong line is dropped */
        ssize_t n = read(fd, prijato + *konec, 4096 - *konec);
        if (n <= 0) {
            fprintf(stderr, "brain-start: a brain ended before its answer\n");
            exit(1);
        }
        *konec += (size_t)n;
    }
}

/* One start to end of the brain at cesta; its move into tah. */
static double jeden_beh(const char *cesta, char *tah, size_t velikost) {
    const double zacatek = ted_us();
    int tam, zpet;
    pid_t pid;
    if (spust_s_rourami(cesta, &pid, &tam, &zpet) != 0) {
        perror(cesta);
        exit(1);
    }
    static char prijato[4096];
    size_t konec = 0;
    char ok[64];
    zapis(tam, "START 20\nBEGIN\n");
    odpoved(zpet, prijato, &konec, ok, sizeof ok);
    odpoved(zpet, prijato, &konec, tah, velikost);
    zapis(tam, "END\n");
    close(tam);
    int stav;
    waitpid(pid, &stav, 0);
    close(zpet);
    const double us = ted_us() - zacatek;
    if (strcmp(ok, "OK") != 0 || !WIFEXITED(stav)) {
        fprintf(stderr, "brain-start: %s answered \"%s\" to START, ended with %d\n", cesta, ok,
                stav);
        exit(1);
    }
    return us;
}

static int porovnej(const void *a, const void *b) {
    const double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

int main(int argc, char **argv) {
    if (argc < 3 || argc - 2 > NEJVIC) {
        fprintf(stderr, "usage: %s ROUNDS NAME=BRAIN... (at most %d)\n", argv[0], NEJVIC);
        return 2;
    }
    const int kol = atoi(argv[1]), n = argc - 2;
    if (kol < 1) return 2;
    signal(SIGPIPE, SIG_IGN);
    const char *jmena[NEJVIC], *cesty[NEJVIC];
    double *casy[NEJVIC];
    char tahy[NEJVIC][64];
    for (int i = 0; i < n; ++i) {
        char *rovnitko = strchr(argv[i + 2], '=');
        if (rovnitko == NULL) {
            fprintf(stderr, "%s: not NAME=BRAIN\n", argv[i + 2]);
            return 2;
        }
        *rovnitko = '\0';
        jmena[i] = argv[i + 2];
        cesty[i] = rovnitko + 1;
        casy[i] = calloc((size_t)kol, sizeof(double));
    }
    for (int kolo = -10; kolo < kol; ++kolo) /* the first 10 rounds warm up */
        for (int j = 0; j < n; ++j) {
            const int i = (j + kolo + 10) % n;
            const double us = jeden_beh(cesty[i], tahy[i], sizeof tahy[i]);
            if (kolo >= 0) casy[i][kolo] = us;
        }
    printf("rounds %d\n", kol);
    for (int i = 0; i < n; ++i) {
        qsort(casy[i], (size_t)kol, sizeof(double), porovnej);
        const double median =
            kol % 2 ? casy[i][kol / 2] : (casy[i][kol / 2 - 1] + casy[i][kol / 2]) / 2;
        printf("%s_us %.1f\n%s_move %s\n", jmena[i], median, jmena[i], tahy[i]);
    }
    return 0;
}
