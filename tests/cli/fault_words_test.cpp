// What kestrova-album says when a copy fails on the way: the step that
// failed, in the system's own words for why.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "album/album_reader.h"
#include "album/album_writer.h"
#include "cli/fault_text.h"
#include "support/album_bytes.h"
#include "support/forwarding_file_services.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using album::StoreFault;

// Over the real disk; fails the reads or the writes of the photo's bytes
// (those larger than an album's header or entry) with the reason it is told.
class FailingStep final : public ForwardingFileServices {
public:
    enum class Step { read, write };

    FailingStep(Step step, int error) : step_(step), error_(error) {}

    long readAt(FileHandle handle, std::int64_t offset, void* buffer, std::size_t count) override
    {
        // The header and entries, at most 128 bytes each, go through, so the album opens and its
        // directory is read; the first larger read fails. errno is set because the -1 alone
        // carries no reason.
        if (step_ == Step::read && count > 128) {
            errno = error_;
            return -1;
        }
        return ForwardingFileServices::readAt(handle, offset, buffer, count);
    }
    long writeAt(FileHandle handle, std::int64_t offset, const void* buffer, std::size_t count) override
    {
        // A write of more than 128 bytes fails before any of it is stored; smaller ones still
        // reach the disk.
        if (step_ == Step::write && count > 128) {
            errno = error_;
            return -1;
        }
        return ForwardingFileServices::writeAt(handle, offset, buffer, count);
    }

private:
    Step step_;
    int error_;
};

// Too large for one read: copied a chunk at a time.
const std::vector<CraftedPhoto>& largePhoto()
{
    // Built on the first call and shared by both runners after that.
    static const std::vector<CraftedPhoto> photo = {{"BIG.GIF", randomBytes(700000, 81)}};
    return photo;
}

std::string extractionWords(FailingStep& layer, const ScratchDir& folder)
{
    // The album is put on the disk before the layer is installed, so the fault can only strike
    // what comes after.
    writeFile(folder.file("R.ALB"), craftAlbum(largePhoto()));
    const platform::ScopedFileServices scoped(layer);
    const album::OpenedAlbum opened = album::openAlbum(folder.file("R.ALB"), album::AlbumAccess::readOnly);
    const album::DirectoryRead read = album::readAlbumDirectory(opened.album.get());
    const platform::FileHolder out(platform::fileServices().openFolder(folder.path()));
    const StoreFault fault = album::extractPhoto(opened.album.get(), read.directory->entry(0), out.get());
    // "out" is only the name the message gives the folder; the photo goes to the scratch folder
    // opened above.
    return cli::extractionFailure(fault, "out");
}

std::string appendWords(FailingStep& layer, const ScratchDir& folder)
{
    writeFile(folder.file("BIG.GIF"), largePhoto()[0].data);
    // An album without photos is enough: the append must read BIG.GIF and write it in, so either
    // step can be made to fail.
    writeFile(folder.file("A.ALB"), craftAlbum({}));
    const platform::ScopedFileServices scoped(layer);
    // Opened without readOnly, unlike the extraction's album, because the append has to write to
    // it.
    const album::OpenedAlbum opened = album::openAlbum(folder.file("A.ALB"));
    return cli::photoRefusal(album::appendPhoto(opened.album.get(), folder.file("BIG.GIF")));
}

// run picks the path, step and error pick the fault, and words is the whole sentence expected,
// compared exactly.
struct WordsCase {
    const char* what;
    FailingStep::Step step;
    int error;
    std::string (*run)(FailingStep&, const ScratchDir&);
    std::string words;
};

// The cases get numbers for names, so this text is what tells a reader which one failed.
void PrintTo(const WordsCase& c, std::ostream* out) { *out << c.what; }

class FaultWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(FaultWords, NameTheStepThatFailedAndTheSystemsReason)
{
    const WordsCase& c = GetParam();
    ScratchDir folder;
    FailingStep layer(c.step, c.error);
    EXPECT_EQ(c.run(layer, folder), c.words);
}

// In the first row the album opens, the first read of more than 128 bytes returns -1 with EIO, and
// the words end in the system's text for it. The same failed write is "to its file" in an
// extraction and "to the album" in an append. The texts for EIO and ENOSPC are the C library's own
// and can differ between libraries.
INSTANTIATE_TEST_SUITE_P(
    Copies, FaultWords,
    ::testing::Values(
        WordsCase{"an extraction whose album cannot be read", FailingStep::Step::read, EIO, extractionWords,
                  "it could not be written into 'out': a read failed: Input/output error"},
        WordsCase{"an extraction onto a full disk", FailingStep::Step::write, ENOSPC, extractionWords,
                  "it could not be written into 'out': a write to its file failed: No space left on device"},
        WordsCase{"an append whose photo cannot be read", FailingStep::Step::read, EIO, appendWords,
                  "it could not be copied whole: a read failed: Input/output error"},
        WordsCase{"an append onto a full disk", FailingStep::Step::write, ENOSPC, appendWords,
                  "it could not be copied whole: a write to the album failed: No space left on device"}));

// What cat says when its output took some of a photo, or none of it: that
// nothing was written only where nothing was.
TEST(OutputWords, SayHowMuchWentOut)
{
    // Shared by the two rows with 0 bytes written; the same checksumMismatch after 262144 bytes
    // gets other words, since "nothing was written" would then be untrue.
    const std::string damaged = "it is damaged: its entry, length or checksum does not match; nothing was written";
    const struct {
        StoreFault fault;
        std::int64_t written;
        std::string words;
    } cases[] = {
        {StoreFault::checksumMismatch, 0, damaged},
        {StoreFault::entryMismatch, 0, damaged},
        {StoreFault::checksumMismatch, 262144,
         "it changed in the album while it was written, and the 262144 bytes written do not match its checksum"},
        {StoreFault(StoreFault::readFailed, EIO), 262144,
         "it could not be read from the album: a read failed: Input/output error; only its first 262144 bytes were "
         "written"},
        {StoreFault(StoreFault::writeFailed, ENOSPC), 262144,
         "standard output did not take it whole: No space left on device"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::outputFailure(c.fault, c.written), c.words);
}

}  // namespace
}  // namespace kestrova::testing
