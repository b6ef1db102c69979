// A person's input: what they type, taken while the manager's stop is
// watched, so that a stop ends a game that waits for a person at once. One
// source per system (vstup_posix.cpp: poll; vstup_windows.cpp: a thread
// reading the console or the pipe, since Windows cannot wait for both).
#pragma once

#include <memory>
#include <string>

namespace zapas {

class Vstup {
  public:
    // fd: the input (a descriptor, 0 for standard input); zastav: the stop
    // event (hlidac.h), -1 for none.
    Vstup(int fd, int zastav);
    ~Vstup();
    Vstup(const Vstup &) = delete;
    Vstup &operator=(const Vstup &) = delete;
    // Appends what came in next to kam; false at the input's end. Throws
    // Preruseni (hrac.h) once the stop is raised.
    bool cti(std::string &kam);

  private:
    int fd_, zastav_;
    struct Ctenar;
    std::shared_ptr<Ctenar> ctenar_; // Windows: the reading thread's side
};

} // namespace zapas
