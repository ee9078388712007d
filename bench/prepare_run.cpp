// kestrova-bench-prepare: what bench/run-bench does before each timed run,
// given to hyperfine as --prepare so that no shell is started for it.
//
//   kestrova-bench-prepare [--fresh DIR] [--link FILE NAME] [--drop PATH]...
//     --fresh DIR       removes DIR and all it holds, then makes it again, empty
//     --link FILE NAME  gives FILE the second name NAME (a hard link)
//     --drop PATH       a cold cache for PATH alone (a file, or every regular
//                       file in a folder): flushes it (fdatasync), so that
//                       every page is clean, then drops its pages from the
//                       page cache (posix_fadvise POSIX_FADV_DONTNEED). The
//                       rest of the machine's cache is left as it is.
// The steps run in the order given. Exit status: 0 when every step was
// done, 1 when one failed (with a message), 2 on misuse.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool failed(const std::string& what, int error)
{
    std::fprintf(stderr, "kestrova-bench-prepare: %s: %s\n", what.c_str(), std::strerror(error));
    return false;
}

bool fresh(const fs::path& folder)
{
    std::error_code error;
    fs::remove_all(folder, error);
    if (!error)
        fs::create_directory(folder, error);
    return !error || failed("making " + folder.string() + " afresh", error.value());
}

bool secondName(const fs::path& file, const fs::path& name)
{
    return ::link(file.c_str(), name.c_str()) == 0 || failed("linking " + file.string() + " as " + name.string(), errno);
}

// Closes the descriptor it is given, whatever happens to the drop.
bool dropFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failed("opening " + file.string(), errno);
    struct stat status{};
    bool done = ::fstat(fd, &status) == 0 || failed("reading the state of " + file.string(), errno);
    if (done && !S_ISREG(status.st_mode))
        done = failed(file.string() + " is not a regular file", EINVAL);
    if (done)
        done = ::fdatasync(fd) == 0 || failed("flushing " + file.string(), errno);
    if (done) {
        const int error = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        done = error == 0 || failed("dropping the pages of " + file.string(), error);
    }
    ::close(fd);
    return done;
}

bool drop(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return dropFile(path);
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
        if (entry.is_regular_file(error) && !entry.is_symlink(error) && !dropFile(entry.path()))
            return false;
    }
    return !error || failed("listing " + path.string(), error.value());
}

[[noreturn]] void misuse(const char* why)
{
    std::fprintf(stderr, "kestrova-bench-prepare: %s (usage: see the head of bench/prepare_run.cpp)\n", why);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    for (int at = 1; at < argc; ++at) {
        const std::string step = argv[at];
        const int operands = step == "--link" ? 2 : 1;
        if (step != "--fresh" && step != "--link" && step != "--drop")
            misuse(("unknown step " + step).c_str());
        if (at + operands >= argc)
            misuse((step + " needs " + (operands == 2 ? "two operands" : "an operand")).c_str());
        const bool done = step == "--fresh" ? fresh(argv[at + 1])
                          : step == "--link" ? secondName(argv[at + 1], argv[at + 2])
                                             : drop(argv[at + 1]);
        if (!done)
            return 1;
        at += operands;
    }
    return 0;
}
