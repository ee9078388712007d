/*
 * Runs dialogs against a scripted terminal and checks the cells, colours, cursor and tones that
 * result. Keys are queued before runDialog is called, since it takes its input from them, and the
 * list of exit keys ends with 0. The drawing tests look at the frame shown when the first key is
 * awaited, so the Esc that ends the dialog has not yet acted on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "form_builders.h"
#include "kit/dialog_runner.h"
#include "kit/keyboard.h"
#include "kit_fixture.h"

namespace kestrova::testing {
namespace {

using platform::attributeAt;
using platform::cellText;

TEST_F(KitTest, ButtonFaceHotLetterAndShadow)
{
    const kit::ButtonDef build{"Build", 2, 0x70, 0x74, keys::altB};
    FormElement elements[] = {buttonAt(0, 2, 4, &build), endOfElements()};
    terminal.pressKey(keys::esc);
    const int exitKeys[] = {keys::esc, 0};
    // With -1, -1 the dialog is centred on the 80 by 25 screen: (80 - 16) / 2 = 32 and (25 - 7) /
    // 2 = 9.
    kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", nullptr);
    // Reaches column 4 + 5 + 3 = 12 and row 3: 16 columns, 7 rows.
    const int top = 9;
    const int left = 32;
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    // The face fills columns 5 to 11, a blank on either side of the word; the lower half block at
    // 12 is the shadow's right edge.
    EXPECT_EQ(cellText(shown, top + 2, left + 4, 9), "  Build \xDC");
    EXPECT_EQ(attributeAt(shown, top + 2, left + 4), 0x17);  // the element's column itself
    EXPECT_EQ(attributeAt(shown, top + 2, left + 5), 0x70);
    EXPECT_EQ(attributeAt(shown, top + 2, left + 6), 0x74);  // B
    EXPECT_EQ(attributeAt(shown, top + 2, left + 7), 0x70);
    EXPECT_EQ(attributeAt(shown, top + 2, left + 11), 0x70);
    EXPECT_EQ(attributeAt(shown, top + 2, left + 12), 0x10);  // black on the dialog's blue
    // The shadow below is seven upper half blocks, as wide as the face but one column further
    // right, so column 5 stays blank.
    EXPECT_EQ(cellText(shown, top + 3, left + 5, 8), " \xDF\xDF\xDF\xDF\xDF\xDF\xDF");
    EXPECT_EQ(attributeAt(shown, top + 3, left + 6), 0x10);
    // The cursor stands on the hot letter.
    EXPECT_EQ(shown.cursor.row, top + 2);
    EXPECT_EQ(shown.cursor.column, left + 6);
    EXPECT_TRUE(shown.cursor.visible);
}

TEST_F(KitTest, ButtonKeysEnterGivesTheHotkeySpaceBeeps)
{
    const kit::ButtonDef build{"Build", 2, 0x70, 0x74, keys::altB};
    const kit::ButtonDef cancel{"Cancel", 2, 0x70, 0x74, keys::altC};
    FormElement elements[] = {buttonAt(0, 2, 4, &build), buttonAt(1, 4, 4, &cancel), endOfElements()};
    // Space beeps and leaves the dialog open, Down moves to Cancel, and Enter there acts as Alt-C.
    terminal.pressKeys({keys::space, keys::down, keys::enter});
    const int exitKeys[] = {keys::esc, keys::altB, keys::altC, 0};
    // Alt-C is at index 2 of exitKeys, counted from 0; a 1 would mean that Down had not left
    // Build.
    EXPECT_EQ(kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", nullptr), 2);
    EXPECT_EQ(terminal.tones().size(), 1u);
}

struct NumberCase {
    std::int32_t value;
    const char* shown;
};

// Found by GoogleTest through the argument's namespace, so it must stay beside NumberCase.
void PrintTo(const NumberCase& given, std::ostream* out) { *out << given.value; }

class NumberDisplay : public KitTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberDisplay, RightAlignedInItsField)
{
    std::int32_t value = GetParam().value;
    FormElement elements[] = {numberAt(0, 2, 17, &value, 5, shownDecimal, "Album filesize"),
                              staticTextAt(1, 2, 23, "k"), endOfElements()};
    terminal.pressKey(keys::esc);
    const int exitKeys[] = {keys::esc, 0};
    kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", nullptr);
    // Reaches column 23: 27 columns, 6 rows.
    const int top = 9;
    // 27 columns leave 53, halved and rounded down to 26.
    const int left = 26;
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    // The 16 characters of the label with its colon and blank fill columns 2 to 17, the number 18
    // to 22, and k stands at 23.
    EXPECT_EQ(cellText(shown, top + 2, left + 2, 22), std::string("Album filesize: ") + GetParam().shown + "k");
    EXPECT_EQ(attributeAt(shown, top + 2, left + 18), 0x1F);
    EXPECT_EQ(attributeAt(shown, top + 2, left + 23), 0x17);
}

// The minus sign takes one of the five places; six digits don't fit, and stars replace the whole
// number instead of a cut one.
INSTANTIATE_TEST_SUITE_P(Values, NumberDisplay,
                         ::testing::Values(NumberCase{1, "    1"}, NumberCase{12345, "12345"}, NumberCase{-42, "  -42"},
                                           NumberCase{123456, "*****"}));

}  // namespace
}  // namespace kestrova::testing
