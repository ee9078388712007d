// The photo preview as any full-screen view calls it: a GIF from an open
// file's position (as an album holds one) or a file of the current folder,
// shown as large as the terminal allows in what it can show; anything else
// gets the error box that names it. The files live in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "platform/pc_keys.h"
#include "platform/picture/picture.h"
#include "sample_photos.h"
#include "support/scratch_dir.h"
#include "support/memory_file_services.h"
#include "support/picture_colours.h"
#include "ui/photo_preview.h"
#include "ui_fixture.h"

namespace kestrova::testing {
namespace {

// 64x96: a tall photo, whose picture takes every row it is given.
const samples::SamplePhoto tall{"TALL.GIF", 64, 96, 3};

bool rowsShow(const platform::ScreenFrame& frame, const std::string& text)
{
    for (int row = 0; row < frame.rows; ++row) {
        if (platform::rowText(frame, row).find(text) != std::string::npos)
            return true;
    }
    return false;
}

// The picture cells of a frame, row by row, and how many columns they take.
std::vector<platform::ScreenCell> pictureCellsIn(const platform::ScreenFrame& frame, int& columns)
{
    std::vector<platform::ScreenCell> cells;
    std::copy_if(frame.cells.begin(), frame.cells.end(), std::back_inserter(cells),
                 [](const platform::ScreenCell& cell) { return cell.picture; });
    for (int row = 0; row < frame.rows; ++row) {
        const auto start = frame.cells.begin() + row * frame.columns;
        const auto count = std::count_if(start, start + frame.columns, [](const auto& cell) { return cell.picture; });
        columns = std::max(columns, static_cast<int>(count));
    }
    return cells;
}

class PhotoPreview : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_EQ(platform::picturesUnavailable(), std::nullopt) << "giflib and chafa must be installed";
    }

    MemoryFileServices files_;
    platform::ScopedFileServices scoped_{files_};
};

// In an album the photo stands after other bytes: it is read from the
// file's position, for its length, and called by the name it is given.
struct Room {
    const char* name;
    platform::TerminalSize size;
    platform::CellCapabilities capabilities;
    platform::CellArea picture;
};

class PhotoInAFile : public PhotoPreview, public ::testing::WithParamInterface<Room> {};

TEST_P(PhotoInAFile, TakesTheTerminalsRowsAndWhatItCanShow)
{
    const Room& room = GetParam();
    terminal.setSize(room.size);
    terminal.setCellCapabilities(room.capabilities);
    const Bytes gif = samples::sampleGif(tall);
    Bytes held = textBytes("what an album holds before the photo");
    held.insert(held.end(), gif.begin(), gif.end());
    held.resize(held.size() + 100, 0xAA);
    files_.makeFile("HELD.ALB", held);
    const platform::FileHolder file(platform::fileServices().openReadOnly("HELD.ALB"));
    ASSERT_EQ(platform::fileServices().seek(file.get(), 36, platform::SeekOrigin::start), 36);

    terminal.pressKey('q');
    ui::previewPhoto(file.get(), static_cast<std::int64_t>(gif.size()), "TALL.GIF");

    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    EXPECT_EQ(shown.rows, room.size.rows);
    EXPECT_TRUE(rowsShow(shown, " TALL.GIF "));
    EXPECT_TRUE(rowsShow(shown, " 64x96 pixels, " + std::to_string(gif.size()) + " bytes "));
    int columns = 0;
    const std::vector<platform::ScreenCell> cells = pictureCellsIn(shown, columns);
    EXPECT_EQ((platform::CellArea{columns, static_cast<int>(cells.size()) / std::max(columns, 1)}), room.picture);
    if (room.capabilities.colours == 256) {
        EXPECT_LT(meanCellDistance(cells, columns, tall), 3);
    }
    const bool beyondCapabilities = std::any_of(cells.begin(), cells.end(), [&](const platform::ScreenCell& cell) {
        return cell.foreground >= room.capabilities.colours || cell.background >= room.capabilities.colours ||
               (!room.capabilities.unicode && cell.symbol != 0);
    });
    EXPECT_FALSE(beyondCapabilities);
    EXPECT_TRUE(terminal.tones().empty());
}

INSTANTIATE_TEST_SUITE_P(Terminals, PhotoInAFile,
                         ::testing::Values(Room{"Of25Rows", {25, 80}, {256, true}, {30, 23}},
                                           Room{"Of24RowsInEightColoursAndAscii", {24, 80}, {8, false}, {29, 22}},
                                           Room{"Larger", {40, 100}, {16, true}, {50, 38}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that is no GIF, and a name that is a folder: the box names them.
TEST_F(PhotoPreview, WhatIsNoPictureGetsTheErrorBox)
{
    files_.makeFile("NOTAGIF.GIF", textBytes("GIF89a, or so it says\n"));
    files_.makeFolder("FOLDER.GIF");
    for (const char* name : {"NOTAGIF.GIF", "FOLDER.GIF", "GONE.GIF"}) {
        const std::size_t read = terminal.inputsRead();
        terminal.pressKey(keys::enter);
        ui::previewPhotoFile(name);
        EXPECT_TRUE(rowsShow(terminal.frameAtInput(read), "Unable to show photo '" + std::string(name) + "'!"));
    }
    EXPECT_EQ(terminal.tones().size(), 3u);
}

}  // namespace
}  // namespace kestrova::testing
