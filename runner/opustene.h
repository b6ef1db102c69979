// Working directories that say whose they are, so that what a killed program
// left can be told from what a running one uses: each is named
// PREFIX-<pid>-<start>-XXXXXX, <start> the owner's start time (in clock ticks
// since boot, as /proc gives it, which a pid reused later does not share).
// A program that starts sweeps the directories of its kind whose owner is
// gone. The name is all the mark there is: nothing is added inside, where an
// engine would see it (POSIX, Linux). On Windows <start> is the owner's
// creation time (GetProcessTimes, in 100 ns since 1601), and the folders are
// made with the permissions they inherit (the user's folder for temporary
// files is the user's own).
#pragma once

#include <cstddef>
#include <string>

namespace spoustec {

// Makes PREFIX-<pid>-<start>-XXXXXX in misto (mode 0700) and returns its
// path; "" with chyba set to the errno when it cannot be made.
std::string novy_adresar(const std::string &misto, const std::string &predpona, int &chyba);

// Removes from misto every directory named PREFIX-<pid>-<start>-XXXXXX by
// novy_adresar whose owner is gone (no process of that pid, or one started
// at another time): only real directories (no link followed), of this user.
// Returns how many it removed.
size_t uklid_opustene(const std::string &misto, const std::string &predpona);

// What a writer puts into the name of a file it is writing:
// HOST-<pid>-<start>, this machine's name and this process's. A file named
// NAME.HOST-<pid>-<start>-N.part (a dot or not before NAME) is one being
// written, or left by a writer killed before it could rename or remove it.
std::string znacka_zapisu();

// Removes from the folder every such half-written file whose writer is
// gone: of this machine (another's may be alive on a shared folder), of
// this user, a regular file, its process gone or started at another time.
// Returns how many it removed.
size_t uklid_rozepsane(const std::string &slozka);

} // namespace spoustec
