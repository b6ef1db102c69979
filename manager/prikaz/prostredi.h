// What the command line takes from the system around it: the terminal (is
// there one, how wide, can it show colours), the arguments and the console in
// UTF-8, the program's own folder, and a program looked for in PATH. One
// source per system (prostredi_posix.cpp, prostredi_windows.cpp).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace zapas {

// The arguments as UTF-8, whatever the system's code page (Windows reads
// them again from its own wide command line); the console made to show
// UTF-8 as such.
std::vector<std::string> argumenty_utf8(int argc, char **argv);

// Whether the stream is a terminal (a console on Windows).
bool je_terminal(std::FILE *proud);
// Whether ANSI colours and cursor moves written to the stream show as such:
// a terminal, and on Windows a console that takes them (its virtual-terminal
// mode, set here); a console that cannot gets plain text.
bool umi_barvy(std::FILE *proud);
// The width of standard output's terminal in columns, 0 when unknown.
size_t sirka_terminalu();

// The file name of a program on this system ("gomoku-move", "gomoku-move.exe").
std::string jmeno_programu(const std::string &jmeno);
// The folder this program's file lies in, "." when it cannot be told.
std::string slozka_programu();
// A command's program: a word that names no folder and no file here is
// looked for in PATH, as the system's shell would; the result is absolute.
std::string najdi_program(const std::string &slovo);

// How this system does what some options ask, in the words of --help.
struct SlovaSystemu {
    const char *uspani;   // how --suspend stops a brain
    const char *pamet;    // what --memory limits
    const char *pracovni; // where working directories go by default
};
extern const SlovaSystemu SLOVA_SYSTEMU;

} // namespace zapas
