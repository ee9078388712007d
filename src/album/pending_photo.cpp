#include "album/pending_photo.h"

namespace kestrova::album {

using platform::FileHandle;
using platform::fileServices;
using platform::RenameOutcome;

namespace {

// A stored name may never replace the album being read, whether the name is
// the album itself or a link to it.
bool namesTheAlbum(FileHandle album, const std::string& path)
{
    platform::FileServices& files = fileServices();
    const std::optional<platform::FileIdentity> albumIdentity = files.identityOf(album);
    if (!albumIdentity)
        return true;
    return files.identityOfName(path, false) == albumIdentity || files.identityOfName(path, true) == albumIdentity;
}

FileHandle createPending(const std::string& directory, std::string& temporary)
{
    platform::FileServices& files = fileServices();
    const FileHandle unnamed = files.createUnnamed(directory);
    return unnamed >= 0 ? unnamed : files.createTemporary(directory, temporary);
}

}  // namespace

PendingPhoto::PendingPhoto(const std::string& directory)
    : directory_(directory), output_(createPending(directory, temporary_))
{
}

PendingPhoto::~PendingPhoto()
{
    output_.reset();
    if (!temporary_.empty())
        fileServices().remove(temporary_);
}

bool PendingPhoto::publish(FileHandle album, const std::string& target)
{
    platform::FileServices& files = fileServices();
    const RenameOutcome outcome =
        temporary_.empty() ? files.nameUnnamed(output_.get(), target) : files.renameIfFree(temporary_, target);
    switch (outcome) {
    case RenameOutcome::renamed:
        temporary_.clear();
        if (output_.reset() == 0)
            return true;
        files.remove(target);
        return false;
    case RenameOutcome::failed:
        return false;
    case RenameOutcome::nameTaken:
        break;
    }
    if (namesTheAlbum(album, target) || files.mayNotReplace(target))
        return false;
    return replace(target);
}

// Through a hidden name, so that the old file goes only when the new one
// takes its place in one step.
bool PendingPhoto::replace(const std::string& target)
{
    platform::FileServices& files = fileServices();
    if (temporary_.empty() && files.nameUnnamedTemporary(output_.get(), directory_, temporary_) != 0) {
        temporary_.clear();
        return false;
    }
    if (output_.reset() != 0 || files.rename(temporary_, target) != 0)
        return false;
    temporary_.clear();
    return true;
}

}  // namespace kestrova::album
