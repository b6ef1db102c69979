// Runs of the engine inside the calling process: the module as the program
// runs it, ended by KONEC_BEHU instead of a process exit, on files in memory.
#include "analyza_v_pameti.h"

#include "analyza.h"
#include "soubory_v_pameti.h"

int odehraj_v_procesu() {
    vynuluj_stav();
    int kod = 0;
    try {
        odehraj_tah();
    } catch (const KONEC_BEHU &konec) {
        kod = konec.kod;
    }
    // A rejected board ends the run with its file open; a process exit would close it.
    vynuluj_stav();
    return kod;
}

VYSLEDEK_BEHU odehraj_v_pameti(const std::optional<std::string> &plocha_dat,
                               const std::optional<std::string> &tah_dat) {
    smaz_soubory(); // a fresh directory
    nastav_soubor("PLOCHA.dat", plocha_dat);
    nastav_soubor("tah.dat", tah_dat);
    VYSLEDEK_BEHU vysledek;
    vysledek.kod = odehraj_v_procesu();
    vysledek.vystup = vezmi_vystup();
    vysledek.tah = soubor_v_pameti("tah.dat");
    smaz_soubory();
    return vysledek;
}
