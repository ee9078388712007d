/*
 * Holds the program's help as two constant blocks and hands them out in two sizes: the synopsis
 * alone for usage errors, or the synopsis followed by the details for --help. The version line is
 * put together from a build-time macro. Nothing here is computed from the commands themselves, so
 * a change to a command's arguments, limits or exit status has to be carried over into the text by
 * hand.
 */
#include "cli/usage_text.h"

namespace kestrova::cli {
namespace {

// The literals are joined by the compiler with nothing between them, so each line needs its own
// \n. The seven spaces match the width of "usage: " and keep the commands in one column.
constexpr std::string_view synopsis =
    "usage: kestrova-album list ALBUM\n"
    "       kestrova-album test ALBUM\n"
    "       kestrova-album extract ALBUM [DIR [PHOTO...]]\n"
    "       kestrova-album salvage ALBUM [DIR]\n"
    "       kestrova-album cat ALBUM PHOTO\n"
    "       kestrova-album create ALBUM PHOTO...\n"
    "       kestrova-album show ALBUM PHOTO [--width N]\n"
    "       kestrova-album --help\n"
    "       kestrova-album --version\n";

// The leading newline makes the blank line between synopsis and details in helpText. Command texts
// start at column 11 and their continuation lines are indented to match; the exit statuses use
// five spaces in the same way. Backslashes are doubled for the compiler: \\xHH prints as \xHH, and
// four of them print as two. The statuses describe what the commands return, for example runShow's
// usageError for a missing width under 2 and its photoFailed for a damaged photo under 1.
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
    "           directory; give . for it before PHOTOs) under its stored name,\n"
    "           with its stored date and time, replacing a file of that name.\n"
    "           Given PHOTO names (letter case ignored, as in DOS names), only\n"
    "           those; a name the album lacks is reported. A photo that cannot\n"
    "           be written is reported and skipped; a file of its name is left\n"
    "           as it was.\n"
    "  salvage  search all of a damaged ALBUM for photo entries that stand at\n"
    "           their own offset, whatever its header and chain say, and\n"
    "           extract each sound one into DIR as extract does. Every photo\n"
    "           found is reported on standard error: recovered, or why not (cut\n"
    "           short, damaged, its name refused). A second photo of a name\n"
    "           goes under that name with ~1 (~2, ...) before its extension.\n"
    "  cat      write one photo to standard output, once its length and\n"
    "           checksum have been verified; a damaged photo writes nothing.\n"
    "  create   write a new album of the PHOTOs, in the order given. It is\n"
    "           built under a hidden name and replaces ALBUM only when it is\n"
    "           complete: a failed or interrupted create leaves an existing\n"
    "           ALBUM as it was.\n"
    "  show     draw the stored PHOTO (letter case ignored; the last of that\n"
    "           name, as for cat) on standard output once its length and\n"
    "           checksum are found sound: coloured block symbols (ASCII ones\n"
    "           outside a UTF-8 locale) for the terminal that TERM names, as\n"
    "           wide as that terminal or N columns (1 to 1000). Anywhere but on\n"
    "           a terminal --width must be given.\n"
    "\n"
    "Messages go to standard error; only list, cat, show, --help and --version\n"
    "write to standard output.\n"
    "\n"
    "Exit status:\n"
    "  0  success (also for an album that holds no photos); for salvage, every\n"
    "     photo found was recovered\n"
    "  1  a photo is damaged, or could not be extracted, recovered, written or\n"
    "     added (create then writes no album), or a chosen PHOTO is not in the\n"
    "     album, or the album's directory cannot be read (it is cut short or\n"
    "     counts more than 511 photos), or the listing or this help could not\n"
    "     be written, or the photo to show is not a GIF that can be drawn\n"
    "  2  usage error (show with no --width anywhere but on a terminal too)\n"
    "  3  the album cannot be opened or created, or DIR is not a directory\n"
    "  4  the file is not an album (for salvage: nothing in it looks like one)\n";

}  // namespace

// The view points at a literal, which lives as long as the program, so callers may keep it.
std::string_view usageLines() { return synopsis; }

// Both views are turned into strings first because + does not join two string views.
std::string helpText() { return std::string(synopsis) + std::string(details); }

// KESTROVA_VERSION must expand to a string literal: it is joined to its neighbours by standing
// next to them, with no operator.
std::string versionText() { return "kestrova-album (Kestrova) " KESTROVA_VERSION "\n"; }

}  // namespace kestrova::cli
