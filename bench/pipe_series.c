/* The least a manager of the pipe protocol does to play a series, as the
 * yardstick of gomoku-match's pipe series: JOBS worker processes play the
 * games between them, one game at a time each. A game starts both brains
 * (posix_spawn, two pipes each), sends START 20 to each and BEGIN to the
 * first, then passes every move to the other side as TURN X,Y until five or
 * more in a row or a full board, sends END to both and waits for both. The
 * first brain begins in even games, the second in odd ones. No time is
 * limited and nothing is checked beyond reading a move onto an empty cell.
 * With "reuse", each worker starts its two brains once, sends RESTART
 * (answered OK) before every game but its first, and END after its last.
 *
 *   pipe-series GAMES JOBS BRAIN_A BRAIN_B [reuse]
 *
 * Prints "key value" lines: games, moves, seconds, moves_per_s. */
#define _GNU_SOURCE
#include "roury_mozku.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { ROZMER = 20 };

typedef struct {
    const char *cesta;
    pid_t pid;
    int tam, zpet; /* the brain's input and output */
    char prijato[4096];
    size_t zacatek, konec;
} MOZEK;

static void konec_s_chybou(const MOZEK *m, const char *co) {
    fprintf(stderr, "pipe-series: %s %s\n", m->cesta, co);
    exit(1);
}

static void zapis(MOZEK *m, const char *text, size_t delka) {
    while (delka > 0) {
        ssize_t n = write(m->tam, text, delka);
        if (n <= 0) konec_s_chybou(m, "stopped reading");
        text += n;
        delka -= (size_t)n;
    }
}

/* The next answer line that is no MESSAGE or DEBUG; it stays valid until the
 * next call. */
static const char *odpoved(MOZEK *m) {
    for (;;) {
        char *lf = memchr(m->prijato + m->zacatek, '\n', m->konec - m->zacatek);
        if (lf != NULL) {
            char *r = m->prijato + m->zacatek;
            m->zacatek = (size_t)(lf - m->prijato) + 1;
            if (lf > r && lf[-1] == '\r') --lf;
            *lf = '\0';
            if (strncmp(r, "MESSAGE", 7) == 0 || strncmp(r, "DEBUG", 5) == 0) continue;
            return r;
        }
        memmove(m->prijato, m->prijato + m->zacatek, m->konec - m->zacatek);
        m->konec -= m->zacatek;
        m->zacatek = 0;
        if (m->konec == sizeof m->prijato) m->konec = 0; /* an overlong line is dropped */
        ssize_t n = read(m->zpet, m->prijato + m->konec, sizeof m->prijato - m->konec);
        if (n <= 0) konec_s_chybou(m, "ended");
        m->konec += (size_t)n;
    }
}

static void spust(MOZEK *m) {
    if (spust_s_rourami(m->cesta, &m->pid, &m->tam, &m->zpet) != 0)
        konec_s_chybou(m, "cannot be started");
    m->zacatek = m->konec = 0;
}

