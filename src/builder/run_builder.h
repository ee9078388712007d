#pragma once
// The builder mode: the photo list, the builder dialog and the build run.
#include "ui/run_ending.h"

namespace kestrova::builder {

ui::RunEnding runBuilder();

}  // namespace kestrova::builder
