#pragma once
// The salvage on arbitrary bytes: the bytes become a file in a fresh folder
// of an in-memory file system, and every photo found in it is salvaged into
// an output folder beside it.
#include <cstdint>
#include <span>

#include "checks/check_result.h"

namespace kestrova::fuzz {

// Afterwards: nothing outside the output folder was created or changed; the
// salvage reported, in file order, exactly the records that stand at their
// own offset with a name of 1 to 13 bytes and a size not negative (but for
// those inside a recovered photo), each with the outcome its bytes call for;
// the output folder holds exactly the recovered photos, each a whole copy of
// its bytes in the input with its entry's checksum, under its stored name
// or, for a name recovered before (letter case ignored), another one of at
// most 13 characters; and no temporary file is left.
Problem checkAlbumSalvage(std::span<const std::uint8_t> albumBytes);

}  // namespace kestrova::fuzz
