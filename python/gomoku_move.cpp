// gomoku_move, the engine as a Python module: one call is one whole run of
// gomoku-move through its in-process entry, on the bytes of its two files,
// so Python gets what the program prints, its exit code and its "tah.dat".
// The module holds the engine's global state, and the GIL is never released:
// one run at a time, as the entry requires.
#include "analyza_v_pameti.h"
#include "kody_konce.h"
#include "spolecne.h"
#include "verze.h"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace py = pybind11;

namespace {

// Turns Python arguments into the bytes of the engine's two input files, runs the engine on them
// and wraps what comes back for Python. A board given as text goes to the engine unread, while an
// array first becomes 0/1/2 codes in a Bunky, through its buffer or else row by row, and is then
// written out as board text. The module's move and run and the game's engine_move all meet in
// odehraj, which returns a Tah. Hra holds a game as cells plus a move list, takes the side to move
// from the number of moves, and plays the engine's answer through the same hraj as a caller's
// move.
constexpr int ROZMER = spolecne::ROZMER;
const char *const POPIS_BUNKY = "a cell is 0 or '-' (empty), 1 or 'x' (cross), 2 or 'o' (circle)";
// The index is the cell's code, and the table is read both ways: kod_bunky looks a character up to
// get its code, plocha_z_pole turns the code back into a character. The order must also agree with
// POPIS_BUNKY.
const char ZNAKY_BUNEK[] = {'-', 'x', 'o'};

// One run as Python sees it: the move read back from "tah.dat" as a manager
// reads it, when the run wrote one (every exit code but 1 does).
struct Tah {
    // Empty when the board was rejected, when there is no tah.dat or when its text does not read
    // as a move. Its range is not checked here, so tah_enginu tests it before use.
    std::optional<spolecne::Pole> pole;
    int kod = 0;
    std::string vystup;
    // The raw bytes, kept apart from pole so that a caller can see them even when they are no
    // move. No value means no file, which differs from an empty file.
    std::optional<std::string> tah;
};

// An argument without a value stands for a file that does not exist. No exception is made of a
// rejected board here: the exit code carries it.
Tah odehraj(const std::optional<std::string> &plocha, const std::optional<std::string> &strana) {
    VYSLEDEK_BEHU beh = odehraj_v_pameti(plocha, strana);
    Tah vysledek;
    vysledek.kod = beh.kod;
    vysledek.vystup = std::move(beh.vystup);
    vysledek.tah = std::move(beh.tah);
    spolecne::Pole pole{};
    // After a rejected board the run has written no move, so whatever tah holds then must not be
    // read as one. The exit code is therefore tested before the text is parsed.
    if (vysledek.kod != KOD_SPATNA_DATA && vysledek.tah &&
        spolecne::precti_tah(*vysledek.tah, pole.x, pole.y))
        vysledek.pole = pole;
    return vysledek;
}

// Uses repr, not str, so that a message tells the text '1' from the number 1.
std::string popis(py::handle hodnota) { return std::string(py::repr(hodnota)); }

// The bytes of a file given as bytes, bytearray or str (UTF-8); None: no file.
std::optional<std::string> bajty_souboru(py::handle obsah, const char *jmeno) {
    if (obsah.is_none()) return std::nullopt;
    if (PyBytes_Check(obsah.ptr()))
        return std::string(PyBytes_AS_STRING(obsah.ptr()),
                           static_cast<size_t>(PyBytes_GET_SIZE(obsah.ptr())));
    if (PyByteArray_Check(obsah.ptr()))
        return std::string(PyByteArray_AS_STRING(obsah.ptr()),
                           static_cast<size_t>(PyByteArray_GET_SIZE(obsah.ptr())));
    if (PyUnicode_Check(obsah.ptr())) {
        Py_ssize_t delka = 0;
        const char *text = PyUnicode_AsUTF8AndSize(obsah.ptr(), &delka);
        if (text == nullptr) {
            // A lone surrogate: a str that no file can hold.
            PyErr_Clear();
            Py_ssize_t i = 0;
            while (!Py_UNICODE_IS_SURROGATE(PyUnicode_READ_CHAR(obsah.ptr(), i))) ++i;
            throw py::value_error(std::string(jmeno) +
                                  " is a str that UTF-8 cannot write: a lone surrogate at index " +
                                  std::to_string(i));
        }
        return std::string(text, static_cast<size_t>(delka));
    }
    throw py::type_error(std::string(jmeno) + " must be bytes, bytearray, str or None, not " +
                         std::string(py::str(obsah.get_type().attr("__name__"))));
}

std::string jmeno_typu(py::handle hodnota) {
    return std::string(py::str(hodnota.get_type().attr("__name__")));
}

std::string misto_bunky(int r, int s) {
    return "board[" + std::to_string(r) + "][" + std::to_string(s) + "] is ";
}

// A cell of the right kind (a number, a character) that holds no cell.
[[noreturn]] void spatna_bunka(int r, int s, const std::string &hodnota) {
    throw py::value_error(misto_bunky(r, s) + hodnota + ": " + POPIS_BUNKY);
}

// A cell of a kind that is no cell (None, a bool, a complex number, a list).
[[noreturn]] void spatny_druh_bunky(int r, int s, py::handle bunka) {
    throw py::type_error(misto_bunky(r, s) + popis(bunka) + " (" + jmeno_typu(bunka) +
                         "): " + POPIS_BUNKY);
}

// Python's bools and numpy's (numpy.bool_ is no subclass of bool): Python
// counts them as 1 and 0, but a cross is no truth value.
bool je_pravdivostni(PyObject *o) {
    if (PyBool_Check(o)) return true;
    const std::string_view typ = Py_TYPE(o)->tp_name;
    return typ == "numpy.bool_" || typ == "numpy.bool";
}

// A real number by Python's numbers (float, Fraction, numpy's floats), not a
// complex one, even with no imaginary part, nor a date.
bool je_realne(py::handle o) {
    // Kept for the life of the process: the interpreter may be gone before
    // the statics are destroyed.
    static PyObject *const realna =
        py::object(py::module_::import("numbers").attr("Real")).release().ptr();
    return py::isinstance(o, py::handle(realna));
}

std::optional<int> kod_znaku(PyObject *o) {
    if (PyUnicode_GET_LENGTH(o) != 1) return std::nullopt;
    const Py_UCS4 znak = PyUnicode_READ_CHAR(o, 0);
    for (int kod = 0; kod < 3; ++kod)
        if (znak == static_cast<Py_UCS4>(ZNAKY_BUNEK[kod])) return kod;
    return std::nullopt;
}

std::optional<int> kod_cisla(py::handle o) {
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(o.ptr()));
    if (!index) throw py::error_already_set();
    int preteceni = 0;
    const long cislo = PyLong_AsLongAndOverflow(index.ptr(), &preteceni);
    if (preteceni || cislo < 0 || cislo > 2) return std::nullopt;
    return static_cast<int>(cislo);
}

