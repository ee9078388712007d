#include "platform/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kestrova::platform {

bool holdStandardStreams()
{
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is this one, as the lower ones are open.
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0)
            return false;
        if (null != stream) {
            const bool moved = ::dup2(null, stream) == stream;
            ::close(null);
            if (!moved)
                return false;
        }
    }
    return true;
}

}  // namespace kestrova::platform
