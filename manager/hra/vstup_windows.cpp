#include "hra/vstup.h"

#include "hra/hrac.h"

#include <io.h>
#include <map>
#include <mutex>
#include <thread>
#include <windows.h>

namespace zapas {

// What the reading thread took from the input, for the waiting side. The
// thread blocks in the read and cannot be called back, so it lives as long
// as the program, one for each input: what it read ahead is kept for the
// next person reading the same input.
struct Vstup::Ctenar {
    std::mutex zamek;
    std::string prijato;
    bool konec = false;
    HANDLE prislo = CreateEventW(nullptr, FALSE, FALSE, nullptr); // auto-reset

    explicit Ctenar(int fd) {
        std::thread([this, fd] {
            for (;;) {
                char blok[4096];
                const int n = _read(fd, blok, sizeof blok);
                {
                    const std::lock_guard<std::mutex> drzim(zamek);
                    if (n > 0)
                        prijato.append(blok, static_cast<size_t>(n));
                    else
                        konec = true;
                }
                SetEvent(prislo);
                if (n <= 0) return;
            }
        }).detach();
    }
};

Vstup::Vstup(int fd, int zastav) : fd_(fd), zastav_(zastav) {
    static std::mutex zamek;
    static std::map<int, std::shared_ptr<Ctenar>> ctenari;
    const std::lock_guard<std::mutex> drzim(zamek);
    std::shared_ptr<Ctenar> &ctenar = ctenari[fd];
    if (!ctenar) ctenar = std::make_shared<Ctenar>(fd);
    ctenar_ = ctenar;
}

Vstup::~Vstup() = default;

bool Vstup::cti(std::string &kam) {
    // The stop event is a HANDLE carried in an int (hlidac.h).
    const HANDLE stop = reinterpret_cast<HANDLE>(static_cast<intptr_t>(zastav_));
    for (;;) {
        {
            const std::lock_guard<std::mutex> drzim(ctenar_->zamek);
            if (!ctenar_->prijato.empty()) {
                kam += ctenar_->prijato;
                ctenar_->prijato.clear();
                return true;
            }
            if (ctenar_->konec) return false;
        }
        const HANDLE cekam[2] = {ctenar_->prislo, stop};
        const DWORD n = zastav_ >= 0 ? 2 : 1;
        if (WaitForMultipleObjects(n, cekam, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
            throw Preruseni{};
    }
}

} // namespace zapas
