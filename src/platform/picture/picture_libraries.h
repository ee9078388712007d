#pragma once
// giflib and chafa (with GLib), loaded at run time the first time a picture is
// asked for. Linked in, they would cost every start, the many that never show
// a picture included (their relocations and GLib's constructors;
// docs/benchmarks.md gives the figures), and the programs could not start without them. The
// libraries stay loaded for the rest of the process. Picture code only.
#include <chafa.h>
#include <gif_lib.h>
#include <optional>
#include <string>

namespace kestrova::platform::picture {

// The functions the picture code calls, each by its own name.
struct PictureLibraries {
    decltype(&::DGifOpen) DGifOpen;
    decltype(&::DGifCloseFile) DGifCloseFile;
    decltype(&::DGifGetRecordType) DGifGetRecordType;
    decltype(&::DGifGetImageDesc) DGifGetImageDesc;
    decltype(&::DGifGetLine) DGifGetLine;
    decltype(&::DGifGetExtension) DGifGetExtension;
    decltype(&::DGifGetExtensionNext) DGifGetExtensionNext;
    decltype(&::DGifExtensionToGCB) DGifExtensionToGCB;

    decltype(&::chafa_set_n_threads) chafa_set_n_threads;
    decltype(&::chafa_calc_canvas_geometry) chafa_calc_canvas_geometry;
    decltype(&::chafa_symbol_map_new) chafa_symbol_map_new;
    decltype(&::chafa_symbol_map_add_by_tags) chafa_symbol_map_add_by_tags;
    decltype(&::chafa_symbol_map_remove_by_tags) chafa_symbol_map_remove_by_tags;
    decltype(&::chafa_symbol_map_unref) chafa_symbol_map_unref;
    decltype(&::chafa_canvas_config_new) chafa_canvas_config_new;
    decltype(&::chafa_canvas_config_set_geometry) chafa_canvas_config_set_geometry;
    decltype(&::chafa_canvas_config_set_canvas_mode) chafa_canvas_config_set_canvas_mode;
    decltype(&::chafa_canvas_config_set_symbol_map) chafa_canvas_config_set_symbol_map;
    decltype(&::chafa_canvas_config_set_preprocessing_enabled) chafa_canvas_config_set_preprocessing_enabled;
    decltype(&::chafa_canvas_config_unref) chafa_canvas_config_unref;
    decltype(&::chafa_canvas_new) chafa_canvas_new;
    decltype(&::chafa_canvas_unref) chafa_canvas_unref;
    decltype(&::chafa_canvas_draw_all_pixels) chafa_canvas_draw_all_pixels;
    decltype(&::chafa_canvas_get_char_at) chafa_canvas_get_char_at;
    decltype(&::chafa_canvas_get_raw_colors_at) chafa_canvas_get_raw_colors_at;
    decltype(&::chafa_canvas_print) chafa_canvas_print;
    decltype(&::chafa_term_db_get_default) chafa_term_db_get_default;
    decltype(&::chafa_term_db_detect) chafa_term_db_detect;
    decltype(&::chafa_term_info_have_seq) chafa_term_info_have_seq;
    decltype(&::chafa_term_info_unref) chafa_term_info_unref;
    decltype(&::g_string_free) g_string_free;
};

// A shared library by its file name, and the Debian package that installs it.
struct SharedLibrary {
    const char* fileName;
    const char* package;
};

inline constexpr SharedLibrary debianGiflib{"libgif.so.7", "libgif7"};
inline constexpr SharedLibrary debianChafa{"libchafa.so.0", "libchafa0"};

// Both libraries' functions, or, when a library cannot be loaded or lacks one
// of them, a sentence that names the package to install.
struct LoadedLibraries {
    std::optional<PictureLibraries> functions;
    std::string problem;
};

LoadedLibraries loadPictureLibraries(SharedLibrary giflib, SharedLibrary chafa);

// debianGiflib and debianChafa, loaded on the first call; null when they cannot be.
const PictureLibraries* pictureLibraries();

}  // namespace kestrova::platform::picture
