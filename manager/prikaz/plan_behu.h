// The run's plan: what the options name checked before any game starts
// (the engines and their settings, the folders made), then the series the
// command asks for.
#pragma once

#include "prikaz/volby.h"
#include "serie/hrani.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zapas {

// Checks the engines the command names and settles each one's command and
// settings, makes the records', the working and the brains' folders, and
// asks the brains for their names (--about-names). Returns "" or the reason
// the command is refused.
std::string priprav_beh(Volby &volby);

struct PlanBehu {
    ZadaniSerie zadani;
    bool na_obrazovce = false; // one game, drawn move by move
};

// The series of the command: the test, the share, the openings and the
// schedule, announcing the seed of random openings. Returns "" or the
// reason the command is refused; throws ChybaSpravce for an openings file
// that does not read.
std::string naplanuj(Volby &volby, PlanBehu &plan);

// The player of engine i of the command, in its working directory below koren.
std::unique_ptr<Hrac> novy_hrac(const Volby &volby, size_t i, const std::filesystem::path &adresar,
                                const std::filesystem::path &koren);

} // namespace zapas
