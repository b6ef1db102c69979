/*
 * Waits in poll on the input and the stop event together, with no time limit, and reads only once
 * poll reports the input.
 */
#include "hra/vstup.h"

#include "hra/hrac.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace zapas {

struct Vstup::Ctenar {};

Vstup::Vstup(int fd, int zastav) : fd_(fd), zastav_(zastav) {}

Vstup::~Vstup() = default;

bool Vstup::cti(std::string &kam) {
    for (;;) {
        // A negative descriptor is ignored by poll, so a zastav_ of -1 never wakes the wait.
        pollfd cekani[2] = {{fd_, POLLIN, 0}, {zastav_, POLLIN, 0}};
        if (poll(cekani, 2, -1) < 0 && errno != EINTR) return false;
        if (cekani[1].revents) throw Preruseni{};
        if (cekani[0].revents) {
            char blok[4096];
            const ssize_t n = read(fd_, blok, sizeof blok);
            if (n > 0) {
                kam.append(blok, static_cast<size_t>(n));
                return true;
            }
            if (n == 0 || errno != EINTR) return false;
        }
    }
}

} // namespace zapas
