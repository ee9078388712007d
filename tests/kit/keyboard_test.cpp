/*
 * Checks how kit::readKey finds its next key. Queued keys go before the terminal's, a translation
 * is applied before the hooks, and a hook on the resulting key may use it up, in which case
 * reading goes on to the next one. The free hook routines log into vectors at namespace scope,
 * which the fixture empties before each test, while a hook bound to an object logs into that
 * object.
 */
#include <gtest/gtest.h>

#include "platform/ascii_text.h"

#include <vector>

#include "kit/keyboard.h"
#include "kit_fixture.h"

namespace kestrova::testing {
namespace {

std::vector<int> hookSaw;
std::vector<int> hookReadInside;

// The result 1 tells readKey that the key is used up; the 0 of passingHook lets the same key go on
// to the caller.
int consumingHook(int key)
{
    hookSaw.push_back(key);
    return 1;
}

int passingHook(int key)
{
    hookSaw.push_back(key);
    return 0;
}

// Reads the next key itself: detached, it does not see its own key again.
int readingHook(int key)
{
    hookSaw.push_back(key);
    hookReadInside.push_back(kit::readKey());
    return 1;
}

int shoutingTranslation(int key) { return platform::upperAscii(key); }

constexpr kit::KeyHook consuming = kit::KeyHook::calling<consumingHook>();
constexpr kit::KeyHook passing = kit::KeyHook::calling<passingHook>();
constexpr kit::KeyHook reading = kit::KeyHook::calling<readingHook>();
constexpr kit::KeyTranslation shouting = kit::KeyTranslation::calling<shoutingTranslation>();

// Keys a hook bound to it took.
struct KeyRecorder {
    int take(int key)
    {
        taken.push_back(key);
        return 1;
    }
    std::vector<int> taken;
};

class KeyReading : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        hookSaw.clear();
        hookReadInside.clear();
    }
};

TEST_F(KeyReading, QueuedKeysComeBeforeTheTerminalsAndTheScreenIsShownBeforeWaiting)
{
    terminal.pressKey('t');
    ASSERT_TRUE(kit::queueKey(255));
    ASSERT_TRUE(kit::queueKey('q'));
    EXPECT_EQ(kit::readKey(), 255);
    EXPECT_EQ(kit::readKey(), 'q');
    // Both queued keys were returned without presenting anything; only the wait for the terminal's
    // 't' shows a frame.
    EXPECT_TRUE(terminal.frames().empty());
    EXPECT_EQ(kit::readKey(), 't');
    EXPECT_EQ(terminal.frames().size(), 1u);
}

TEST_F(KeyReading, QueueHoldsSixteenKeysAndAnErrorBeepEmptiesIt)
{
    // Keys 'a' to 'p' fill the queue, so 'z' is refused as the seventeenth. After the beep the
    // read gives 't' and not 'a', which shows that the queue was emptied.
    for (int key = 0; key < 16; ++key)
        ASSERT_TRUE(kit::queueKey('a' + key));
    EXPECT_FALSE(kit::queueKey('z'));
    kit::errorBeep();
    ASSERT_EQ(terminal.tones().size(), 1u);
    EXPECT_EQ(terminal.tones()[0].frequencyHz, 400);
    EXPECT_EQ(terminal.tones()[0].clockTicks, 1);
    terminal.pressKey('t');
    EXPECT_EQ(kit::readKey(), 't');
}

TEST_F(KeyReading, HookThatConsumesLetsTheNextKeyThrough)
{
    ASSERT_TRUE(kit::setKeyHook(' ', consuming));
    terminal.pressKeys({' ', 'a'});
    EXPECT_EQ(kit::readKey(), 'a');
    EXPECT_EQ(hookSaw, (std::vector<int>{' '}));
}

TEST_F(KeyReading, HookThatPassesHandsTheKeyOn)
{
    ASSERT_TRUE(kit::setKeyHook(' ', passing));
    terminal.pressKey(' ');
    EXPECT_EQ(kit::readKey(), ' ');
    EXPECT_EQ(hookSaw, (std::vector<int>{' '}));
}

