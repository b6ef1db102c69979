// The scripts and the look of the results page: the browser board's rules,
// drawing and look (web/), and the page's own script and style, built into
// the manager as text (skripty_stranky.cpp.in).
#pragma once

namespace zapas {

const char *skript_stranky(); // scripts to run in the page, one after another
const char *styl_stranky();   // its style sheet

} // namespace zapas
