#include "proces.h"

#include <fcntl.h>
#include <unistd.h>

namespace spoustec {

namespace {

int otevri_null(int rezim) { return nad_standardni(open("/dev/null", rezim | O_CLOEXEC)); }

} // namespace

int nad_standardni(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int vys = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return vys;
}

int dev_null(int rezim) {
    static const int cteni = otevri_null(O_RDONLY), zapis = otevri_null(O_WRONLY);
    return rezim == O_WRONLY ? zapis : cteni;
}

} // namespace spoustec