// The first 'x' calls the hook, whose own read gets the second 'x' as a plain key because the hook
// is off meanwhile. The hook uses its key up, the outer read goes on to 'y', and the hook is back
// in place afterwards.
TEST_F(KeyReading, HookIsDetachedWhileItRuns)
{
    ASSERT_TRUE(kit::setKeyHook('x', reading));
    terminal.pressKeys({'x', 'x', 'y'});
    EXPECT_EQ(kit::readKey(), 'y');
    EXPECT_EQ(hookSaw, (std::vector<int>{'x'}));
    EXPECT_EQ(hookReadInside, (std::vector<int>{'x'}));
    EXPECT_EQ(kit::keyHookFor('x'), reading);
}

// One member routine on two objects: each hook works on the object it was
// bound to, and the two are told apart.
TEST_F(KeyReading, HookWorksOnTheObjectItIsBoundTo)
{
    KeyRecorder spaces;
    KeyRecorder exes;
    ASSERT_TRUE(kit::setKeyHook(' ', kit::KeyHook::calling<&KeyRecorder::take>(spaces)));
    ASSERT_TRUE(kit::setKeyHook('x', kit::KeyHook::calling<&KeyRecorder::take>(exes)));
    terminal.pressKeys({' ', 'x', ' ', 'q'});
    EXPECT_EQ(kit::readKey(), 'q');
    EXPECT_EQ(spaces.taken, (std::vector<int>{' ', ' '}));
    EXPECT_EQ(exes.taken, (std::vector<int>{'x'}));
    // Hooks compare by object as well as by routine, so the same member on two recorders gives
    // unequal hooks.
    EXPECT_NE(kit::keyHookFor(' '), kit::keyHookFor('x'));
    EXPECT_EQ(kit::keyHookFor(' '), kit::KeyHook::calling<&KeyRecorder::take>(spaces));
}

TEST_F(KeyReading, NullRoutineRemovesTheHook)
{
    ASSERT_TRUE(kit::setKeyHook(' ', consuming));
    ASSERT_TRUE(kit::setKeyHook(' ', nullptr));
    EXPECT_EQ(kit::keyHookFor(' '), nullptr);
    terminal.pressKey(' ');
    EXPECT_EQ(kit::readKey(), ' ');
}

TEST_F(KeyReading, SavedHooksAreGoneUntilRestored)
{
    ASSERT_TRUE(kit::setKeyHook(' ', consuming));
    ASSERT_TRUE(kit::setKeyHook(255, passing));
    // Takes all hooks out of the table at once, so the Space read below comes back as a plain key
    // and hookSaw stays empty.
    const kit::KeyHookList saved = kit::saveAndClearKeyHooks();
    EXPECT_EQ(kit::keyHookFor(' '), nullptr);
    terminal.pressKey(' ');
    EXPECT_EQ(kit::readKey(), ' ');
    kit::restoreKeyHooks(saved);
    EXPECT_EQ(kit::keyHookFor(' '), consuming);
    EXPECT_EQ(kit::keyHookFor(255), passing);
    EXPECT_TRUE(hookSaw.empty());
}

// 'a' becomes 'A' and is taken by the hook set on 'A'; 'b' becomes 'B', has no hook and is
// returned.
TEST_F(KeyReading, TranslationComesFirstAndHooksSeeTheTranslatedKey)
{
    kit::setKeyTranslation(shouting);
    ASSERT_TRUE(kit::setKeyHook('A', consuming));
    terminal.pressKeys({'a', 'b'});
    EXPECT_EQ(kit::readKey(), 'B');
    EXPECT_EQ(hookSaw, (std::vector<int>{'A'}));
    kit::setKeyTranslation(nullptr);
    EXPECT_EQ(kit::keyTranslation(), nullptr);
}

TEST_F(KeyReading, HookTableHasRoomForThirtyTwoKeys)
{
    // Keys 1000 to 1031 take all 32 places, so one more key is refused.
    for (int key = 0; key < 32; ++key)
        ASSERT_TRUE(kit::setKeyHook(1000 + key, consuming));
    EXPECT_FALSE(kit::setKeyHook(2000, consuming));
    EXPECT_TRUE(kit::setKeyHook(1000, passing));  // replacing takes no room
}

}  // namespace
}  // namespace kestrova::testing
