// Where a run's files live and where its messages go. The engine's module is
// compiled once; each program links one source of these: soubory_na_disku.cpp
// (the real files through <cstdio>, standard output) or soubory_v_pameti.cpp
// (bytes in memory, for runs inside another process).
#pragma once

#include <cstddef>

struct SOUBOR; // one open file; at most one is open at a time

// Opens a file for reading, or for writing (created, or truncated); nullptr
// when it cannot be opened.
SOUBOR *otevri_soubor(const char *jmeno, bool pro_zapis);
// Reads up to delka bytes; 0 at the end of the file, or when the read failed,
// which selhalo_cteni then tells.
size_t cti_soubor(SOUBOR *soubor, unsigned char *blok, size_t delka);
bool selhalo_cteni(SOUBOR *soubor);
void zapis_do_souboru(SOUBOR *soubor, const char *text, size_t delka);
// Closes the file; false when the close, or writing out what was written, failed.
bool zavri_soubor(SOUBOR *soubor);

// Prints on standard output.
void vypis(const char *text);
