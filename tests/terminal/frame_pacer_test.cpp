// When the pacer lets bytes through to the terminal: at once after a quiet
// interval, later (by its timer) within one, never after being silenced.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/ncurses/frame_pacer.h"
#include "platform/ncurses/terminal_signals.h"
#include "support/scratch_dir.h"

namespace kestrova::platform::ncurses {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds interval = 40ms;

class PacedOutput : public ::testing::Test {
protected:
    void SetUp() override { output_ = ::open(sent_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); }
    void TearDown() override { ::close(output_); }

    std::string sent() const
    {
        const kestrova::testing::Bytes bytes = kestrova::testing::readFile(sent_);
        return std::string(bytes.begin(), bytes.end());
    }
    // What has arrived once the timer has had several chances to fire; it
    // gives up after a few seconds so that a lost timer fails, not hangs.
    std::string sentAfterTimer(const std::string& expected) const
    {
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (sent() != expected && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(2ms);
        return sent();
    }

    kestrova::testing::ScratchDir folder_;
    std::string sent_ = folder_.file("sent");
    int output_ = -1;
};

TEST_F(PacedOutput, WithoutAnIntervalEverythingGoesAtOnce)
{
    FramePacer pacer(output_, 0ms);
    pacer.send("one");
    pacer.send("two");
    EXPECT_EQ(sent(), "onetwo");
}

TEST_F(PacedOutput, WhatComesWithinTheIntervalFollowsWhenItIsOver)
{
    FramePacer pacer(output_, interval);
    pacer.send("first");
    EXPECT_EQ(sent(), "first") << "nothing was sent before: no wait";
    pacer.send("-second");
    pacer.send("-third");
    EXPECT_EQ(sent(), "first") << "held back within the interval";
    EXPECT_EQ(sentAfterTimer("first-second-third"), "first-second-third");
}

// A frame held back a microsecond before the interval ends arms a timer that
// fires at once; the next frame held back must still get a timer of its own.
TEST_F(PacedOutput, AFrameHeldJustAsTheTimerFiresStillGoesOut)
{
    constexpr auto shortInterval = 5ms;
    std::string expected;
    for (int round = 0; round < 30; ++round) {
        FramePacer pacer(output_, shortInterval);
        const auto started = std::chrono::steady_clock::now();
        pacer.send("a");
        while (std::chrono::steady_clock::now() < started + shortInterval - 2us) {
        }
        pacer.send("b");
        const auto held = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < held + 1ms) {
        }
        pacer.send("c");
        expected += "abc";
        EXPECT_EQ(sentAfterTimer(expected), expected) << "round " << round;
        if (sent() != expected)
            break;
    }
}

TEST_F(PacedOutput, FlushSendsWhatIsHeldAndDropForgetsIt)
{
    FramePacer pacer(output_, interval);
    pacer.send("a");
    pacer.send("b");
    pacer.flush();
    EXPECT_EQ(sent(), "ab");
    pacer.send("c");
    pacer.drop();
    std::this_thread::sleep_for(3 * interval);
    EXPECT_EQ(sent(), "ab");
}

TEST_F(PacedOutput, MuchHeldBackGoesAtOnce)
{
    FramePacer pacer(output_, interval);
    pacer.send("a");
    const std::string large(100 * 1024, 'x');
    pacer.send(large);
    EXPECT_EQ(sent().size(), 1 + large.size());
}

TEST_F(PacedOutput, SilencedNothingHeldBackIsWrittenAfterwards)
{
    sigset_t before;
    ::sigprocmask(SIG_SETMASK, nullptr, &before);
    {
        FramePacer pacer(output_, interval);
        pacer.send("shown");
        pacer.send("held");
        silenceFrames();
        std::this_thread::sleep_for(3 * interval);
        EXPECT_EQ(sent(), "shown");
    }
    // The process would have ended by now; this one goes on, without the
    // alarm that waited while silenced.
    ::signal(SIGALRM, SIG_IGN);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::signal(SIGALRM, SIG_DFL);
}

TEST_F(PacedOutput, WorkThatTheTimerInterruptsGoesOn)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    FramePacer pacer(output_, interval);
    pacer.send("a");
    pacer.send("b");
    // A blocking read is under way when the timer fires; it must go on to
    // its data rather than fail.
    // The helper thread never takes the signal: this one must.
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    ::pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    std::thread writer([&] {
        std::this_thread::sleep_for(3 * interval);
        EXPECT_EQ(::write(pipeEnds[1], "z", 1), 1);
    });
    ::pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
    char byte = 0;
    EXPECT_EQ(::read(pipeEnds[0], &byte, 1), 1);
    writer.join();
    EXPECT_EQ(byte, 'z');
    EXPECT_EQ(sent(), "ab");
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace kestrova::platform::ncurses