static int pet_v_rade(char deska[ROZMER][ROZMER], int kx, int ky) {
    static const int smery[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    const char strana = deska[kx][ky];
    for (int s = 0; s < 4; ++s) {
        int rada = 1;
        for (int znamenko = -1; znamenko <= 1; znamenko += 2) {
            int bx = kx + znamenko * smery[s][0], by = ky + znamenko * smery[s][1];
            while (bx >= 0 && bx < ROZMER && by >= 0 && by < ROZMER && deska[bx][by] == strana) {
                ++rada;
                bx += znamenko * smery[s][0];
                by += znamenko * smery[s][1];
            }
        }
        if (rada >= 5) return 1;
    }
    return 0;
}

static void zacni(MOZEK *m, const char *prikaz) { zapis(m, prikaz, strlen(prikaz)); }

static void ocekavej_ok(MOZEK *m, const char *na_co) {
    if (strcmp(odpoved(m), "OK") != 0) konec_s_chybou(m, na_co);
}

static void ukonci(MOZEK *m) {
    zapis(m, "END\n", 4);
    close(m->tam);
    int stav;
    waitpid(m->pid, &stav, 0);
    close(m->zpet);
}

/* Plays one game between started brains, prvni first; the number of moves. */
static long hraj(MOZEK *prvni, MOZEK *druhy) {
    MOZEK *mozky[2] = {prvni, druhy};
    char deska[ROZMER][ROZMER] = {{0}};
    long tahu = 0;
    zapis(mozky[0], "BEGIN\n", 6);
    for (;;) {
        MOZEK *m = mozky[tahu % 2];
        int tx, ty;
        if (sscanf(odpoved(m), "%d,%d", &tx, &ty) != 2 || tx < 0 || tx >= ROZMER || ty < 0 ||
            ty >= ROZMER || deska[tx][ty] != 0)
            konec_s_chybou(m, "gave no move onto an empty cell");
        deska[tx][ty] = (char)(1 + tahu % 2);
        ++tahu;
        if (pet_v_rade(deska, tx, ty) || tahu == ROZMER * ROZMER) break;
        char prikaz[32];
        const int delka = snprintf(prikaz, sizeof prikaz, "TURN %d,%d\n", tx, ty);
        zapis(mozky[tahu % 2], prikaz, (size_t)delka);
    }
    return tahu;
}

/* The games of worker u, brains started for each game or kept; its moves. */
static long hraj_ulohu(int u, int uloh, int her, const char *a, const char *b, int znovu) {
    MOZEK mozky[2];
    memset(mozky, 0, sizeof mozky);
    mozky[0].cesta = a;
    mozky[1].cesta = b;
    long tahu = 0;
    for (int hra = u; hra < her; hra += uloh) {
        const int prvni_hra = hra == u;
        for (int i = 0; i < 2; ++i) {
            if (znovu && !prvni_hra) {
                zacni(&mozky[i], "RESTART\n");
                continue;
            }
            spust(&mozky[i]);
            zacni(&mozky[i], "START 20\n");
        }
        for (int i = 0; i < 2; ++i) ocekavej_ok(&mozky[i], "refused START or RESTART");
        tahu += hraj(&mozky[hra % 2], &mozky[1 - hra % 2]);
        for (int i = 0; i < 2 && (!znovu || hra + uloh >= her); ++i) ukonci(&mozky[i]);
    }
    return tahu;
}

int main(int argc, char **argv) {
    if (argc != 5 && !(argc == 6 && strcmp(argv[5], "reuse") == 0)) {
        fprintf(stderr, "usage: %s GAMES JOBS BRAIN_A BRAIN_B [reuse]\n", argv[0]);
        return 2;
    }
    const int znovu = argc == 6;
    const int her = atoi(argv[1]), uloh = atoi(argv[2]);
    if (her < 1 || uloh < 1) {
        fprintf(stderr, "pipe-series: GAMES and JOBS at least 1\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);

    int roura[2];
    if (pipe2(roura, O_CLOEXEC) != 0) return 1; /* no brain holds it */
    struct timespec zacatek, konec;
    clock_gettime(CLOCK_MONOTONIC, &zacatek);
    for (int u = 0; u < uloh; ++u) {
        if (fork() != 0) continue;
        close(roura[0]);
        const long tahu = hraj_ulohu(u, uloh, her, argv[3], argv[4], znovu);
        if (write(roura[1], &tahu, sizeof tahu) != sizeof tahu) _exit(1);
        _exit(0);
    }
    close(roura[1]);
    long tahu = 0;
    int selhalo = 0;
    for (int u = 0; u < uloh; ++u) {
        long tahu_ulohy = 0;
        if (read(roura[0], &tahu_ulohy, sizeof tahu_ulohy) == sizeof tahu_ulohy)
            tahu += tahu_ulohy;
        else
            selhalo = 1;
    }
    for (int u = 0; u < uloh; ++u) {
        int stav;
        if (wait(&stav) < 0 || !WIFEXITED(stav) || WEXITSTATUS(stav) != 0) selhalo = 1;
    }
    clock_gettime(CLOCK_MONOTONIC, &konec);
    if (selhalo) {
        fprintf(stderr, "pipe-series: a worker failed\n");
        return 1;
    }
    const double s =
        (double)(konec.tv_sec - zacatek.tv_sec) + (double)(konec.tv_nsec - zacatek.tv_nsec) / 1e9;
    printf("games %d\nmoves %ld\nseconds %.3f\nmoves_per_s %.0f\n", her, tahu, s, (double)tahu / s);
    return 0;
}
