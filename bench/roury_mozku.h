/* A brain started with two pipes for its standard input and output, as the
 * benchmarks' managers all start one. The pipes are close-on-exec, so that a
 * brain holds only its own two ends (dup2 onto 0 and 1 clears the flag
 * there). 0 when it runs: *tam is its input, *zpet its output; else -1 with
 * errno, nothing left open. */
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

static inline int spust_s_rourami(const char *cesta, pid_t *pid, int *tam, int *zpet) {
    int vstup[2], vystup[2];
    if (pipe2(vstup, O_CLOEXEC) != 0) return -1;
    if (pipe2(vystup, O_CLOEXEC) != 0) {
        close(vstup[0]);
        close(vstup[1]);
        return -1;
    }
    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    posix_spawn_file_actions_adddup2(&akce, vstup[0], 0);
    posix_spawn_file_actions_adddup2(&akce, vystup[1], 1);
    char *argv[] = {(char *)cesta, NULL};
    const int chyba = posix_spawn(pid, cesta, &akce, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&akce);
    close(vstup[0]);
    close(vystup[1]);
    if (chyba != 0) {
        close(vstup[1]);
        close(vystup[0]);
        errno = chyba;
        return -1;
    }
    *tam = vstup[1];
    *zpet = vystup[0];
    return 0;
}
