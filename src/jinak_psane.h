// The managers were written where file names ignore letter case, and spell
// the two files as they like: "PLOCHA.DAT", "Tah.dat". A file layer that
// misses a file looks for it among the working directory's files without
// regard to case, and writes a file read under another spelling back under
// that spelling, so that the manager finds the move where it looks. Only a
// failed open pays for the search; the exact name always wins. POSIX only:
// on Windows the file system itself ignores case.
#pragma once

// The regular file of the working directory whose name equals jmeno but for
// letter case (the first in byte order when there are several), copied into
// nalezeno; false when there is none, or when jmeno is a path or longer
// than the engine's own names.
bool najdi_jinak_psany(const char *jmeno, char (&nalezeno)[256]);
// Remembers that jmeno (as long as najdi_jinak_psany takes) was read as nalezeno.
void zapamatuj_jinak_psany(const char *jmeno, const char *nalezeno);
// The name a file asked for was read under, if it was read under another.
const char *psano_jako(const char *jmeno);