// Any other real number (a float, numpy's float16 or longdouble, a Fraction)
// by its value, compared exactly: 2.0 is a circle, 2.0000001 no cell.
std::optional<int> kod_hodnoty(py::handle o) {
    for (int kod = 0; kod < 3; ++kod) {
        const int rovno = PyObject_RichCompareBool(o.ptr(), py::int_(kod).ptr(), Py_EQ);
        if (rovno < 0) throw py::error_already_set();
        if (rovno) return kod;
    }
    return std::nullopt;
}

// The code of one cell given as a Python object: 0/1/2 (an integer, or a real
// number of that value), or '-'/'x'/'o'. Another kind is a TypeError, another
// value of the right kind a ValueError.
int kod_bunky(py::handle bunka, int r, int s) {
    PyObject *o = bunka.ptr();
    std::optional<int> kod;
    if (je_pravdivostni(o)) spatny_druh_bunky(r, s, bunka);
    if (PyUnicode_Check(o))
        kod = kod_znaku(o);
    else if (PyIndex_Check(o))
        kod = kod_cisla(bunka);
    else if (je_realne(bunka))
        kod = kod_hodnoty(bunka);
    else
        spatny_druh_bunky(r, s, bunka);
    if (!kod) spatna_bunka(r, s, popis(bunka));
    return *kod;
}

using Bunky = std::array<int, ROZMER * ROZMER>; // by row, then column

// tvar says what was found instead, for instance "19 rows" or "row 3 of 21 cells".
[[noreturn]] void spatny_tvar(const std::string &tvar) {
    throw py::value_error("board: 20 rows of 20 cells expected, got " + tvar);
}

