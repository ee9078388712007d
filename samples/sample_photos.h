#pragma once
// Small, valid GIF pictures drawn from simple formulas, so the project ships
// no image: the demo's photos, and pictures for the tests to decode.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrova::samples {

struct SamplePhoto {
    const char* name;
    int width;
    int height;
    int pattern;  // which palette and which waves
    bool interlaced = false;
    int transparentIndex = -1;  // the palette index the GIF calls transparent; -1 for none
};

// The dozen `make demo` writes.
std::span<const SamplePhoto> demoPhotos();

// The GIF file: a 16-colour palette that shades from one hue to another,
// different per pattern, over waves of the pattern's own.
std::vector<std::uint8_t> sampleGif(const SamplePhoto& photo);

// The palette index of pixel x, y, and its red, green and blue.
int sampleIndex(const SamplePhoto& photo, int x, int y);
std::array<std::uint8_t, 3> sampleColour(const SamplePhoto& photo, int x, int y);

}  // namespace kestrova::samples
