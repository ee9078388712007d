/*
 * Opens giflib and chafa at run time and gathers the functions used from them in one table of
 * pointers. The first call of pictureLibraries does the loading, and later calls give the same
 * table or the same null. It is all or nothing: a missing library or function leaves no table, and
 * whatever had been opened is closed again. On success both libraries stay loaded, as the table
 * points into them.
 */
#include "platform/picture/picture_libraries.h"

#include <dlfcn.h>
#include <optional>

#include "platform/picture/picture.h"

namespace kestrova::platform::picture {
namespace {

// Debian's giflib 5 (libgif7) and chafa (libchafa0), which brings GLib.
constexpr const char* giflibName = "libgif.so.7";
constexpr const char* chafaName = "libchafa.so.0";

// One library, unloaded again unless kept for the rest of the process.
class LoadedLibrary {
public:
    // RTLD_NOW resolves the library's undefined functions here, so an unusable library fails at
    // load and not in the middle of drawing. RTLD_LOCAL keeps its symbols from serving libraries
    // loaded later.
    explicit LoadedLibrary(const char* name) : handle_(::dlopen(name, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary()
    {
        if (handle_)
            ::dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    // Looked up in the library and in those it brings (GLib's for chafa).
    template <typename Function>
    bool find(const char* name, Function& function) const
    {
        // handle_ must not be null here, since dlsym could then search elsewhere than in this
        // library; load checks both libraries before its first lookup.
        void* found = ::dlsym(handle_, name);
        function = reinterpret_cast<Function>(found);
        return found != nullptr;
    }
    void keep() { handle_ = nullptr; }

private:
    void* handle_;
};

std::optional<PictureLibraries> load()
{
    LoadedLibrary giflib(giflibName);
    LoadedLibrary chafa(chafaName);
    if (!giflib || !chafa)
        return std::nullopt;
    PictureLibraries table{};
#define KESTROVA_FIND(library, function) library.find(#function, table.function)
    // The macro uses each function's name both as the symbol to look up and as the table's member,
    // so the two cannot differ. The chain stops at the first name not found.
    const bool found =
        KESTROVA_FIND(giflib, DGifOpen) && KESTROVA_FIND(giflib, DGifCloseFile) &&
        KESTROVA_FIND(giflib, DGifGetRecordType) && KESTROVA_FIND(giflib, DGifGetImageDesc) &&
        KESTROVA_FIND(giflib, DGifGetLine) && KESTROVA_FIND(giflib, DGifGetExtension) &&
        KESTROVA_FIND(giflib, DGifGetExtensionNext) && KESTROVA_FIND(giflib, DGifExtensionToGCB) &&
        KESTROVA_FIND(chafa, chafa_set_n_threads) && KESTROVA_FIND(chafa, chafa_calc_canvas_geometry) &&
        KESTROVA_FIND(chafa, chafa_symbol_map_new) && KESTROVA_FIND(chafa, chafa_symbol_map_add_by_tags) &&
        KESTROVA_FIND(chafa, chafa_symbol_map_remove_by_tags) && KESTROVA_FIND(chafa, chafa_symbol_map_unref) &&
        KESTROVA_FIND(chafa, chafa_canvas_config_new) && KESTROVA_FIND(chafa, chafa_canvas_config_set_geometry) &&
        KESTROVA_FIND(chafa, chafa_canvas_config_set_canvas_mode) &&
        KESTROVA_FIND(chafa, chafa_canvas_config_set_symbol_map) &&
        KESTROVA_FIND(chafa, chafa_canvas_config_set_preprocessing_enabled) &&
        KESTROVA_FIND(chafa, chafa_canvas_config_unref) &&
        KESTROVA_FIND(chafa, chafa_canvas_new) && KESTROVA_FIND(chafa, chafa_canvas_unref) &&
        KESTROVA_FIND(chafa, chafa_canvas_draw_all_pixels) && KESTROVA_FIND(chafa, chafa_canvas_get_char_at) &&
        KESTROVA_FIND(chafa, chafa_canvas_get_raw_colors_at) && KESTROVA_FIND(chafa, chafa_canvas_print) &&
        KESTROVA_FIND(chafa, chafa_term_db_get_default) && KESTROVA_FIND(chafa, chafa_term_db_detect) &&
        KESTROVA_FIND(chafa, chafa_term_info_have_seq) && KESTROVA_FIND(chafa, chafa_term_info_unref) &&
        KESTROVA_FIND(chafa, g_string_free);
#undef KESTROVA_FIND
    if (!found)
        return std::nullopt;
    // A C library loaded into a static program cannot start threads.
    table.chafa_set_n_threads(1);
    // From here the destructors close nothing. Without both calls the libraries would be unloaded
    // on return, and the pointers in the table would dangle.
    giflib.keep();
    chafa.keep();
    return table;
}

}  // namespace

const PictureLibraries* pictureLibraries()
{
    // The static is set once, even if several threads come here together. A failure is remembered
    // too: load is not tried again in this process.
    static const std::optional<PictureLibraries> loaded = load();
    return loaded ? &*loaded : nullptr;
}

}  // namespace kestrova::platform::picture

namespace kestrova::platform {

bool pictureLibrariesLoaded() { return picture::pictureLibraries() != nullptr; }

}  // namespace kestrova::platform