// A 20 x 20 board as nested sequences: rows (lists, tuples, str, numpy rows).
void bunky_z_rad(py::handle plocha, Bunky &bunky) {
    const py::object rady =
        py::reinterpret_steal<py::object>(PySequence_Fast(plocha.ptr(), "board"));
    if (!rady) throw py::error_already_set();
    const Py_ssize_t pocet_rad = PySequence_Fast_GET_SIZE(rady.ptr());
    if (pocet_rad != ROZMER) spatny_tvar(std::to_string(pocet_rad) + " rows");
    PyObject **rada = PySequence_Fast_ITEMS(rady.ptr());
    const py::int_ nula(0), jedna(1), dva(2);
    const std::array<PyObject *, 3> mala_cisla = {nula.ptr(), jedna.ptr(), dva.ptr()};
    for (int r = 0; r < ROZMER; ++r) {
        if (!PySequence_Check(rada[r]) || PyBytes_Check(rada[r]) || PyByteArray_Check(rada[r]))
            throw py::type_error("board[" + std::to_string(r) + "] is " + popis(rada[r]) + " (" +
                                 jmeno_typu(rada[r]) +
                                 "): a row is 20 cells (a list, a tuple, a str)");
        const py::object radek = py::reinterpret_steal<py::object>(PySequence_Fast(rada[r], ""));
        if (!radek) throw py::error_already_set();
        const Py_ssize_t delka = PySequence_Fast_GET_SIZE(radek.ptr());
        if (delka != ROZMER)
            spatny_tvar("row " + std::to_string(r) + " of " + std::to_string(delka) + " cells");
        PyObject **bunka = PySequence_Fast_ITEMS(radek.ptr());
        for (int s = 0; s < ROZMER; ++s) {
            // CPython keeps one object of each small int: 0, 1 and 2 are known at once.
            const auto znama = std::find(mala_cisla.begin(), mala_cisla.end(), bunka[s]);
            bunky[static_cast<size_t>(r * ROZMER + s)] =
                znama != mala_cisla.end() ? static_cast<int>(znama - mala_cisla.begin())
                                          : kod_bunky(bunka[s], r, s);
        }
    }
}

// IEEE half precision (numpy's float16), which C++17 has no type for.
struct Polovicni {
    unsigned short bity;
    operator float() const {
        const int exponent = (bity >> 10) & 0x1f, mantisa = bity & 0x3ff;
        float hodnota = exponent == 0 ? std::ldexp(static_cast<float>(mantisa), -24)
                        : exponent == 31
                            ? (mantisa ? NAN : INFINITY)
                            : std::ldexp(static_cast<float>(mantisa | 0x400), exponent - 25);
        return bity & 0x8000 ? -hodnota : hodnota;
    }
};

// A number of an array as its error names it: every digit a long double holds.
template <class T> std::string text_cisla(T hodnota) {
    if constexpr (std::is_floating_point_v<T>) {
        if (static_cast<long double>(static_cast<double>(hodnota)) == hodnota)
            return py::repr(py::float_(static_cast<double>(hodnota)));
        char text[64];
        std::snprintf(text, sizeof text, "%.21Lg", static_cast<long double>(hodnota));
        return text;
    } else {
        return std::to_string(hodnota);
    }
}

template <class T> void bunky_z_pameti(const py::buffer_info &pamet, Bunky &bunky) {
    for (int r = 0; r < ROZMER; ++r) {
        for (int s = 0; s < ROZMER; ++s) {
            const char *misto =
                static_cast<const char *>(pamet.ptr) + r * pamet.strides[0] + s * pamet.strides[1];
            T ulozena;
            std::memcpy(&ulozena, misto, sizeof ulozena);
            const auto hodnota = +ulozena; // a float16 as a float
            if constexpr (std::is_floating_point_v<decltype(hodnota)>) {
                if (!(hodnota == 0 || hodnota == 1 || hodnota == 2))
                    spatna_bunka(r, s, text_cisla(hodnota));
            } else {
                // Past the range of long long an unsigned value turns negative: refused too.
                const auto cislo = static_cast<long long>(hodnota);
                if (cislo < 0 || cislo > 2) spatna_bunka(r, s, std::to_string(hodnota));
            }
            bunky[static_cast<size_t>(r * ROZMER + s)] = static_cast<int>(hodnota);
        }
    }
}

