// F3 in the builder: the photo under the focused column's cursor over the
// dialog, in its own colours, until any key; the dialog then exactly as it
// was. A photo that cannot be shown gets the error box, and F3 away from
// the photos beeps. The photos live on an in-memory file system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder_dialog_run.h"
#include "platform/file_services.h"
#include "platform/picture/picture.h"
#include "sample_photos.h"
#include "support/memory_file_services.h"
#include "support/picture_colours.h"

namespace kestrova::testing {
namespace {

using samples::SamplePhoto;

const int f3 = keys::functionKey(3);
constexpr int errorToneHz = 1000;

// AURORA BRIDGE CANYON DUNES in the first row, GLACIER (128x96) under AURORA.
std::vector<SamplePhoto> fivePhotos()
{
    std::vector<SamplePhoto> photos;
    for (const char* name : {"AURORA.GIF", "BRIDGE.GIF", "CANYON.GIF", "DUNES.GIF", "GLACIER.GIF"}) {
        for (const SamplePhoto& photo : samples::demoPhotos()) {
            if (std::string(photo.name) == name)
                photos.push_back(photo);
        }
    }
    return photos;
}

const SamplePhoto glacier = fivePhotos()[4];

class PhotoPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(platform::picturesUnavailable(), std::nullopt) << "giflib and chafa must be installed";
        for (const SamplePhoto& photo : photos_) {
            files_.makeFile(photo.name, samples::sampleGif(photo));
            names_.push_back(photo.name);
        }
    }

    BuilderDialogRun dialog() { return BuilderDialogRun(names_); }

    std::vector<SamplePhoto> photos_ = fivePhotos();
    std::vector<std::string> names_;
    MemoryFileServices files_;
    platform::ScopedFileServices scoped_{files_};
};

// The cells of the picture as a preview frame shows it, centred on the screen.
std::vector<platform::ScreenCell> pictureShown(const platform::ScreenFrame& frame, platform::CellArea area)
{
    std::vector<platform::ScreenCell> cells;
    const int top = (25 - area.rows) / 2;
    const int left = (80 - area.columns) / 2;
    for (int row = top; row < top + area.rows; ++row) {
        for (int column = left; column < left + area.columns; ++column)
            cells.push_back(frame.cells[static_cast<std::size_t>(row * 80 + column)]);
    }
    return cells;
}

// Typed a name and marked the first photo; then, on GLACIER, F3; q closes
// the preview, and Esc finds the dialog with its changes: it asks first.
TEST_F(PhotoPreview, ShowsThePhotoUnderTheCursorAndClosingLeavesTheDialogAsItWas)
{
    BuilderDialogRun run = dialog();
    run.keys({'A', 'B', keys::tab, keys::space, keys::down, f3, 'q', keys::esc, 'Y'});
    EXPECT_EQ(run.run(), keys::esc);
    constexpr std::size_t atF3 = 5, inPreview = 6, afterPreview = 7, inQuestion = 8;

    const platform::ScreenFrame& preview = run.terminal().frameAtInput(inPreview);
    EXPECT_TRUE(frameShows(preview, " GLACIER.GIF "));
    EXPECT_TRUE(frameShows(preview, " 128x96 pixels, " + std::to_string(samples::sampleGif(glacier).size()) + " bytes "));
    EXPECT_FALSE(frameShows(preview, "Photo Album Builder")) << "the picture covers the whole page's height";
    const platform::CellArea area = platform::fitPicture({glacier.width, glacier.height, {}}, {78, 23});
    EXPECT_EQ(area, (platform::CellArea{61, 23}));
    const std::vector<platform::ScreenCell> cells = pictureShown(preview, area);
    EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), [](const platform::ScreenCell& cell) { return cell.picture; }));
    EXPECT_LT(meanCellDistance(cells, area.columns, glacier), 3);

    const platform::ScreenFrame& before = run.terminal().frameAtInput(atF3);
    const platform::ScreenFrame& after = run.terminal().frameAtInput(afterPreview);
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.cursor.row, before.cursor.row);
    EXPECT_EQ(after.cursor.column, before.cursor.column);
    EXPECT_EQ(after.cursor.visible, before.cursor.visible);
    EXPECT_EQ(run.viewAtInput(afterPreview).focus(), "c1:1");
    EXPECT_TRUE(frameShows(run.terminal().frameAtInput(inQuestion), "Abandon changes made?"))
        << "the changed flag went with the preview";
    EXPECT_EQ(run.marks(), (std::vector<std::int16_t>{1, 0, 0, 0, 0}));
    EXPECT_EQ(std::string(run.builderDialog().albumName()), "AB");
    EXPECT_EQ(run.beeps(), 0u);
}

struct Unshowable {
    const char* name;
    void (*make)(MemoryFileServices& files, const std::string& name);
};

class UnshowablePhoto : public PhotoPreview, public ::testing::WithParamInterface<Unshowable> {};

// The box names the photo; Enter closes it and the dialog goes on as it was.
TEST_P(UnshowablePhoto, GetsTheErrorBoxAndTheDialogGoesOn)
{
    files_.remove("BRIDGE.GIF");
    GetParam().make(files_, "BRIDGE.GIF");
    BuilderDialogRun run = dialog();
    run.keys({keys::tab, keys::tab, f3, keys::enter, keys::esc});
    EXPECT_EQ(run.run(), keys::esc);
    EXPECT_TRUE(frameShows(run.terminal().frameAtInput(3), "Unable to show photo 'BRIDGE.GIF'!"));
    EXPECT_EQ(run.terminal().frameAtInput(4).cells, run.terminal().frameAtInput(2).cells);
    EXPECT_EQ(run.viewAtInput(4).focus(), "c2:0");
    ASSERT_EQ(run.terminal().tones().size(), 1u);
    EXPECT_EQ(run.terminal().tones()[0].frequencyHz, errorToneHz);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnshowablePhoto,
    ::testing::Values(
        Unshowable{"ADamagedGif",
                   [](MemoryFileServices& files, const std::string& name) {
                       Bytes cut = samples::sampleGif(samples::demoPhotos()[8]);
                       cut.resize(cut.size() / 2);
                       files.makeFile(name, cut);
                   }},
        Unshowable{"NotAGifAtAll",
                   [](MemoryFileServices& files, const std::string& name) {
                       files.makeFile(name, textBytes("GIF89a, or so it says\n"));
                   }},
        Unshowable{"AFolder", [](MemoryFileServices& files, const std::string& name) { files.makeFolder(name); }},
        Unshowable{"GoneSinceTheListWasMade", [](MemoryFileServices&, const std::string&) {}}),
    [](const auto& info) { return std::string(info.param.name); });

// In the name field and on the buttons no photo stands under a cursor (and
// a photo column is never empty: one without photos takes no focus).
TEST_F(PhotoPreview, F3AwayFromThePhotosBeepsAndShowsNothing)
{
    for (const std::vector<int>& place : {std::vector<int>{}, {keys::shiftTab, keys::shiftTab}, {keys::shiftTab}}) {
        BuilderDialogRun run = dialog();
        run.keys(place).keys({f3, keys::esc});
        EXPECT_EQ(run.run(), keys::esc);
        EXPECT_EQ(run.beeps(), 1u);
        EXPECT_EQ(run.terminal().frameAtInput(place.size() + 1).cells, run.terminal().frameAtInput(place.size()).cells);
    }
}

}  // namespace
}  // namespace kestrova::testing
