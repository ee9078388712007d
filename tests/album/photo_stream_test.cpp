// A photo written to a stream, as `cat` does to its standard output: by
// writing alone, whatever the stream was opened for, and with a count of
// what went out when it fails on the way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "album/album_reader.h"
#include "support/album_bytes.h"
#include "support/forwarding_file_services.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;

// More than one chunk of the largest copy buffer, so that the copy loop runs.
const Bytes largePhoto = randomBytes(600000, 81);

struct Opened {
    AlbumEntry entry;
    platform::FileHolder album;
};

Opened openLarge(const ScratchDir& folder)
{
    writeFile(folder.file("R.ALB"), craftAlbum({{"BIG.GIF", largePhoto}}));
    OpenedAlbum opened = openAlbum(folder.file("R.ALB"), AlbumAccess::readOnly);
    EXPECT_TRUE(opened.album.isOpen());
    const DirectoryRead read = readAlbumDirectory(opened.album.get());
    EXPECT_TRUE(read.directory);
    return Opened{read.directory->entry(0), std::move(opened.album)};
}

struct StreamCase {
    std::string label;
    int flags;
    Bytes already;  // in the file before the photo
};

const StreamCase streamCases[] = {
    {"WriteOnlyAsAShellRedirectionOpensIt", O_WRONLY | O_TRUNC, {}},
    {"AppendingAsADoubleRedirectionOpensIt", O_WRONLY | O_APPEND, textBytes("earlier output\n")},
    {"ReadAndWriteFromItsPosition", O_RDWR, textBytes("kept")},
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.label; }

class PhotoToAStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(PhotoToAStream, TakesThePhotoWholeAfterWhatItHeld)
{
    const StreamCase& c = GetParam();
    ScratchDir folder;
    const Opened opened = openLarge(folder);
    const std::string outPath = folder.file("out");
    writeFile(outPath, c.already);
    const platform::FileHolder out(::open(outPath.c_str(), c.flags));
    ASSERT_TRUE(out.isOpen());
    if ((c.flags & O_APPEND) == 0) {
        ASSERT_EQ(::lseek(out.get(), 0, SEEK_END), static_cast<off_t>(c.already.size()));
    }

    const StreamedPhoto written = writePhoto(opened.album.get(), opened.entry, out.get());
    EXPECT_EQ(written.fault, StoreFault::none);
    EXPECT_EQ(written.written, static_cast<std::int64_t>(largePhoto.size()));
    Bytes expected = c.already;
    expected.insert(expected.end(), largePhoto.begin(), largePhoto.end());
    EXPECT_EQ(readFile(outPath), expected);
}

INSTANTIATE_TEST_SUITE_P(Streams, PhotoToAStream, ::testing::ValuesIn(streamCases),
                         [](const auto& info) { return info.param.label; });

// Over the real disk; the album's bytes change once the photo has been read
// through a first time, as another program writing to it would make them.
class AlbumChangingBehind final : public ForwardingFileServices {
public:
    explicit AlbumChangingBehind(std::int64_t photoEnd) : photoEnd_(photoEnd) {}
    long readAt(FileHandle handle, std::int64_t offset, void* buffer, std::size_t count) override
    {
        const long got = ForwardingFileServices::readAt(handle, offset, buffer, count);
        if (got > 0 && changed_)
            static_cast<unsigned char*>(buffer)[got - 1] ^= 0x01;
        if (got > 0 && offset + got == photoEnd_)
            changed_ = true;
        return got;
    }

private:
    std::int64_t photoEnd_;
    bool changed_ = false;
};

TEST(PhotoToAStreamThatChanges, ReportsWhatWentOutWithTheMismatch)
{
    ScratchDir folder;
    const Opened opened = openLarge(folder);
    const platform::FileHolder out(::open(folder.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    ASSERT_TRUE(out.isOpen());
    AlbumChangingBehind changing(opened.entry.entryOffset + 128 + opened.entry.dataSize);
    StreamedPhoto written;
    {
        const platform::ScopedFileServices scoped(changing);
        written = writePhoto(opened.album.get(), opened.entry, out.get());
    }
    EXPECT_EQ(written.fault, StoreFault::checksumMismatch);
    EXPECT_EQ(written.written, static_cast<std::int64_t>(largePhoto.size()));
    EXPECT_EQ(fileSize(folder.file("out")), written.written);
}

}  // namespace
}  // namespace kestrova::testing