// A 20 x 20 array through the buffer protocol (numpy, a memoryview cast to
// two dimensions): numbers of the machine's own byte order. False when the
// items are of another kind, which are then read as rows.
bool bunky_z_bufferu(py::handle plocha, Bunky &bunky) {
    py::buffer_info pamet;
    try {
        pamet = py::reinterpret_borrow<py::buffer>(plocha).request();
    } catch (py::error_already_set &) {
        return false; // no buffer of these items (numpy's dates): read as rows
    }
    std::string format = pamet.format;
    if (!format.empty() && (format[0] == '@' || format[0] == '=')) format.erase(0, 1);
    if (format.size() != 1) return false;
    if (pamet.ndim != 2 || pamet.shape[0] != ROZMER || pamet.shape[1] != ROZMER) {
        std::string tvar = "an array of shape (";
        for (py::ssize_t i = 0; i < pamet.ndim; ++i)
            tvar += (i ? ", " : "") + std::to_string(pamet.shape[static_cast<size_t>(i)]);
        spatny_tvar(tvar + (pamet.ndim == 1 ? ",)" : ")"));
    }
    switch (format[0]) {
    case 'b':
        bunky_z_pameti<signed char>(pamet, bunky);
        return true;
    case 'B':
        bunky_z_pameti<unsigned char>(pamet, bunky);
        return true;
    case 'h':
        bunky_z_pameti<short>(pamet, bunky);
        return true;
    case 'H':
        bunky_z_pameti<unsigned short>(pamet, bunky);
        return true;
    case 'i':
        bunky_z_pameti<int>(pamet, bunky);
        return true;
    case 'I':
        bunky_z_pameti<unsigned int>(pamet, bunky);
        return true;
    case 'l':
        bunky_z_pameti<long>(pamet, bunky);
        return true;
    case 'L':
        bunky_z_pameti<unsigned long>(pamet, bunky);
        return true;
    case 'q':
        bunky_z_pameti<long long>(pamet, bunky);
        return true;
    case 'Q':
        bunky_z_pameti<unsigned long long>(pamet, bunky);
        return true;
    case 'f':
        bunky_z_pameti<float>(pamet, bunky);
        return true;
    case 'd':
        bunky_z_pameti<double>(pamet, bunky);
        return true;
    case 'g':
        bunky_z_pameti<long double>(pamet, bunky);
        return true;
    case 'e':
        bunky_z_pameti<Polovicni>(pamet, bunky);
        return true;
    case '?':
        throw py::type_error(std::string("board: an array of bools; ") + POPIS_BUNKY);
    default:
        return false;
    }
}

// The board file of a 20 x 20 array, as the managers write it.
std::string plocha_z_pole(py::handle plocha) {
    Bunky bunky{};
    if (!PyObject_CheckBuffer(plocha.ptr()) || !bunky_z_bufferu(plocha, bunky)) {
        if (!PySequence_Check(plocha.ptr()))
            throw py::type_error(
                "board must be the board file's text (str or bytes) or 20 rows of 20 cells, not " +
                jmeno_typu(plocha));
        bunky_z_rad(plocha, bunky);
    }
    return spolecne::soubor_plochy(
        [&](int x, int y) { return ZNAKY_BUNEK[bunky[static_cast<size_t>(y * ROZMER + x)]]; },
        "\r\n");
}

// Read as characters, never as UTF-8: any str is a side or a ValueError.
char strana_na_tahu(py::handle strana) {
    PyObject *o = strana.ptr();
    if (!PyUnicode_Check(o))
        throw py::type_error("side must be 'x' or 'o' (a str), not " + jmeno_typu(strana));
    const Py_UCS4 znak = PyUnicode_GET_LENGTH(o) == 1 ? PyUnicode_READ_CHAR(o, 0) : 0;
    if (znak != 'x' && znak != 'o')
        throw py::value_error("side must be 'x' (crosses) or 'o' (circles), not " + popis(strana));
    return static_cast<char>(znak);
}

