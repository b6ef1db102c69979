#include "proces.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace spoustec {

namespace {

int otevri_null(int rezim) { return nad_standardni(open("/dev/null", rezim | O_CLOEXEC)); }

// A pipe with both ends close-on-exec: pipe2 where there is one.
bool nova_roura(int konce[2]) {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    return pipe2(konce, O_CLOEXEC) == 0;
#else
    // The start closes every descriptor above the standard streams, so one
    // that a fork of another thread catches here still reaches no engine.
    if (pipe(konce) != 0) return false;
    for (const int fd : {konce[0], konce[1]}) fcntl(fd, F_SETFD, FD_CLOEXEC);
    return true;
#endif
}

} // namespace

int nad_standardni(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int vys = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return vys;
}

bool roura(int konce[2]) {
    if (!nova_roura(konce)) return false;
    konce[0] = nad_standardni(konce[0]);
    konce[1] = nad_standardni(konce[1]);
    if (konce[0] >= 0 && konce[1] >= 0) return true;
    const int cislo = errno;
    for (const int fd : {konce[0], konce[1]})
        if (fd >= 0) close(fd);
    errno = cislo;
    return false;
}

int dev_null(int rezim) {
    static const int cteni = otevri_null(O_RDONLY), zapis = otevri_null(O_WRONLY);
    return rezim == O_WRONLY ? zapis : cteni;
}

} // namespace spoustec
