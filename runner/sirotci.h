// What an engine leaves behind when one of its processes leaves the engine's
// process group (setsid, setpgid) and so escapes the kill of the group.
//
// A program that takes in orphans (a child subreaper) becomes the parent of
// every such process once its own parent ends; the system gives orphans to
// the program's first thread, whichever thread started the engine. So every
// child of that thread that this library did not start itself, and has not
// yet reaped, is something an engine left: a sweep kills it.
//
// On Windows the engine's Job Object holds all it starts, and this does
// nothing.
#pragma once

#include <sys/types.h>

namespace spoustec {

// Makes this process take in the orphans of what it starts. Call once, at the
// start of a program whose children are only its engines. False where the
// system cannot; then nothing below does anything.
bool prijimej_sirotky();

// An engine or brain this program started, until it is reaped: never swept.
void nas_proces(pid_t pid);
void nas_proces_skoncil(pid_t pid);

// Kills and reaps every orphan that has come to us, then what those leave in
// turn, until none is left or a bound of rounds and time is reached.
void zabij_sirotky();

} // namespace spoustec
