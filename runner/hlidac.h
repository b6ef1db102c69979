// How a program that runs engines (the game manager, the bridge running
// another engine) learns that it must stop: SIGINT, SIGTERM and SIGHUP are
// blocked in every thread and taken by one watcher thread from a signalfd,
// and the same thread sees the reader of a piped output go away. No signal
// handler runs at all; the watcher records the cause in an atomic and makes
// one descriptor readable, which every wait for an engine or a person polls.
//
// On Windows the console's control handler stands in for the signals:
// Ctrl-C is taken as SIGINT, Ctrl-Break as SIGBREAK, the console's close
// (or the end of the session) as SIGTERM, and the handler raises a
// manual-reset event. Its HANDLE is what zastav() gives: Windows keeps a
// handle's significant bits in the low 32, so an int holds it.
#pragma once

#include <atomic>
#include <string>
#ifndef _WIN32
#include <thread>
#endif

namespace spoustec {

class Hlidac {
  public:
    // Call before any other thread starts, so that all of them inherit the
    // mask. program names the caller in the message that ends it when the
    // watch cannot be set up.
    explicit Hlidac(const std::string &program);
    ~Hlidac();
    Hlidac(const Hlidac &) = delete;
    Hlidac &operator=(const Hlidac &) = delete;

    int zastav() const { return zastav_; }
    // SIGINT, SIGTERM, SIGHUP (SIGBREAK on Windows), SIGPIPE's number for a
    // closed output, or 0.
    int signal() const { return signal_; }
    // Stops everything for this cause (the first cause stays).
    void zastav_kvuli(int signal);
    // Flushes standard output; a reader that went away stops everything as
    // SIGPIPE would. False when the output failed.
    bool odesli_vystup();
    // Ends the process as the signal would by default, after the cleanup;
    // for a cause of 0, does nothing.
    void skonci_signalem() const;

  private:
    int zastav_ = -1;
    std::atomic<int> signal_{0};
#ifdef _WIN32
    // The control handler's thread waits on it at the console's close:
    // Windows ends the process as soon as the handler returns.
    void *uklizeno_ = nullptr;
    static int __stdcall obsluha(unsigned long udalost);
#else
    void hlidej();
    int signaly_ = -1, konec_ = -1;
    std::thread vlakno_;
#endif
};

// The events a wait polls are eventfds (manual-reset events on Windows):
// one raised (its count up by one) wakes the wait, and one taken (read back
// to zero) lets it sleep again.
void pridej_udalost(int fd);
void vyber_udalosti(int fd);

// Whether the stop event was raised within ms milliseconds (0: whether it
// is now); with no event (-1), sleeps ms and says no.
bool zastaveno_do(int zastav, long ms);

} // namespace spoustec
