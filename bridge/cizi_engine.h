// The bridge as an adapter (POSIX): every move is played by a file-protocol
// engine, run through the shared runner, so that any such engine can enter a
// pipe-protocol manager.
#pragma once

#include <string>

namespace most {

// Plays the whole session on standard input and output with the engine at
// cesta (a relative path counts from the directory the bridge started in).
// Returns the exit status; a stopping signal ends the process by that signal,
// after the engine is killed and its directory removed.
int hraj_s_enginem(const std::string &cesta);

} // namespace most
