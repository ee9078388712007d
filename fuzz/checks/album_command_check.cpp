/*
 * Feeds an arbitrary album to each listed command through its table handler, catches the output of
 * each separately, and fails on the first raw byte found or on a change around the album.
 */
#include "checks/album_command_check.h"

#include <algorithm>
#include <cstdio>

#include "checks/check_site.h"
#include "checks/output_capture.h"
#include "cli/command_table.h"

namespace kestrova::fuzz {
namespace {

bool isRawByte(unsigned char byte)
{
    return (byte < 0x20 && byte != '\n' && byte != '\t') || byte >= 0x7F;
}

constexpr std::string_view commands[] = {"list", "test"};

}  // namespace

Problem checkAlbumCommands(std::span<const std::uint8_t> albumBytes)
{
    const std::unique_ptr<CheckSite> site = openSite(SiteKind::memory, albumBytes);
    const std::string albumPath = site->albumPath();

    std::vector<std::function<void()>> runs;
    // The command is captured by value because the loop variable is gone by the time the work
    // runs; the path is captured by reference and outlives catchOutputs.
    for (const std::string_view command : commands)
        runs.emplace_back([&, command] { cli::commandNamed(command)->handler({.album = albumPath}); });
    const std::vector<std::string> outputs = catchOutputs(runs);
    // Below, outputs[i] is paired with commands[i], so the two counts must agree.
    if (outputs.size() != std::size(commands))
        return std::string("the output cannot be caught");
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::string& output = outputs[i];
        const auto raw = std::ranges::find_if(output, [](char c) { return isRawByte(static_cast<unsigned char>(c)); });
        if (raw != output.end()) {
            char shown[8];
            std::snprintf(shown, sizeof shown, "0x%02x", static_cast<unsigned char>(*raw));
            return std::string(commands[i]) + " wrote the raw byte " + shown + " at offset " +
                   std::to_string(raw - output.begin());
        }
    }
    return checkOutsideUntouched(*site, albumBytes);
}

}  // namespace kestrova::fuzz
