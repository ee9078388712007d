/*
 * Works out why a photo was refused by repeating the likely checks from outside, and returns the
 * first reason that applies. The order matters: each test takes for granted that the earlier ones
 * passed. The file is looked at anew, so the answer describes its state now.
 */
#include "cli/photo_diagnosis.h"

#include <filesystem>
#include <fstream>

#include "album/album_format.h"
#include "album/album_writer.h"

namespace kestrova::cli {

namespace fs = std::filesystem;

std::string whyPhotoWasRefused(const std::string& photoPath, std::int64_t albumLength, std::size_t photosInAlbum)
{
    std::error_code error;
    const fs::file_status status = fs::status(photoPath, error);
    // Tested before error, since a missing file can set the error code as well and would get the
    // vaguer text.
    if (status.type() == fs::file_type::not_found)
        return "no such file";
    if (error)
        return "it cannot be reached: " + error.message();
    if (fs::is_directory(status))
        return "it is a directory";
    if (!fs::is_regular_file(status))
        return "it is not a regular file";
    if (!std::ifstream(photoPath, std::ios::binary))
        return "it cannot be opened for reading";

    // Only the last part of the path counts towards the length: "pics/DOG.GIF" has 7 characters.
    const std::string name = fs::path(photoPath).filename().string();
    if (name.size() > album::longestFileName)
        return "its name is longer than 13 characters, the most an album stores";
    if (!album::isPlainFileName(name))
        return "its name holds a character that an album cannot give back (a control character, ':' or '\\')";
    if (photosInAlbum >= album::maxReadableEntries)
        return "an album holds at most 511 photos";
    const std::uintmax_t size = fs::file_size(photoPath, error);
    // Reaching the limit exactly is already too much. If the size cannot be read, the test is
    // skipped and the last answer is given.
    if (!error && albumLength + static_cast<std::int64_t>(album::recordSize) + static_cast<std::int64_t>(size) >=
                      album::albumLengthLimit)
        return "the album would reach 2 GiB, more than its offsets can hold";
    return "it could not be copied whole (a read fell short, or the disk is full)";
}

}  // namespace kestrova::cli
