// kestrova-pty-bench: starts and times one program for bench/run-bench, in an
// 80x25 pseudo-terminal (its controlling terminal, TERM=xterm-256color) or
// with no terminal, and prints what it measured as "name median min max"
// lines over its runs (texts, "name text", from the first measured run).
//
//   kestrova-pty-bench run [OPTIONS] FOLDER PROGRAM [ARGUMENT...]
//     Runs the program to its end, reading everything it writes to the
//     terminal. Prints elapsed_us (fork to reaped), terminal_bytes, user_us
//     and system_us (the program's CPU time), peak_kib (its peak resident
//     size) and status.
//
//   kestrova-pty-bench keys [OPTIONS] FOLDER PROGRAM [ARGUMENT...]
//     Always in a terminal. Reads the first frame: everything up to the last
//     byte before the first pause of --quiet milliseconds that follows the
//     arrival of every --ready text. Then, for each --key in turn, types it
//     and reads until the output has paused for --quiet again. Samples the
//     program's memory while it waits, types --quit and reads to its end.
//     Prints first_frame_us (fork to that last byte), first_frame_bytes,
//     <key>_bytes and <key>_us (typed to last byte) for every key, hwm_kib,
//     anon_kib and file_kib (resident while waiting), user_us, system_us,
//     peak_kib, status, and a kinds.<burst> text for each burst: its bytes
//     by kind of text or control sequence.
//
// Options:
//   --runs N           measured runs (default 1)
//   --warmup N         runs before them whose figures are dropped (default 0)
//   --prepare WORDS    a program and its arguments, split at spaces, run to
//                      its end before each run and never timed
//   --pty              (run) in a terminal rather than with no terminal
//   --status N         the exit status the program must end with (default 0)
//   --expect TEXT      (in a terminal) the terminal must have received TEXT
//   --stdout FILE      (run, no terminal) the program's standard output goes
//                      to FILE, which must not exist yet (default: to standard error)
//   --env NAME=VALUE   set in the program's environment (may be repeated)
//   --ready TEXT       (keys) a text the first frame must hold (may be repeated)
//   --key NAME         (keys) tab, space, enter, esc or f3 (may be repeated)
//   --quit NAME        (keys) the key that ends the program (default esc)
//   --quiet MS         (keys) the pause that ends a burst (default 50)
//   --log PREFIX       (keys) writes each burst to PREFIX.<burst>
//   --limit SECONDS    how long the program may take in all (default 120)
//   --versus WORDS     (run) a reference program and its arguments, split at
//                      spaces, run the same way (in the same folder, with or
//                      without a terminal) in turn with the program, the
//                      order alternating; adds versus_elapsed_us and
//                      ratio_permille (the program's time over the
//                      reference's in the same pair, times 1000). It must
//                      end with status 0.
//   --versus-prepare WORDS  what --prepare is for the reference
// Exit status: 0 when every run went as expected, 1 when not, 2 on misuse.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "pty_session.h"
#include "terminal_bytes.h"

