#include "album/album_draft.h"

#include "album/album_format.h"
#include "album/album_reader.h"
#include "album/album_writer.h"

namespace kestrova::album {

using platform::fileServices;

namespace {

std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of(pathSeparator);
    if (slash == std::string::npos)
        return "";
    return path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

std::optional<AlbumDraft> startAlbumDraft(const std::string& finalPath)
{
    // A read-only album (or a folder) of that name stays the user's, as it always did.
    if (fileServices().mayNotReplace(finalPath))
        return std::nullopt;
    AlbumDraft draft;
    draft.finalPath = finalPath;
    draft.album = fileServices().createTemporary(directoryOf(finalPath), draft.temporaryPath);
    if (draft.album < 0)
        return std::nullopt;
    if (!writeNewAlbumHeader(draft.album)) {
        discardAlbumDraft(draft);
        return std::nullopt;
    }
    return draft;
}

int finishAlbumDraft(AlbumDraft& draft)
{
    const int closed = closeAlbum(draft.album);
    draft.album = -1;
    if (closed == 0 && fileServices().rename(draft.temporaryPath, draft.finalPath) == 0)
        return 1;
    fileServices().remove(draft.temporaryPath);
    return -1;
}

void discardAlbumDraft(AlbumDraft& draft)
{
    if (draft.album >= 0)
        closeAlbum(draft.album);
    draft.album = -1;
    fileServices().remove(draft.temporaryPath);
}

}  // namespace kestrova::album
