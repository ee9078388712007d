#pragma once
// Where an extracted photo is written until it is whole and verified: a file
// with no name yet where the file system can make one (nothing of it is left
// if the program dies on the way), else a hidden temporary that the
// interrupt handlers remove. Only publish() gives it the photo's own name,
// so a failure never harms a file that already had that name. Every step is
// taken within one folder handle.
#include <optional>
#include <string>

#include "album/photo_copy.h"
#include "album/store_fault.h"
#include "platform/file_services.h"

namespace kestrova::album {

class PendingPhoto {
public:
    // Nothing is made until open(): a photo found damaged first leaves no trace.
    explicit PendingPhoto(platform::FolderHandle folder);
    // Whatever was not published is closed and removed.
    ~PendingPhoto();
    PendingPhoto(const PendingPhoto&) = delete;
    PendingPhoto& operator=(const PendingPhoto&) = delete;

    // Makes the file the photo is written into: none, or cannotOpen with
    // the system's reason.
    StoreFault open();
    bool isOpen() const { return output_.isOpen(); }
    platform::FileHandle handle() const { return output_.get(); }

    // Whether publishing under name looks set to replace a file, which is
    // flushed first: the copy's hint to start the write-back early.
    LaterFlush laterFlush(const std::string& name) const;

    // Closes the photo and gives it the name. Whatever already has that name
    // is looked at only then (the usual case is a free name): only a regular
    // file that is not read-only and not the album being read is replaced,
    // only where the photo can take its owner, group and permissions
    // (attributesNotKept else), and the folder is flushed after. A fault
    // leaves nothing of the photo.
    StoreFault publish(platform::FileHandle album, const std::string& name);

private:
    // The name, only if nothing has it yet. Nothing when something has it
    // (and nothing was changed); else as publish.
    std::optional<StoreFault> publishIfFree(const std::string& name);
    StoreFault replace(const std::string& name, const platform::FileStatus& replaced);

    platform::FolderHandle folder_;
    std::string temporary_;  // the hidden name, once it has one
    platform::FileHolder output_;
};

}  // namespace kestrova::album
