#pragma once
// Where an extracted photo is written until it is whole and verified: a file
// with no name yet where the file system can make one (nothing of it is left
// if the program dies on the way), else a hidden temporary that the
// interrupt handlers remove. Only publish() gives it the photo's own name,
// so a failure never harms a file that already had that name.
#include <string>

#include "platform/file_services.h"

namespace kestrova::album {

class PendingPhoto {
public:
    explicit PendingPhoto(const std::string& directory);
    // Whatever was not published is closed and removed.
    ~PendingPhoto();
    PendingPhoto(const PendingPhoto&) = delete;
    PendingPhoto& operator=(const PendingPhoto&) = delete;

    bool isOpen() const { return output_.isOpen(); }
    platform::FileHandle handle() const { return output_.get(); }

    // Closes the photo and gives it the name target. Whatever already has
    // that name is looked at only then (the usual case is a free name): a
    // read-only file or a folder is the user's to keep, as it always was,
    // and so is the album being read. False leaves nothing of the photo.
    bool publish(platform::FileHandle album, const std::string& target);

private:
    bool replace(const std::string& target);

    std::string directory_;
    std::string temporary_;  // the hidden name, once it has one
    platform::FileHolder output_;
};

}  // namespace kestrova::album
