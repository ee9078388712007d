#pragma once
// Photo lists as tests write and read them: by their names and sizes.
#include <cstdint>
#include <string>
#include <vector>

#include "builder/photo_list.h"

namespace kestrova::testing {

// The names in this order, each of the size at its place (0 where none is given).
inline builder::PhotoList photoList(const std::vector<std::string>& names, const std::vector<std::int32_t>& sizes = {})
{
    builder::PhotoList photos;
    for (std::size_t k = 0; k < names.size(); ++k)
        photos.push_back({names[k], k < sizes.size() ? sizes[k] : 0});
    return photos;
}

inline std::vector<std::string> photoNames(const builder::PhotoList& photos)
{
    std::vector<std::string> names;
    for (const builder::Photo& photo : photos)
        names.push_back(photo.name);
    return names;
}

inline std::vector<std::int32_t> photoSizes(const builder::PhotoList& photos)
{
    std::vector<std::int32_t> sizes;
    for (const builder::Photo& photo : photos)
        sizes.push_back(photo.size);
    return sizes;
}

}  // namespace kestrova::testing