Tah tahni(py::handle plocha, py::handle strana) {
    // The side is checked before the board is looked at, so when both are wrong the caller hears
    // about the side.
    const char znak = strana_na_tahu(strana);
    // Must be decided before plocha_z_pole: a str is also a sequence and bytes also have a buffer,
    // so either would be taken for an array. Text is not checked here, and a bad one comes back as
    // exit code 1.
    const bool text = PyUnicode_Check(plocha.ptr()) || PyBytes_Check(plocha.ptr()) ||
                      PyByteArray_Check(plocha.ptr());
    return odehraj(text ? bajty_souboru(plocha, "board") : plocha_z_pole(plocha),
                   std::string(1, znak));
}

// A game on the 20 x 20 board, crosses first: the manager's rules (five or
// more in a line wins, or exactly five; a full board is a draw).
class Hra {
  public:
    // The array has no initial value of its own, so this fill is what makes the board empty.
    explicit Hra(bool jen_petka) : jen_petka_(jen_petka) { bunky_.fill('-'); }

    // Worked out from the move count instead of being stored, so hraj and vrat need not keep a
    // turn in step: 0 moves give 'x', 1 gives 'o', and taking one back gives 'x' again.
    char na_tahu() const { return tahy_.size() % 2 == 0 ? 'x' : 'o'; }
    // Each move fills one cell, so 400 moves mean a full board.
    bool konec() const { return !petka_.empty() || tahy_.size() == bunky_.size(); }
    // Does no range check. The cell must be on the board: x = 20, y = 0 would give index 20, which
    // is column 0 of row 1.
    char bunka(spolecne::Pole p) const { return bunky_[static_cast<size_t>(p.y * ROZMER + p.x)]; }
    const std::vector<spolecne::Pole> &tahy() const { return tahy_; }
    const std::vector<spolecne::Pole> &petka() const { return petka_; }
    // All stones of a five are of one side, so any of its cells names the winner. No value means
    // either a game still going or a draw; konec tells them apart.
    std::optional<char> vitez() const {
        if (petka_.empty()) return std::nullopt;
        return bunka(petka_.front());
    }
    std::string text() const {
        return spolecne::soubor_plochy([&](int x, int y) { return bunka({x, y}); }, "\n");
    }

