/*
 * Forks the test process, runs the whole program in the child on a scripted terminal, and gathers
 * in the parent what it left. Standard output comes back through a pipe, the ending through
 * waitpid, and the screens through a text file written by an exit handler. The file's path is set
 * before the fork, so both processes know it. The writer and the parser of that file must agree on
 * its layout.
 */
#include "headless_program.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "app/program.h"
#include "kit/terminal_link.h"
#include "platform/headless/headless_terminal.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

// Global because an atexit handler takes no arguments. It is set only in the child.
platform::HeadlessTerminal* childTerminal = nullptr;
std::string childScreensPath;

constexpr char hexDigits[] = "0123456789abcdef";

// A frame of 25 rows and 80 columns takes 51 lines: a heading, 25 of text and 25 of attributes
// with 160 hex digits each. Attribute 0x1F is written as "1f".
void appendFrame(std::ofstream& out, const platform::ScreenFrame& frame)
{
    out << "frame " << frame.rows << "\n";
    for (int row = 0; row < frame.rows; ++row)
        out << platform::rowText(frame, row) << "\n";
    for (int row = 0; row < frame.rows; ++row) {
        for (int column = 0; column < frame.columns; ++column)
            out << hexDigits[platform::attributeAt(frame, row, column) >> 4]
                << hexDigits[platform::attributeAt(frame, row, column) & 0x0F];
        out << "\n";
    }
}

// Runs only on a normal exit; a child ended by a signal leaves no screens.
void dumpScreens()
{
    std::ofstream out(childScreensPath, std::ios::binary);
    for (const platform::ScreenFrame& frame : childTerminal->frames())
        appendFrame(out, frame);
}

[[noreturn]] void runChild(const ProgramSetup& setup, int outputFd)
{
    // A run that waits for ever would hang the suite; a script that ran out
    // aborts on its own.
    ::alarm(20);
    ::dup2(outputFd, STDOUT_FILENO);
    // _Exit skips the exit handlers, so this failure shows as status 120 without screens.
    if (enterFolder(folderSteps(setup.folder)) != 0)
        std::_Exit(120);

    // Static, so that it still exists while exit handlers run. dumpScreens is registered after its
    // construction and therefore runs before its destruction.
    static platform::HeadlessTerminal terminal(setup.startAnswer);
    for (int key : setup.keys)
        terminal.pressKey(key);
    childTerminal = &terminal;
    std::atexit(dumpScreens);

    std::vector<std::string> arguments = {"kestrova"};
    arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<char*> argv;
    // The pointers are taken once all strings are in place, as a growing vector would move them.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    kit::useTerminal(terminal);
    app::runProgram(static_cast<int>(arguments.size()), argv.data());
}

std::vector<std::string> readLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void parseScreens(const std::string& path, ProgramOutcome& outcome)
{
    const std::vector<std::string> lines = readLines(path);
    for (std::size_t at = 0; at < lines.size();) {
        // Skips the six characters of "frame ", so "frame 25" gives 25.
        const int rows = std::atoi(lines[at].c_str() + 6);
        ++at;
        std::vector<std::string> screen(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(at + rows));
        at += static_cast<std::size_t>(rows);
        std::vector<std::uint8_t> attributes;
        for (int row = 0; row < rows; ++row, ++at) {
            for (std::size_t i = 0; i + 1 < lines[at].size(); i += 2)
                attributes.push_back(static_cast<std::uint8_t>(std::stoi(lines[at].substr(i, 2), nullptr, 16)));
        }
        outcome.screens.push_back(std::move(screen));
        outcome.attributes.push_back(std::move(attributes));
    }
}

}  // namespace

ProgramOutcome runHeadlessProgram(const ProgramSetup& setup)
{
    ScratchDir logs;
    childScreensPath = logs.file("screens");
    int output[2];
    if (::pipe(output) != 0)
        return {};
    // Output still buffered at the fork would be written by both processes, the child's copy into
    // the pipe.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(output[0]);
        runChild(setup, output[1]);
    }
    ::close(output[1]);

    ProgramOutcome outcome;
    char buffer[4096];
    // Reading ends when no write end is open, which is why the parent closed its own. It comes
    // before waitpid because a child facing a full pipe would never exit.
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
        outcome.standardOutput.append(buffer, static_cast<std::size_t>(got));
    ::close(output[0]);
    int wait = 0;
    ::waitpid(child, &wait, 0);
    outcome.exited = WIFEXITED(wait);
    outcome.status = outcome.exited ? WEXITSTATUS(wait) : WTERMSIG(wait);
    if (fileExists(childScreensPath))
        parseScreens(childScreensPath, outcome);
    return outcome;
}

ProgramOutcome runHeadlessProgram(const std::string& folder, std::vector<std::string> arguments, std::vector<int> keys)
{
    ProgramSetup setup;
    setup.folder = folder;
    setup.arguments = std::move(arguments);
    setup.keys = std::move(keys);
    return runHeadlessProgram(setup);
}

// Rows are searched one by one, so text that wraps onto the next row is not found.
bool anyScreenShows(const ProgramOutcome& outcome, const std::string& text)
{
    for (const auto& screen : outcome.screens) {
        for (const std::string& row : screen) {
            if (row.find(text) != std::string::npos)
                return true;
        }
    }
    return false;
}

}  // namespace kestrova::testing
