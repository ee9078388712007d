#pragma once
#include <optional>
#include <string>

#include "album/photo_extraction.h"
#include "platform/file_services.h"
#include "ui/run_ending.h"

namespace kestrova::app {

// An extraction made ready before the screen is set up: the first album of
// the current folder found, opened and read. Nothing is shown and no photo
// is written until the run; destroyed unrun, it leaves nothing behind.
class PreparedExtraction {
public:
    PreparedExtraction();
    PreparedExtraction(const PreparedExtraction&) = delete;
    PreparedExtraction& operator=(const PreparedExtraction&) = delete;

private:
    friend ui::RunEnding runExtraction(PreparedExtraction& prepared);

    std::optional<std::string> albumName_;  // in the current folder; none: no album found
    platform::FileHolder album_;            // not open: it could not be opened
    platform::FileHolder target_;           // the current folder, opened once
    std::optional<album::PhotoExtraction> photos_;  // none: no photos to extract
};

// Extracts every photo of the prepared album into the current folder, one
// progress window at a time, stopping at the first failure with the error
// box. Ends with the thanks, or at once when there is no album or it cannot
// be opened.
ui::RunEnding runExtraction(PreparedExtraction& prepared);

}  // namespace kestrova::app
