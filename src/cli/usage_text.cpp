#include "cli/usage_text.h"

namespace kestrova::cli {
namespace {

constexpr std::string_view synopsis =
    "usage: kestrova-album list ALBUM\n"
    "       kestrova-album test ALBUM\n"
    "       kestrova-album extract ALBUM [DIR]\n"
    "       kestrova-album create ALBUM PHOTO...\n"
    "       kestrova-album show ALBUM PHOTO [--width N]\n"
    "       kestrova-album --help\n";

constexpr std::string_view details =
    "\n"
    "  list     print one line per photo, in album order, with no header:\n"
    "           name, size in bytes, date and time (YYYY-MM-DD HH:MM:SS, as\n"
    "           stored) and checksum (8 hex digits), separated by tabs. In a\n"
    "           name, a byte that is not printable ASCII is shown as \\xHH and\n"
    "           a backslash as \\\\. An album with no photos prints nothing.\n"
    "  test     read every photo and check its length and checksum; writes\n"
    "           nothing. Each damaged photo is named on standard error.\n"
    "  extract  write every sound photo into DIR (default: the current\n"
    "           directory) under its stored name, with its stored date and\n"
    "           time, replacing a file of that name. A photo that cannot be\n"
    "           written is reported and skipped; a file of its name is left\n"
    "           as it was.\n"
    "  create   write a new album of the PHOTOs, in the order given. It is\n"
    "           built under a hidden name and replaces ALBUM only when it is\n"
    "           complete: a failed or interrupted create leaves an existing\n"
    "           ALBUM as it was.\n"
    "  show     draw the stored PHOTO on standard output once its length and\n"
    "           checksum are found sound: coloured block symbols (ASCII ones\n"
    "           outside a UTF-8 locale) for the terminal that TERM names, as\n"
    "           wide as that terminal or N columns (1 to 1000). Anywhere but on\n"
    "           a terminal --width must be given.\n"
    "\n"
    "Messages go to standard error; only list, show and --help write to standard\n"
    "output.\n"
    "\n"
    "Exit status:\n"
    "  0  success (also for an album that holds no photos)\n"
    "  1  a photo is damaged, or could not be extracted or added (create then\n"
    "     writes no album), or the album's directory cannot be read (it is\n"
    "     cut short or counts more than 511 photos), or the listing or this\n"
    "     help could not be written, or the photo to show is not in the album\n"
    "     or is not a GIF that can be drawn\n"
    "  2  usage error (show with no --width anywhere but on a terminal too)\n"
    "  3  the album cannot be opened or created, or DIR is not a directory\n"
    "  4  the file is not an album\n";

}  // namespace

std::string_view usageLines() { return synopsis; }

std::string helpText() { return std::string(synopsis) + std::string(details); }

}  // namespace kestrova::cli