namespace kestrova::bench {
namespace {

using std::chrono::milliseconds;

const std::map<std::string, std::string> keyBytes = {
    {"tab", "\t"}, {"space", " "}, {"enter", "\r"}, {"esc", "\033"}, {"f3", "\033OR"}};

struct Options {
    int runs = 1;
    int warmup = 0;
    std::vector<std::string> prepare;
    bool pty = false;
    int status = 0;
    std::vector<std::string> expected;
    std::vector<std::string> ready;
    std::vector<std::string> keys;
    std::string quit = "esc";
    milliseconds quiet{50};
    std::string logPrefix;
    milliseconds limit{120'000};
    Launch launch;
    std::vector<std::string> versus;
    std::vector<std::string> versusPrepare;
};

std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

[[noreturn]] void misuse(const char* why)
{
    std::fprintf(stderr, "kestrova-pty-bench: %s (usage: see the head of bench/pty_bench.cpp)\n", why);
    std::exit(2);
}

Options parse(int argc, char** argv)
{
    Options options;
    int at = 2;
    auto value = [&](const char* option) -> std::string {
        if (at + 1 >= argc)
            misuse((std::string(option) + " needs a value").c_str());
        return argv[++at];
    };
    for (; at < argc && std::strncmp(argv[at], "--", 2) == 0; ++at) {
        const std::string option = argv[at];
        if (option == "--runs")
            options.runs = std::atoi(value("--runs").c_str());
        else if (option == "--warmup")
            options.warmup = std::atoi(value("--warmup").c_str());
        else if (option == "--prepare")
            options.prepare = wordsOf(value("--prepare"));
        else if (option == "--versus")
            options.versus = wordsOf(value("--versus"));
        else if (option == "--versus-prepare")
            options.versusPrepare = wordsOf(value("--versus-prepare"));
        else if (option == "--pty")
            options.pty = true;
        else if (option == "--status")
            options.status = std::atoi(value("--status").c_str());
        else if (option == "--expect")
            options.expected.push_back(value("--expect"));
        else if (option == "--stdout")
            options.launch.outputFile = value("--stdout");
        else if (option == "--env")
            options.launch.environment.push_back(value("--env"));
        else if (option == "--ready")
            options.ready.push_back(value("--ready"));
        else if (option == "--key")
            options.keys.push_back(value("--key"));
        else if (option == "--quit")
            options.quit = value("--quit");
        else if (option == "--quiet")
            options.quiet = milliseconds(std::atoi(value("--quiet").c_str()));
        else if (option == "--log")
            options.logPrefix = value("--log");
        else if (option == "--limit")
            options.limit = milliseconds(1000 * std::atoi(value("--limit").c_str()));
        else
            misuse(("unknown option " + option).c_str());
    }
    for (const std::string& key : options.keys) {
        if (!keyBytes.contains(key))
            misuse(("unknown key " + key).c_str());
    }
    if (!keyBytes.contains(options.quit))
        misuse(("unknown key " + options.quit).c_str());
    if (!options.launch.outputFile.empty() && (options.pty || std::strcmp(argv[1], "run") != 0))
        misuse("--stdout is for a run with no terminal");
    if (!options.versus.empty() && (std::strcmp(argv[1], "run") != 0 || !options.launch.outputFile.empty()))
        misuse("--versus is for a run, without --stdout");
    if (options.runs < 1 || options.warmup < 0)
        misuse("--runs needs one or more, --warmup none or more");
    if (argc - at < 2)
        misuse("a folder and a program are needed");
    options.launch.folder = argv[at++];
    for (; at < argc; ++at)
        options.launch.arguments.emplace_back(argv[at]);
    return options;
}

long long microseconds(Clock::duration duration)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
}

// The end of the terminal's output, printable, for a failure report.
std::string tailOf(const std::string& output)
{
    constexpr std::size_t shown = 600;
    const std::string tail = output.size() > shown ? output.substr(output.size() - shown) : output;
    std::string text;
    for (const char c : tail) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

bool endedAsExpected(const Options& options, const Ending& ending, const std::string& output)
{
    bool good = true;
    if (ending.status != options.status) {
        std::fprintf(stderr, "kestrova-pty-bench: %s ended with status %d, not %d\n",
                     options.launch.arguments[0].c_str(), ending.status, options.status);
        good = false;
    }
    for (const std::string& text : options.expected) {
        if (output.find(text) == std::string::npos) {
            std::fprintf(stderr, "kestrova-pty-bench: the terminal never received \"%s\"\n", text.c_str());
            good = false;
        }
    }
    if (!good && !output.empty())
        std::fprintf(stderr, "the terminal's last bytes: %s\n", tailOf(output).c_str());
    return good;
}

// The terminal's size comes from the pty alone, as on a user's terminal
// that has not been told otherwise.
std::optional<PtySession> startInTerminal(Launch launch)
{
    launch.environment.insert(launch.environment.end(), {"TERM=xterm-256color", "LINES", "COLUMNS"});
    return PtySession::start(launch, TerminalSize{});
}

long long microseconds(const timeval& time)
{
    return static_cast<long long>(time.tv_sec) * 1'000'000 + time.tv_usec;
}

// What one run measured: numbers, and texts (a burst's bytes by kind).
struct Figures {
    std::vector<std::pair<std::string, long long>> numbers;
    std::vector<std::pair<std::string, std::string>> texts;
};

void addEnding(Figures& figures, const Ending& ending)
{
    figures.numbers.insert(figures.numbers.end(), {{"user_us", microseconds(ending.usage.ru_utime)},
                                                   {"system_us", microseconds(ending.usage.ru_stime)},
                                                   {"peak_kib", ending.usage.ru_maxrss},
                                                   {"status", ending.status}});
}

std::optional<Figures> runToEnd(const Options& options)
{
    Figures figures;
    if (!options.pty) {
        const std::optional<PlainRun> run = runPlain(options.launch);
        if (!run || !endedAsExpected(options, run->ending, ""))
            return std::nullopt;
        figures.numbers = {{"elapsed_us", microseconds(run->ending.at - run->started)}, {"terminal_bytes", 0}};
        addEnding(figures, run->ending);
        return figures;
    }
    std::optional<PtySession> session = startInTerminal(options.launch);
    if (!session)
        return std::nullopt;
    const Ending ending = session->finish(options.limit);
    if (!endedAsExpected(options, ending, session->everything()))
        return std::nullopt;
    figures.numbers = {{"elapsed_us", microseconds(ending.at - session->started())},
                       {"terminal_bytes", static_cast<long long>(session->everything().size())}};
    addEnding(figures, ending);
    return figures;
}

// VmHWM, RssAnon and RssFile of a running process, in KiB.
std::map<std::string, long> memoryOf(pid_t pid)
{
    std::map<std::string, long> figures;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string name;
    long kib = 0;
    while (status >> name) {
        if (name == "VmHWM:" || name == "RssAnon:" || name == "RssFile:") {
            status >> kib;
            figures[name] = kib;
        }
        status.ignore(1 << 20, '\n');
    }
    return figures;
}

void report(const Options& options, Figures& figures, const std::string& name, const Burst& burst,
            Clock::time_point from)
{
    figures.numbers.insert(figures.numbers.end(), {{name + "_bytes", static_cast<long long>(burst.bytes.size())},
                                                   {name + "_us", microseconds(burst.lastByte - from)}});
    figures.texts.emplace_back("kinds." + name, describe(breakDown(burst.bytes)));
    if (!options.logPrefix.empty())
        std::ofstream(options.logPrefix + "." + name, std::ios::binary) << burst.bytes;
}

bool burstFailed(const PtySession& session, const Burst& burst, const std::string& name)
{
    if (burst.complete)
        return false;
    std::fprintf(stderr, "kestrova-pty-bench: %s: %s\n", name.c_str(),
                 burst.programEnded ? "the program ended" : "the output never went quiet with every text it needs");
    std::fprintf(stderr, "the terminal's last bytes: %s\n", tailOf(session.everything()).c_str());
    return true;
}

std::optional<Figures> typeKeys(const Options& options)
{
    constexpr milliseconds frameLimit{10'000};
    std::optional<PtySession> session = startInTerminal(options.launch);
    if (!session)
        return std::nullopt;
    Figures figures;
    const Burst first = session->readBurst(options.ready, options.quiet, frameLimit);
    if (burstFailed(*session, first, "first frame"))
        return std::nullopt;
    report(options, figures, "first_frame", first, session->started());
    for (const std::string& key : options.keys) {
        const Clock::time_point typed = Clock::now();
        if (!session->type(keyBytes.at(key))) {
            std::fprintf(stderr, "kestrova-pty-bench: the terminal took no key\n");
            return std::nullopt;
        }
        const Burst answer = session->readBurst({}, options.quiet, frameLimit);
        if (burstFailed(*session, answer, key))
            return std::nullopt;
        report(options, figures, key, answer, typed);
    }
    const std::map<std::string, long> memory = memoryOf(session->pid());
    session->type(keyBytes.at(options.quit));
    const Ending ending = session->finish(options.limit);
    if (!endedAsExpected(options, ending, session->everything()))
        return std::nullopt;
    constexpr std::pair<const char*, const char*> memoryLabels[] = {
        {"VmHWM:", "hwm_kib"}, {"RssAnon:", "anon_kib"}, {"RssFile:", "file_kib"}};
    for (const auto& [name, label] : memoryLabels) {
        const auto found = memory.find(name);
        figures.numbers.emplace_back(label, found == memory.end() ? -1L : found->second);
    }
    addEnding(figures, ending);
    return figures;
}

// Runs the preparation to its end; false (with the reason) when it failed.
bool prepared(const Options& options)
{
    if (options.prepare.empty())
        return true;
    const std::optional<PlainRun> run = runPlain(Launch{".", options.prepare, {}, ""});
    if (run && run->ending.status == 0)
        return true;
    std::fprintf(stderr, "kestrova-pty-bench: the preparation %s failed\n", options.prepare[0].c_str());
    return false;
}

// Every number as "name median min max" over the runs, in the order of the
// first run; the texts of the first run.
void printOver(const std::vector<Figures>& runs)
{
    for (std::size_t at = 0; at < runs.front().numbers.size(); ++at) {
        std::vector<long long> values;
        for (const Figures& run : runs)
            values.push_back(run.numbers.at(at).second);
        std::sort(values.begin(), values.end());
        const std::size_t middle = values.size() / 2;
        const long long median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
        std::printf("%s %lld %lld %lld\n", runs.front().numbers.at(at).first.c_str(), median, values.front(),
                    values.back());
    }
    for (const auto& [name, text] : runs.front().texts)
        std::printf("%s %s\n", name.c_str(), text.c_str());
}

}  // namespace
}  // namespace kestrova::bench

int main(int argc, char** argv)
{
    using namespace kestrova::bench;
    if (argc < 2)
        misuse("a command is needed");
    const std::string command = argv[1];
    if (command != "run" && command != "keys")
        misuse(("unknown command " + command).c_str());
    const Options options = parse(argc, argv);
    std::optional<Options> reference;
    if (!options.versus.empty()) {
        reference = options;
        reference->launch.arguments = options.versus;
        reference->prepare = options.versusPrepare;
        reference->status = 0;
        reference->expected.clear();
    }
    auto once = [&](const Options& which) -> std::optional<Figures> {
        if (!prepared(which))
            return std::nullopt;
        return command == "run" ? runToEnd(which) : typeKeys(which);
    };
    std::vector<Figures> runs;
    for (int run = 0; run < options.warmup + options.runs; ++run) {
        // The order alternates, so that both meet the same moments of a busy machine.
        const bool referenceFirst = reference && run % 2 == 1;
        std::optional<Figures> versus;
        if (referenceFirst && !(versus = once(*reference)))
            return 1;
        std::optional<Figures> figures = once(options);
        if (!figures)
            return 1;
        if (reference && !referenceFirst && !(versus = once(*reference)))
            return 1;
        if (versus) {
            const long long mine = figures->numbers.front().second;
            const long long theirs = versus->numbers.front().second;
            figures->numbers.insert(figures->numbers.end(), {{"versus_elapsed_us", theirs},
                                                             {"ratio_permille", theirs > 0 ? (mine * 1000 + theirs / 2) / theirs : 0}});
        }
        if (run >= options.warmup)
            runs.push_back(std::move(*figures));
    }
    printOver(runs);
    return 0;
}
