// The working directory of runs inside this process, held in memory
// (soubory_v_pameti.cpp): the files by name, and what the runs printed.
#pragma once

#include <optional>
#include <string>

// Puts a file in (nullopt: takes it away).
void nastav_soubor(const std::string &jmeno, const std::optional<std::string> &obsah);
// A file's bytes; nullopt when there is none.
std::optional<std::string> soubor_v_pameti(const std::string &jmeno);
// Everything printed since the last call.
std::string vezmi_vystup();
// Takes away every file and what was printed.
void smaz_soubory();

// One whole run on the files in memory, started from the state a fresh
// process has; its exit code. Files and output stay for the caller to read.
int odehraj_v_procesu();