    void hraj(spolecne::Pole p) {
        const std::string tah = "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        if (!spolecne::na_plose(p))
            throw py::value_error(tah + " is off the board: x and y are 0..19");
        if (!petka_.empty())
            throw py::value_error(std::string("the game is over: ") +
                                  (bunka(petka_.front()) == 'x' ? "crosses" : "circles") +
                                  " have five in a row");
        if (bunka(p) != '-')
            throw py::value_error(tah + " is taken by " +
                                  (bunka(p) == 'x' ? "a cross" : "a circle"));
        const char strana = na_tahu();
        bunky_[static_cast<size_t>(p.y * ROZMER + p.x)] = strana;
        tahy_.push_back(p);
        petka_ = spolecne::petka(
            p, ROZMER, [&](spolecne::Pole q) { return bunka(q); },
            *spolecne::pravidlo_petky(jen_petka_ ? 1 : 0));
        // Along the line in row order, as JavaScript's Game gives it: from its
        // top end (the left one of a row).
        std::sort(petka_.begin(), petka_.end(), [](spolecne::Pole a, spolecne::Pole b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
    }

    spolecne::Pole vrat() {
        if (tahy_.empty()) throw py::value_error("no move to take back");
        const spolecne::Pole p = tahy_.back();
        tahy_.pop_back();
        bunky_[static_cast<size_t>(p.y * ROZMER + p.x)] = '-';
        petka_.clear();
        return p;
    }
    bool jen_petka() const { return jen_petka_; }

    Tah tah_enginu() {
        // Tested before the run, so a finished game costs no search. The message depends on
        // petka_, because a five made by the 400th stone is a win and not merely a full board.
        if (!petka_.empty() || tahy_.size() == bunky_.size())
            throw py::value_error(petka_.empty() ? "the game is over: the board is full"
                                                 : "the game is over: a five is on the board");
        Tah tah = odehraj(text(), std::string(1, na_tahu()));
        // The tests go in this order because each relies on the one before: there is a move, it is
        // on the board, its cell is free. A failure is the engine's, so it raises RuntimeError,
        // not the ValueError hraj would raise for a caller's mistake.
        if (!tah.pole || !spolecne::na_plose(*tah.pole) || bunka(*tah.pole) != '-')
            throw std::runtime_error("the engine gave no playable move: " +
                                     tah.tah.value_or("no tah.dat"));
        // Goes through hraj like a caller's move, so the move list and the five are kept up in one
        // place.
        hraj(*tah.pole);
        return tah;
    }

  private:
    // Stored by row, at y * ROZMER + x. A cell differs from '-' exactly when it is in tahy_.
    std::array<char, ROZMER * ROZMER> bunky_;
    std::vector<spolecne::Pole> tahy_;
    // Empty unless the last move made a five, which also makes it the mark of a won game.
    std::vector<spolecne::Pole> petka_;
    bool jen_petka_;
};

py::object pole_nebo_nic(const std::optional<spolecne::Pole> &pole) {
    if (!pole) return py::none();
    return py::make_tuple(pole->x, pole->y);
}

// A column or a row as Python gives it: an int (numpy's too), not a bool;
// one off the board is a ValueError, however large.
int souradnice(py::handle hodnota, const char *jmeno) {
    if (je_pravdivostni(hodnota.ptr()) || !PyIndex_Check(hodnota.ptr()))
        throw py::type_error(std::string(jmeno) + " must be an int, not " + jmeno_typu(hodnota));
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(hodnota.ptr()));
    if (!index) throw py::error_already_set();
    int preteceni = 0;
    const long cislo = PyLong_AsLongAndOverflow(index.ptr(), &preteceni);
    if (preteceni || cislo < 0 || cislo >= ROZMER) return -1; // off the board, however far
    return static_cast<int>(cislo);
}

spolecne::Pole pole_z(py::handle x, py::handle y) {
    const spolecne::Pole p{souradnice(x, "x"), souradnice(y, "y")};
    if (!spolecne::na_plose(p))
        throw py::value_error("(" + popis(x) + ", " + popis(y) +
                              ") is off the board: x and y are 0..19");
    return p;
}

// What a Move holds, in the order of its repr: pickled and compared as this.
py::tuple stav_tahu(const Tah &t) {
    return py::make_tuple(t.pole ? py::cast(t.pole->x) : py::none(),
                          t.pole ? py::cast(t.pole->y) : py::none(), t.kod, py::str(t.vystup),
                          t.tah ? py::object(py::bytes(*t.tah)) : py::none());
}

Tah tah_ze_stavu(const py::tuple &stav) {
    if (stav.size() != 5) throw py::value_error("a Move's state is (x, y, code, output, tah)");
    Tah t;
    if (!stav[0].is_none()) t.pole = spolecne::Pole{stav[0].cast<int>(), stav[1].cast<int>()};
    t.kod = stav[2].cast<int>();
    t.vystup = stav[3].cast<std::string>();
    if (!stav[4].is_none()) t.tah = stav[4].cast<std::string>();
    return t;
}

// Builds a new list on each call, so changing it in Python does not touch the game.
py::list seznam_poli(const std::vector<spolecne::Pole> &pole) {
    py::list seznam;
    for (const spolecne::Pole &p : pole) seznam.append(py::make_tuple(p.x, p.y));
    return seznam;
}

// move() and run() as the interpreter calls a function of C: the two
// arguments by position or by name, the errors as Python's.
template <Tah (*Telo)(py::handle, py::handle)>
PyObject *funkce(PyObject * /* the module */, PyObject *argumenty, PyObject *jmenovane,
                 const char *format, std::array<const char *, 3> jmena) {
    PyObject *prvni = nullptr, *druhy = nullptr;
    if (!PyArg_ParseTupleAndKeywords(argumenty, jmenovane, format,
                                     const_cast<char **>(jmena.data()), &prvni, &druhy))
        return nullptr;
    try {
        return py::cast(Telo(prvni, druhy)).release().ptr();
    } catch (py::error_already_set &chyba) {
        chyba.restore();
    } catch (py::builtin_exception &chyba) {
        chyba.set_error();
    } catch (const std::exception &chyba) {
        PyErr_SetString(PyExc_RuntimeError, chyba.what());
    }
    return nullptr;
}

Tah spust(py::handle plocha_dat, py::handle tah_dat) {
    return odehraj(bajty_souboru(plocha_dat, "plocha_dat"), bajty_souboru(tah_dat, "tah_dat"));
}

PyObject *funkce_move(PyObject *modul, PyObject *argumenty, PyObject *jmenovane) {
    return funkce<tahni>(modul, argumenty, jmenovane, "OO:move", {"board", "side", nullptr});
}
PyObject *funkce_run(PyObject *modul, PyObject *argumenty, PyObject *jmenovane) {
    return funkce<spust>(modul, argumenty, jmenovane, "OO:run", {"plocha_dat", "tah_dat", nullptr});
}

template <class F> PyCFunction jako_funkce(F *f) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(f));
}

