/*
 * Opens giflib and chafa with dlopen, fills one table of function pointers from them, and hands
 * that table to the picture code or a sentence saying what to install. loadPictureLibraries does
 * the work in stages: open both, look up every function, then keep both handles, so a failure at
 * an earlier stage unloads whatever was opened. debianLibraries holds the single result for the
 * process, and both pictureLibraries and picturesUnavailable read it, so whichever is called first
 * triggers the loading and the two always agree.
 */
#include "platform/picture/picture_libraries.h"

#include <dlfcn.h>
#include <vector>

#include "platform/picture/picture.h"

namespace kestrova::platform::picture {
namespace {

// One library, unloaded again unless kept for the rest of the process.
class LoadedLibrary {
public:
    // RTLD_NOW resolves the library's undefined functions here, so one that cannot be satisfied
    // gives a null handle now rather than a crash at a later call. RTLD_LOCAL keeps its names out
    // of the lookups of libraries loaded afterwards.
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
        void* found = ::dlsym(handle_, name);
        function = reinterpret_cast<Function>(found);
        return found != nullptr;
    }
    // Dropping the handle is what makes the destructor skip dlclose. The object then tests false
    // and must not be searched again, so this comes after the last find.
    void keep() { handle_ = nullptr; }

private:
    void* handle_;
};

// Uses the one name both as the string to look up and as the table's member, so the two cannot
// drift apart; it expects variables called library and table where it is used.
#define KESTROVA_FIND(function) library.find(#function, table.function)

bool findGiflib(const LoadedLibrary& library, PictureLibraries& table)
{
    return KESTROVA_FIND(DGifOpen) && KESTROVA_FIND(DGifCloseFile) && KESTROVA_FIND(DGifGetRecordType) &&
           KESTROVA_FIND(DGifGetImageDesc) && KESTROVA_FIND(DGifGetLine) && KESTROVA_FIND(DGifGetExtension) &&
           KESTROVA_FIND(DGifGetExtensionNext) && KESTROVA_FIND(DGifExtensionToGCB);
}

bool findChafa(const LoadedLibrary& library, PictureLibraries& table)
{
    return KESTROVA_FIND(chafa_set_n_threads) && KESTROVA_FIND(chafa_calc_canvas_geometry) &&
           KESTROVA_FIND(chafa_symbol_map_new) && KESTROVA_FIND(chafa_symbol_map_add_by_tags) &&
           KESTROVA_FIND(chafa_symbol_map_remove_by_tags) && KESTROVA_FIND(chafa_symbol_map_unref) &&
           KESTROVA_FIND(chafa_canvas_config_new) && KESTROVA_FIND(chafa_canvas_config_set_geometry) &&
           KESTROVA_FIND(chafa_canvas_config_set_canvas_mode) && KESTROVA_FIND(chafa_canvas_config_set_symbol_map) &&
           KESTROVA_FIND(chafa_canvas_config_set_preprocessing_enabled) &&
           KESTROVA_FIND(chafa_canvas_config_unref) && KESTROVA_FIND(chafa_canvas_new) &&
           KESTROVA_FIND(chafa_canvas_unref) && KESTROVA_FIND(chafa_canvas_draw_all_pixels) &&
           KESTROVA_FIND(chafa_canvas_get_char_at) && KESTROVA_FIND(chafa_canvas_get_raw_colors_at) &&
           KESTROVA_FIND(chafa_canvas_print) && KESTROVA_FIND(chafa_term_db_get_default) &&
           KESTROVA_FIND(chafa_term_db_detect) && KESTROVA_FIND(chafa_term_info_have_seq) &&
           KESTROVA_FIND(chafa_term_info_unref) && KESTROVA_FIND(g_string_free);
}

#undef KESTROVA_FIND

// "libchafa0" or "libchafa0 and libgif7".
std::string joined(const std::vector<const char*>& packages)
{
    std::string text;
    for (std::size_t at = 0; at < packages.size(); ++at)
        text += std::string(at == 0 ? "" : " and ") + packages[at];
    return text;
}

const LoadedLibraries& debianLibraries()
{
    // Initialised once, even with several threads calling. A failure is remembered too: a package
    // installed while the program runs is not noticed until the next start.
    static const LoadedLibraries loaded = loadPictureLibraries(debianGiflib, debianChafa);
    return loaded;
}

}  // namespace

LoadedLibraries loadPictureLibraries(SharedLibrary giflib, SharedLibrary chafa)
{
    LoadedLibrary giflibLoaded(giflib.fileName);
    LoadedLibrary chafaLoaded(chafa.fileName);
    // Packages in the order a user would type them: chafa's first.
    std::vector<const char*> absent;
    if (!chafaLoaded)
        absent.push_back(chafa.package);
    if (!giflibLoaded)
        absent.push_back(giflib.package);
    if (!absent.empty())
        return {std::nullopt, "Install " + joined(absent) + " for previews."};

    // A search stops at the first name it misses and leaves the later members null, so the table
    // leaves this function only when both searches succeed.
    PictureLibraries table{};
    std::vector<const char*> old;
    if (!findChafa(chafaLoaded, table))
        old.push_back(chafa.package);
    // Searched even when chafa's search failed, so that one message can name both packages.
    if (!findGiflib(giflibLoaded, table))
        old.push_back(giflib.package);
    if (!old.empty())
        return {std::nullopt, "Install a newer " + joined(old) + " for previews."};
    // chafa draws on the calling thread: its own threads take a preview from
    // 13.9 to 12.3 ms on 15 cores, but to 15.5 ms on two cores with one busy.
    table.chafa_set_n_threads(1);
    // The table's pointers lead into the libraries' code, which has to stay mapped once the table
    // is returned.
    giflibLoaded.keep();
    chafaLoaded.keep();
    return {table, {}};
}

const PictureLibraries* pictureLibraries()
{
    const LoadedLibraries& loaded = debianLibraries();
    // Points into the static result, so callers may hold on to it and never free it.
    return loaded.functions ? &*loaded.functions : nullptr;
}

}  // namespace kestrova::platform::picture

namespace kestrova::platform {

std::optional<std::string> picturesUnavailable()
{
    const picture::LoadedLibraries& loaded = picture::debianLibraries();
    if (loaded.functions)
        return std::nullopt;
    return loaded.problem;
}

}  // namespace kestrova::platform
