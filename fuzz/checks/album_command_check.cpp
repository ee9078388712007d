#include "checks/album_command_check.h"

#include <algorithm>
#include <cstdio>

#include "checks/output_capture.h"
#include "checks/scratch_folder.h"
#include "cli/commands.h"

namespace kestrova::fuzz {
namespace {

bool isRawByte(unsigned char byte)
{
    return (byte < 0x20 && byte != '\n' && byte != '\t') || byte >= 0x7F;
}

struct Command {
    const char* name;
    cli::ExitStatus (*run)(const std::string& albumPath);
};

const Command commands[] = {{"list", cli::runList}, {"test", cli::runTest}};

}  // namespace

Problem checkAlbumCommands(std::span<const std::uint8_t> albumBytes)
{
    static OutputCapture capture;
    if (!capture.ready())
        return std::string("the output cannot be caught");
    const std::string albumPath = freshScratchFolder() + "/PHOTOS.ALB";
    if (!writeBytes(albumPath, albumBytes))
        return std::string("the scratch folder cannot be set up");

    for (const Command& command : commands) {
        const std::string output = capture.run([&] { command.run(albumPath); });
        const auto raw = std::ranges::find_if(output, [](char c) { return isRawByte(static_cast<unsigned char>(c)); });
        if (raw != output.end()) {
            char shown[8];
            std::snprintf(shown, sizeof shown, "0x%02x", static_cast<unsigned char>(*raw));
            return std::string(command.name) + " wrote the raw byte " + shown + " at offset " +
                   std::to_string(raw - output.begin());
        }
    }
    const std::optional<Bytes> album = readBytes(albumPath);
    if (!album || !std::ranges::equal(*album, albumBytes))
        return std::string("the album was changed");
    return std::nullopt;
}

}  // namespace kestrova::fuzz
