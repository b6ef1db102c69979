// The look of gomoku-match --help: wrapped to the terminal, each option's
// default shown after its description.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zapas {

// The width the help is wrapped to: COLUMNS when it holds a number, else
// the width of the terminal the help goes to, else 80; never below 40.
size_t sirka_pomoci();

// The lines of text at most sirka wide, each after the first indented by
// odsazeni; a word too long for a line is broken after a comma, or else
// where the line ends.
std::string zalom(const std::string &text, size_t sirka, size_t odsazeni);

// The help's formatter for a width. The options of rezimy (the modes that
// take only a few others) exclude all the rest: that is said in their
// descriptions, not in every option's line.
std::shared_ptr<CLI::Formatter> pomoc(size_t sirka, std::vector<std::string> rezimy);

} // namespace zapas
