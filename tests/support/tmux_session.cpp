/*
 * Runs a tmux server for a test and reads back what its pane shows. Session calls end in a tmux
 * command line built from the private socket and config file, which runs as a child process whose
 * standard output is caught as text. The constructor has to start the server first, since the
 * other calls reach it through that socket. Typed keys and size changes take effect in the pane on
 * their own time, so a test polls with the waiting calls before it checks rows, cells or modes.
 */
#include "support/tmux_session.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kestrova::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double toolSeconds = 10;
constexpr int lingerSeconds = 300;

struct ToolRun {
    bool ran = false;  // started and ended in time with status 0
    std::string output;
};

// Runs a program with its standard output caught; killed if it overruns.
ToolRun runTool(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 puts on its standard
    // output stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, so these must stay unchanged until the spawn
    // returns.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // The parent's write end is closed by now; were it open, the read below would never see the
    // end of the output.
    ToolRun run;
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return run;
    }
    const auto deadline = Clock::now() + std::chrono::duration<double>(toolSeconds);
    bool overran = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            overran = true;
            break;
        }
        pollfd ready{pipeEnds[0], POLLIN, 0};
        // A timeout or an interrupting signal goes back to the top, where the time left is worked
        // out afresh.
        if (::poll(&ready, 1, static_cast<int>(left)) <= 0)
            continue;
        char buffer[4096];
        const ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        run.output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipeEnds[0]);
    if (overran)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.ran = !overran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string uniqueSocketName()
{
    // The process id separates test programs running side by side, the counter the sessions within
    // one: process 4711 gets "kestrova-test-4711-1", then "-2".
    static int sessions = 0;
    return "kestrova-test-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
}

std::string withoutFinalNewline(std::string text)
{
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

}  // namespace

// The folder is declared before the config path, so it exists when the path is formed, and it is
// removed only after the destructor has stopped the server.
TmuxSession::TmuxSession(const std::string& command, int columns, int rows)
    : socket_(uniqueSocketName()), config_(folder_.file("tmux.conf"))
{
    writeFile(config_, textBytes("set -g status off\n"));
    // A server left behind by a killed test ends when its pane's processes
    // are hung up (a background job ignores Ctrl+C).
    const std::string watchdog = "(sleep " + std::to_string(lingerSeconds) + "; kill -HUP 0) & ";
    // The watchdog runs in the background of the same shell, so the command starts at once; kill 0
    // reaches the whole process group.
    tmux({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), "/bin/sh", "-c",
          watchdog + command});
}

TmuxSession::~TmuxSession()
{
    tmux({"kill-server"});
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys)
{
    std::vector<std::string> arguments{"send-keys"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    tmux(arguments);
}

void TmuxSession::sendBytes(const std::string& bytes)
{
    std::vector<std::string> arguments{"send-keys", "-H"};
    // Unsigned, so that byte 0xE9 becomes "e9" and not a sign-extended number too long for the
    // buffer.
    for (unsigned char byte : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        arguments.emplace_back(hex);
    }
    tmux(arguments);
}

void TmuxSession::resize(int columns, int rows)
{
    tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::vector<std::string> TmuxSession::lines() const
{
    std::vector<std::string> result;
    const std::string capture = tmux({"capture-pane", "-p"});
    std::size_t start = 0;
    while (start < capture.size()) {
        const std::size_t end = capture.find('\n', start);
        // Without a final newline the length is huge and substr stops at the end of the text.
        // "a\n\nb\n" gives "a", "" and "b".
        result.push_back(capture.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return result;
}

std::string TmuxSession::line(int row) const
{
    const std::vector<std::string> all = lines();
    if (row < 0 || row >= static_cast<int>(all.size()))
        return "";
    // For a row of blanks the search gives npos, and adding 1 wraps to 0: an empty string.
    return all[row].substr(0, all[row].find_last_not_of(' ') + 1);
}

std::vector<PaneRow> TmuxSession::cells() const
{
    // -e keeps colours and attributes as escape sequences, -N the blanks at the end of each row.
    return parsePaneCapture(tmux({"capture-pane", "-p", "-e", "-N"}));
}

std::string TmuxSession::query(const std::string& format) const
{
    return withoutFinalNewline(tmux({"display-message", "-p", format}));
}

std::string TmuxSession::modes() const
{
    // The wording and order must match untouchedModes, which is compared as plain text.
    return query("alternate #{alternate_on}, cursor #{cursor_flag}, mouse #{mouse_any_flag}, "
                 "cursor keys #{keypad_cursor_flag}, keypad #{keypad_flag}");
}

bool TmuxSession::waitUntil(const std::function<bool()>& condition, double secondsAllowed) const
{
    const auto deadline = Clock::now() + std::chrono::duration<double>(secondsAllowed);
    for (;;) {
        // Checked before the deadline, so even zero seconds allows one try.
        if (condition())
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool TmuxSession::waitForText(const std::string& text, double secondsAllowed) const
{
    return waitUntil(
        [&] {
            // Row by row: text that wraps onto a second row is not found.
            for (const std::string& line : lines()) {
                if (line.find(text) != std::string::npos)
                    return true;
            }
            return false;
        },
        secondsAllowed);
}

std::string TmuxSession::tmux(std::vector<std::string> arguments) const
{
    arguments.insert(arguments.begin(), {"tmux", "-u", "-L", socket_, "-f", config_});
    // A failed run is not reported, only seen as empty or partial output.
    return runTool(arguments).output;
}

std::string programCommand(const std::string& program, const std::string& environment, const std::string& argument)
{
    // The program stands in single quotes, so its path may hold blanks but no single quote; the
    // environment and argument are left for the shell to split.
    return "trap : INT QUIT; env -u LC_ALL -u LC_CTYPE -u VMOUSE " + environment + " '" + program + "' " + argument +
           "; echo ended $?; read line";
}

bool tmuxAvailable()
{
    return runTool({"tmux", "-V"}).ran;
}

}  // namespace kestrova::testing