PyMethodDef FUNKCE_MODULU[] = {
    {"move", jako_funkce(funkce_move), METH_VARARGS | METH_KEYWORDS,
     R"(move(board, side)
--

The engine's move for side ('x' or 'o') on board.

board is either the board file's text, passed to the engine as PLOCHA.dat
unchanged (str, as UTF-8, or bytes): the engine's own rules read it (cells
'-', 'x', 'o', every other byte skipped, a byte 26 ends it), and a text that
does not hold exactly 400 cells gives the engine's answer, code 1 and
'Spatna vstupni data!', not an exception; or a 20 x 20 array indexed
board[y][x] (rows first): a numpy array or anything with the buffer protocol,
or 20 sequences of 20 (lists, tuples, 20-character strings), each cell 0 or
'-' (empty), 1 or 'x' (cross), 2 or 'o' (circle). A value of another kind
raises TypeError, a wrong shape or value of the right kind ValueError.)"},
    {"run", jako_funkce(funkce_run), METH_VARARGS | METH_KEYWORDS,
     R"(run(plocha_dat, tah_dat)
--

One run of the program on the two files' bytes as they are (bytes, or str
as UTF-8; None: the file does not exist): a side file that names no side, a
missing file and every other case, exactly as the program answers it.)"},
};

} // namespace

