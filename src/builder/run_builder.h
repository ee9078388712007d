#pragma once
// The builder mode: the photo list, the builder dialog and the build run.
#include <optional>
#include <string>

namespace kestrova::builder {

// How the builder wants the program to end; the entry point ends it so at
// once through its exit path.
struct BuilderEnding {
    int status = 0;
    std::optional<std::string> message;
};

BuilderEnding runBuilder();

}  // namespace kestrova::builder
