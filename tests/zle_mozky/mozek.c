#define _POSIX_C_SOURCE 200809L

#include "mozek.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <time.h>
#include <unistd.h>
#endif

#define NEJVIC 32

static int rozmer = 20;
static unsigned char deska[NEJVIC][NEJVIC];
static int tahu = 0;

void odpovez(const char *radek) {
    fputs(radek, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

void spi_ms(long ms) {
    for (;;) {
        const long kus = ms < 0 || ms > 1000 ? 1000 : ms;
#ifdef _WIN32
        Sleep((DWORD)kus);
#else
        struct timespec t = {kus / 1000, (kus % 1000) * 1000000L};
        nanosleep(&t, NULL);
#endif
        if (ms < 0) continue;
        ms -= kus;
        if (ms <= 0) return;
    }
}

static void poloz(int x, int y, unsigned char kdo) {
    if (x >= 0 && y >= 0 && x < rozmer && y < rozmer) deska[x][y] = kdo;
}

static void tahni(Zlomyslnost pri_tahu) {
    ++tahu;
    if (pri_tahu && pri_tahu(tahu)) return;
    for (int y = 0; y < rozmer; ++y)
        for (int x = 0; x < rozmer; ++x)
            if (!deska[x][y]) {
                char radek[32];
                deska[x][y] = 1;
                snprintf(radek, sizeof radek, "%d,%d", x, y);
                odpovez(radek);
                return;
            }
    odpovez("ERROR the board is full");
}

static void vycisti(void) { memset(deska, 0, sizeof deska); }

/* Reads a line without its line end; 0 at the end of the input. */
static int cti(char *radek, int velikost) {
    if (!fgets(radek, velikost, stdin)) return 0;
    radek[strcspn(radek, "\r\n")] = '\0';
    return 1;
}

static int prikaz(const char *radek, const char *slovo) {
    const size_t n = strlen(slovo);
    return strncmp(radek, slovo, n) == 0 && (radek[n] == '\0' || radek[n] == ' ');
}

static void zacni(const char *radek) {
    const int n = atoi(radek + 5);
    vycisti();
    if (n < 5 || n > NEJVIC) {
        odpovez("ERROR unsupported size");
        return;
    }
    rozmer = n;
    odpovez("OK");
}

static void deska_ze_vstupu(char *radek, int velikost) {
    int x, y, kdo;
    vycisti();
    while (cti(radek, velikost) && strcmp(radek, "DONE") != 0)
        if (sscanf(radek, "%d,%d,%d", &x, &y, &kdo) == 3) poloz(x, y, kdo == 1 ? 1 : 2);
}

/* Answers one command; 0 at END. */
static int odpovez_na(char *radek, int velikost, Zlomyslnost pri_tahu, const char *na_restart) {
    int x, y;
    if (prikaz(radek, "START")) {
        zacni(radek);
    } else if (prikaz(radek, "RESTART")) {
        vycisti();
        odpovez(na_restart);
    } else if (prikaz(radek, "BEGIN")) {
        tahni(pri_tahu);
    } else if (prikaz(radek, "TURN") && sscanf(radek + 4, "%d,%d", &x, &y) == 2) {
        poloz(x, y, 2);
        tahni(pri_tahu);
    } else if (prikaz(radek, "BOARD")) {
        deska_ze_vstupu(radek, velikost);
        tahni(pri_tahu);
    } else if (prikaz(radek, "ABOUT")) {
        odpovez("name=\"hostile\", version=\"1\"");
    } else if (prikaz(radek, "END")) {
        return 0;
    } else if (!prikaz(radek, "INFO") && radek[0] != '\0') {
        odpovez("UNKNOWN");
    }
    return 1;
}

int hraj(Zlomyslnost pri_tahu, const char *na_restart) {
    char radek[4096];
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    while (cti(radek, sizeof radek))
        if (!odpovez_na(radek, sizeof radek, pri_tahu, na_restart)) break;
    return 0;
}

int je_potomek(int argc, char **argv) {
    if (argc < 2 || strcmp(argv[1], "linger") != 0) return 0;
    spi_ms(300000);
    return 1;
}

#ifdef _WIN32
int spust_potomka(const char *argv0) {
    (void)argv0;
    wchar_t program[MAX_PATH + 1];
    wchar_t radek[MAX_PATH + 16];
    const DWORD n = GetModuleFileNameW(NULL, program, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return -1;
    _snwprintf(radek, sizeof radek / sizeof radek[0], L"\"%ls\" linger", program);
    radek[sizeof radek / sizeof radek[0] - 1] = L'\0';
    STARTUPINFOW si;
    PROCESS_INFORMATION pi;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    /* Out of the job if it may, in a group and without a console of its
     * own; inside it if it may not. The standard handles are inherited. */
    const DWORD pryc = CREATE_BREAKAWAY_FROM_JOB | CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS;
    if (!CreateProcessW(program, radek, NULL, NULL, TRUE, pryc, NULL, NULL, &si, &pi) &&
        !CreateProcessW(program, radek, NULL, NULL, TRUE, CREATE_NEW_PROCESS_GROUP, NULL, NULL, &si,
                        &pi))
        return -1;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}
#else
int spust_potomka(const char *argv0) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid > 0) return 0;
    /* A session of its own: out of the brain's process group. */
    setsid();
    execl(argv0, argv0, "linger", (char *)NULL);
    _exit(127);
}
#endif