// The C++ exceptions thrown above reach Python through pybind11 as ValueError, TypeError and
// RuntimeError.
PYBIND11_MODULE(gomoku_move, m) {
    m.doc() = R"(gomoku-move, the five-in-a-row engine for the 20 x 20 board, in-process.

    >>> import gomoku_move
    >>> gomoku_move.move(open("PLOCHA.dat", "rb").read(), "x")
    Move(x=10, y=10, code=2, output='', tah=b'10,10')

One call is one whole run of the program gomoku-move on the same two files
(PLOCHA.dat, tah.dat), with no file touched and no process started: the same
move, exit code, messages and tah.dat bytes. Cells are (x, y): x the column,
y the row, both 0..19, as the engine writes "x,y"; an array board is indexed
board[y][x].)";
    m.attr("__version__") = GOMOKU_VERZE;
    m.attr("SIZE") = ROZMER;

    py::class_<Tah>(m, "Move",
                    "What one run of the engine gave: the move, the exit code, the messages\n"
                    "and the bytes of tah.dat afterwards.")
        .def_property_readonly(
            "x", [](const Tah &t) { return t.pole ? py::cast(t.pole->x) : py::none(); },
            "The column of the move, 0..19; None when the board was rejected (code 1).")
        .def_property_readonly(
            "y", [](const Tah &t) { return t.pole ? py::cast(t.pole->y) : py::none(); },
            "The row of the move, 0..19; None when the board was rejected (code 1).")
        .def_property_readonly(
            "cell", [](const Tah &t) { return pole_nebo_nic(t.pole); },
            "(x, y), column and row; None when the board was rejected (code 1).")
        .def_readonly("code", &Tah::kod,
                      "The exit code, 0..5: how the move was found; 1, the board was rejected.")
        .def_property_readonly(
            "output", [](const Tah &t) { return py::str(t.vystup); },
            "What the program prints on standard output (its messages, no line ends).")
        .def_property_readonly(
            "tah", [](const Tah &t) { return t.tah ? py::object(py::bytes(*t.tah)) : py::none(); },
            "The bytes of tah.dat after the run (b'7,11'); None when there is no tah.dat.")
        // A value: equal when every field is, hashable, and picklable, so that
        // moves come back from the processes of multiprocessing.
        .def(
            "__eq__",
            [](const Tah &t, py::handle jiny) -> py::object {
                if (!py::isinstance<Tah>(jiny))
                    return py::reinterpret_borrow<py::object>(Py_NotImplemented);
                return py::bool_(stav_tahu(t).equal(stav_tahu(jiny.cast<const Tah &>())));
            },
            py::is_operator())
        .def("__hash__", [](const Tah &t) { return py::hash(stav_tahu(t)); })
        .def(py::pickle([](const Tah &t) { return stav_tahu(t); }, &tah_ze_stavu))
        .def("__repr__", [](const Tah &t) {
            const py::object tah = t.tah ? py::object(py::bytes(*t.tah)) : py::none();
            return "Move(x=" + (t.pole ? std::to_string(t.pole->x) : "None") +
                   ", y=" + (t.pole ? std::to_string(t.pole->y) : "None") +
                   ", code=" + std::to_string(t.kod) +
                   ", output=" + std::string(py::repr(py::str(t.vystup))) +
                   ", tah=" + std::string(py::repr(tah)) + ")";
        });

    // pybind11's functions belong to a capsule, which pickle cannot name;
    // these are the module's own, found by name, as multiprocessing sends them.
    for (PyMethodDef &funkce : FUNKCE_MODULU)
        m.add_object(funkce.ml_name, py::reinterpret_steal<py::object>(PyCFunction_NewEx(
                                         &funkce, m.ptr(), py::str(m.attr("__name__")).ptr())));

    py::class_<Hra>(m, "Game",
                    "A game on the 20 x 20 board, crosses first. Five or more in a line wins\n"
                    "(exact_five=True: exactly five); a full board is a draw.")
        .def(py::init<bool>(), py::arg("exact_five") = false)
        .def(
            "play", [](Hra &h, py::handle x, py::handle y) { h.hraj(pole_z(x, y)); }, py::arg("x"),
            py::arg("y"),
            "Puts the stone of the side to move on column x, row y. ValueError when the\n"
            "cell is off the board or taken, or a five already ended the game.")
        .def(
            "undo",
            [](Hra &h) {
                const spolecne::Pole p = h.vrat();
                return py::make_tuple(p.x, p.y);
            },
            "Takes back the last move and returns it, (x, y); ValueError when there is none.")
        .def("engine_move", &Hra::tah_enginu,
             "Asks the engine for the side to move, plays its move and returns the Move.\n"
             "ValueError when the game is over.")
        .def_property_readonly(
            "turn", [](const Hra &h) { return std::string(1, h.na_tahu()); },
            "The side to move: 'x' or 'o'.")
        .def_property_readonly(
            "five",
            [](const Hra &h) {
                return h.petka().empty() ? py::object(py::none()) : seznam_poli(h.petka());
            },
            "The cells (x, y) of the line of five the last move made, in row order; None\n"
            "when there is none.")
        .def_property_readonly("exact_five", &Hra::jen_petka,
                               "True when only a line of exactly five wins.")
        .def_property_readonly(
            "winner",
            [](const Hra &h) {
                const auto v = h.vitez();
                return v ? py::object(py::str(std::string(1, *v))) : py::none();
            },
            "'x' or 'o', the side with five in a row; None while there is none.")
        .def_property_readonly("over", &Hra::konec, "True after a five or on a full board.")
        .def_property_readonly(
            "moves", [](const Hra &h) { return seznam_poli(h.tahy()); },
            "The moves played, (x, y) each, crosses first.")
        .def_property_readonly("board", &Hra::text,
                               "The board as text: 20 lines of 20 cells ('-', 'x', 'o'), row 0 "
                               "first, each ended by a line feed.")
        .def(
            "cell",
            [](const Hra &h, py::handle x, py::handle y) {
                return std::string(1, h.bunka(pole_z(x, y)));
            },
            py::arg("x"), py::arg("y"), "'-', 'x' or 'o' on column x, row y.")
        .def("__str__", &Hra::text)
        .def("__repr__", [](const Hra &h) {
            return "<gomoku_move.Game: " + std::to_string(h.tahy().size()) + " moves, " +
                   (h.vitez()   ? std::string(1, *h.vitez()) + " won"
                    : h.konec() ? std::string("a draw")
                                : std::string(1, h.na_tahu()) + " to move") +
                   ">";
        });
}
