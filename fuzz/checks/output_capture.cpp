#include "checks/output_capture.h"

#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

namespace kestrova::fuzz {
namespace {

// Puts a descriptor back as it was when this object was made.
class SavedDescriptor {
public:
    explicit SavedDescriptor(int descriptor) : descriptor_(descriptor), copy_(::dup(descriptor)) {}
    ~SavedDescriptor()
    {
        if (copy_ >= 0) {
            ::dup2(copy_, descriptor_);
            ::close(copy_);
        }
    }
    SavedDescriptor(const SavedDescriptor&) = delete;
    SavedDescriptor& operator=(const SavedDescriptor&) = delete;

private:
    int descriptor_;
    int copy_;
};

}  // namespace

OutputCapture::OutputCapture() : file_(::memfd_create("kestrova-fuzz-output", MFD_CLOEXEC)) {}

OutputCapture::~OutputCapture()
{
    if (file_ >= 0)
        ::close(file_);
}

std::string OutputCapture::run(const std::function<void()>& work)
{
    if (::ftruncate(file_, 0) != 0 || ::lseek(file_, 0, SEEK_SET) != 0)
        return {};
    std::fflush(stdout);
    std::fflush(stderr);
    {
        const SavedDescriptor out(STDOUT_FILENO);
        const SavedDescriptor err(STDERR_FILENO);
        ::dup2(file_, STDOUT_FILENO);
        ::dup2(file_, STDERR_FILENO);
        work();
        std::fflush(stdout);
        std::fflush(stderr);
    }
    std::clearerr(stdout);

    std::string caught;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(file_, buffer, sizeof buffer, at);
        if (got <= 0)
            break;
        caught.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    return caught;
}

}  // namespace kestrova::fuzz
