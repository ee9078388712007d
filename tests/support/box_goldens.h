#pragma once
// The two message boxes as they must look on an 80x25 screen, rows 8 to 15
// and columns 24 to 54: the headless screens and the real terminal are held
// to the same picture. Colours one letter a cell: c black on cyan, g black on
// light grey, r red on light grey.
#include <string>
#include <vector>

namespace kestrova::testing {

struct BoxGolden {
    std::vector<std::string> text;
    std::vector<std::string> colours;
};

inline const std::string cyan31(31, 'c');

// showErrorBox("No photos to extract!").
inline const BoxGolden noPhotosErrorBox{
    {
        "╔══════════ Error! ═══════════╗",
        "║                             ║",
        "║  No photos to extract!      ║",
        "║                             ║",
        "║           Ok  ▄             ║",
        "║          ▀▀▀▀▀▀             ║",
        "║                             ║",
        "╚═════════════════════════════╝",
    },
    {cyan31, cyan31, cyan31, cyan31, "ccccccccccggrgggccccccccccccccc", cyan31, cyan31, cyan31}};

// askYesNo(1, "Abandon changes made?", " Warning ").
inline const BoxGolden abandonQuestionBox{
    {
        "╔══════════ Warning ══════════╗",
        "║                             ║",
        "║  Abandon changes made?      ║",
        "║                             ║",
        "║         Yes ▄    No ▄       ║",
        "║         ▀▀▀▀▀    ▀▀▀▀       ║",
        "║                             ║",
        "╚═════════════════════════════╝",
    },
    {cyan31, cyan31, cyan31, cyan31, "cccccccccgrgggccccgrggccccccccc", cyan31, cyan31, cyan31}};

}  // namespace kestrova::testing
