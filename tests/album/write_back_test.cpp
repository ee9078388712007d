// A file that replaces another is flushed before it takes the name; its
// bytes start for the disk while it is still being copied, a whole window at
// a time and only once written, so the flush finds little left. A file under
// a new name is left to the system.
#include <gtest/gtest.h>

#include <filesystem>

#include "album/album_draft.h"
#include "album/album_reader.h"
#include "album/album_writer.h"
#include "album/photo_copy.h"
#include "album_expectations.h"
#include "support/album_bytes.h"
#include "support/forwarding_file_services.h"
#include "support/scratch_dir.h"
#include "support/store_calls.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;
namespace fs = std::filesystem;

// Over the real layer: keeps each write-back asked for and each flush of a
// file, in order.
class WriteBackLog final : public ForwardingFileServices {
public:
    struct Event {
        bool flush = false;
        FileHandle handle = -1;
        std::int64_t offset = 0;
        std::int64_t length = 0;
        bool written = false;  // the file already reached the range's end
    };
    std::vector<Event> events;

    void startWriteBack(FileHandle handle, std::int64_t offset, std::int64_t length) override
    {
        const std::optional<platform::FileStatus> status = below().statusOf(handle);
        events.push_back({false, handle, offset, length, status && status->size >= offset + length});
        below().startWriteBack(handle, offset, length);
    }
    int flushData(FileHandle handle) override
    {
        events.push_back({true, handle});
        return below().flushData(handle);
    }
};

// For each flush in turn, how many windows of its file were started before
// it. Every write-back must name the whole windows that follow the ones
// before it, in the file the flush is of, after they were written; none may
// be left without a flush after it.
std::vector<std::int64_t> windowsBeforeEachFlush(const std::vector<WriteBackLog::Event>& events)
{
    std::vector<std::int64_t> windows;
    platform::FileHandle file = -1;
    std::int64_t started = 0;
    for (const WriteBackLog::Event& event : events) {
        if (event.flush) {
            EXPECT_TRUE(started == 0 || event.handle == file) << "a flush of another file than was started";
            windows.push_back(started / writeBackWindow);
            started = 0;
            continue;
        }
        EXPECT_TRUE(started == 0 || event.handle == file) << "write-backs of two files before one flush";
        file = event.handle;
        EXPECT_EQ(event.offset, started) << "windows are started in order, each once";
        EXPECT_GT(event.length, 0);
        EXPECT_EQ(event.length % writeBackWindow, 0) << "only whole windows are started";
        EXPECT_TRUE(event.written) << "a window started before its bytes were written";
        started = event.offset + event.length;
    }
    EXPECT_EQ(started, 0) << "a write-back with no flush after it";
    return windows;
}

struct WriteBackCase {
    const char* label;
    bool replacing;  // something already has each name
};

void PrintTo(const WriteBackCase& c, std::ostream* out) { *out << c.label; }

const WriteBackCase writeBackCases[] = {
    {"replacing", true},
    {"under new names", false},
};

// Photos of one window and a bit, one that fits the buffer, and two windows
// and a bit.
const std::vector<CraftedPhoto> photos{{"ONE.GIF", randomBytes(writeBackWindow + 1000, 61)},
                                       {"TWO.GIF", randomBytes(20000, 62)},
                                       {"THREE.GIF", randomBytes(2 * writeBackWindow + 7, 63)}};

class WriteBack : public ::testing::TestWithParam<WriteBackCase> {
protected:
    ScratchDir folder;
    WorkingDirectory here{folder.path()};
    WriteBackLog log;
};

TEST_P(WriteBack, ABuildOverAnAlbumStartsItsWindowsBeforeItsFlush)
{
    const WriteBackCase& c = GetParam();
    for (const CraftedPhoto& photo : photos)
        writeFile(photo.name, photo.data);
    if (c.replacing)
        writeFile("A.ALB", craftAlbum({{"OLD.GIF", randomBytes(300, 64)}}));
    {
        platform::ScopedFileServices inPlace(log);
        DraftStart start = startAlbumDraft("A.ALB");
        ASSERT_TRUE(start.draft);
        for (const CraftedPhoto& photo : photos)
            ASSERT_EQ(appendPhoto(*start.draft, photo.name), StoreFault::none);
        ASSERT_EQ(finishAlbumDraft(*start.draft), StoreFault::none);
    }
    std::vector<CraftedPhoto> stored;
    for (const CraftedPhoto& photo : photos)
        stored.push_back(photoOnDisk(photo.name, photo.name));
    const Bytes album = readFile("A.ALB");
    EXPECT_EQ(album, craftedLike(album, stored));
    const std::vector<std::int64_t> expected{static_cast<std::int64_t>(album.size()) / writeBackWindow};
    EXPECT_EQ(windowsBeforeEachFlush(log.events), c.replacing ? expected : std::vector<std::int64_t>{});
}

TEST_P(WriteBack, AnExtractionOverOlderFilesStartsEachPhotosWindowsBeforeItsFlush)
{
    const WriteBackCase& c = GetParam();
    writeFile("A.ALB", craftAlbum(photos));
    fs::create_directory("out");
    if (c.replacing) {
        for (const CraftedPhoto& photo : photos)
            writeFile("out/" + photo.name, textBytes("an older " + photo.name));
    }
    const platform::FileHandle album = openAlbum("A.ALB").album.release();
    ASSERT_GE(album, 0);
    std::uint16_t count = 0;
    const std::optional<AlbumDirectory> directory = readDirectory(album, count);
    ASSERT_TRUE(directory);
    {
        platform::ScopedFileServices inPlace(log);
        for (std::size_t i = 0; i < directory->count(); ++i)
            EXPECT_EQ(extractInto(album, directory->entry(i), "out"), 1);
    }
    closeAlbum(album);
    for (const CraftedPhoto& photo : photos)
        EXPECT_EQ(readFile("out/" + photo.name), photo.data) << photo.name;
    // The photo that fits the buffer is written in one call and left whole to its flush.
    const std::vector<std::int64_t> expected{1, 0, 2};
    EXPECT_EQ(windowsBeforeEachFlush(log.events), c.replacing ? expected : std::vector<std::int64_t>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteBack, ::testing::ValuesIn(writeBackCases));

}  // namespace
}  // namespace kestrova::testing
