/* Brains of the pipe protocol that attack the manager, in plain C, built for
 * Linux and for Windows alike. Each plays by the protocol (START, BEGIN,
 * TURN, BOARD, RESTART, END, the first empty cell in row order) until its
 * own move makes it misbehave. */
#ifndef ZLE_MOZKY_MOZEK_H
#define ZLE_MOZKY_MOZEK_H

/* Called before the brain's n-th answer to a move (from 1): returns 0 to
 * play the first empty cell, anything else when it answered (or did worse)
 * itself. */
typedef int (*Zlomyslnost)(int tah);

/* Speaks the protocol on the standard streams until END or their end;
 * na_restart is the answer to RESTART ("OK" from a well-behaved brain).
 * Returns the exit code. */
int hraj(Zlomyslnost pri_tahu, const char *na_restart);

/* Sleeps, or, for ms < 0, forever. */
void spi_ms(long ms);

/* Starts another process of this same program with the argument "linger":
 * it sleeps for five minutes, holding the standard streams it inherited,
 * and tries to leave the brain's process group or job. Returns 0 when it
 * started. */
int spust_potomka(const char *argv0);

/* What main does when it is that child: sleeps, and returns 1. Else 0. */
int je_potomek(int argc, char **argv);

/* Writes the line and a line end to standard output, at once. */
void odpovez(const char *radek);

#endif
