/*
 * Draws pictures from sine waves and wraps them as GIF files. For a file, the palette comes first,
 * then the pixel indices in stored row order, packed as LZW codes and split into blocks. The index
 * and colour lookups use the same two formulas as the file, so a decoder's output can be compared
 * with them, and a change to a formula moves both sides together.
 */
#include "sample_photos.h"

#include <algorithm>
#include <cmath>

namespace kestrova::samples {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr SamplePhoto demo[] = {
    {"SUNSET.GIF", 96, 64, 0},   {"HARBOUR.GIF", 120, 80, 1}, {"MEADOW.GIF", 80, 60, 2},
    {"GLACIER.GIF", 128, 96, 3}, {"DUNES.GIF", 100, 50, 4},   {"LIGHTHSE.GIF", 64, 96, 5},
    {"ORCHARD.GIF", 90, 90, 6},  {"CANYON.GIF", 140, 70, 7},  {"BRIDGE.GIF", 110, 60, 8},
    {"AURORA.GIF", 128, 64, 9},  {"VILLAGE.GIF", 72, 72, 10}, {"TIDEPOOL.GIF", 84, 56, 11},
};

void put16(Bytes& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// A 16-colour palette that shades from one hue to another, different per picture.
Bytes palette(int pattern)
{
    Bytes table;
    for (int i = 0; i < 16; ++i) {
        const double t = i / 15.0;
        // Twelve steps of 0.52 make 6.24, almost a full turn, so patterns 0 to 11 spread around
        // the colour circle and 12 would nearly repeat 0.
        const double phase = pattern * 0.52;
        // A sine between -1 and 1 gives 0 to 254, which fits the byte.
        table.push_back(static_cast<std::uint8_t>(127 + 127 * std::sin(phase + t * 3.0)));
        table.push_back(static_cast<std::uint8_t>(127 + 127 * std::sin(phase + 2.0 + t * 2.0)));
        table.push_back(static_cast<std::uint8_t>(127 + 127 * std::sin(phase + 4.0 + t * 1.5)));
    }
    return table;
}

int pixel(int pattern, int x, int y, int width, int height)
{
    const double u = static_cast<double>(x) / width;
    const double v = static_cast<double>(y) / height;
    const double wave = std::sin(u * (3 + pattern) * 3.14159) * std::cos(v * (2 + pattern % 5) * 3.14159);
    // The slope adds up to 0.6 and the wave up to 0.4, so the value stays within 0 to 1. At pixel
    // 0, 0 the wave is 0 and the value 0.2, which gives index 3.
    const double value = (pattern % 2 ? v : u) * 0.6 + (wave + 1) * 0.2;
    const int index = static_cast<int>(value * 16);
    // Must stay within 0 to 15, because imageData uses 16 and 17 as its clear and end codes.
    return index < 0 ? 0 : index > 15 ? 15 : index;
}

// LZW with 4-bit symbols, kept at 5-bit codes by a clear code before the
// table would grow: larger than real compression, but every decoder reads it.
class CodeWriter {
public:
    // Codes are packed from the low bit up. Clear code 16 followed by 3 makes 16 | 3 << 5 = 0x70:
    // one byte goes out and two bits wait for the next code.
    void code(int value)
    {
        bits_ |= static_cast<std::uint32_t>(value) << count_;
        count_ += 5;
        while (count_ >= 8) {
            data_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // Pads the last byte with zero bits. Nothing is reset, so no code may follow.
    Bytes finish()
    {
        if (count_ > 0)
            data_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
        return data_;
    }

private:
    Bytes data_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

// The rows in the order they are stored: top to bottom, or an interlaced
// image's four passes.
std::vector<int> storedRows(const SamplePhoto& sample)
{
    std::vector<int> rows;
    if (!sample.interlaced) {
        for (int y = 0; y < sample.height; ++y)
            rows.push_back(y);
        return rows;
    }
    // Start row and step of each pass. Ten rows are stored as 0 8, 4, 2 6, 1 3 5 7 9, each of them
    // once.
    constexpr int passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (const auto& [first, step] : passes) {
        for (int y = first; y < sample.height; y += step)
            rows.push_back(y);
    }
    return rows;
}

Bytes imageData(const SamplePhoto& sample)
{
    constexpr int clearCode = 16;
    constexpr int endCode = 17;
    constexpr int literalsPerClear = 14;  // codes 18..31 fill the 5-bit table
    CodeWriter writer;
    // Starting at the limit makes the stream open with a clear code.
    int sinceClear = literalsPerClear;
    for (const int y : storedRows(sample)) {
        for (int x = 0; x < sample.width; ++x) {
            if (sinceClear == literalsPerClear) {
                writer.code(clearCode);
                sinceClear = 0;
            }
            writer.code(pixel(sample.pattern, x, y, sample.width, sample.height));
            ++sinceClear;
        }
    }
    writer.code(endCode);
    return writer.finish();
}

}  // namespace

std::span<const SamplePhoto> demoPhotos() { return demo; }

Bytes sampleGif(const SamplePhoto& sample)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, sample.width);
    put16(out, sample.height);
    out.push_back(0xF3);  // global table of 16 colours, 8 bits per primary
    out.push_back(0);
    out.push_back(0);
    const Bytes colours = palette(sample.pattern);
    out.insert(out.end(), colours.begin(), colours.end());

    // Index 0 can be the transparent one, so only negative values mean none.
    if (sample.transparentIndex >= 0) {
        // A graphic control block: no delay, this index transparent.
        const Bytes control = {0x21, 0xF9, 4, 0x01, 0, 0, static_cast<std::uint8_t>(sample.transparentIndex), 0};
        out.insert(out.end(), control.begin(), control.end());
    }
    out.push_back(0x2C);
    put16(out, 0);
    put16(out, 0);
    put16(out, sample.width);
    put16(out, sample.height);
    // The interlace flag must agree with the order storedRows gives, or a decoder puts the rows in
    // the wrong places.
    out.push_back(sample.interlaced ? 0x40 : 0);
    out.push_back(4);  // minimum code size for 16 colours
    const Bytes data = imageData(sample);
    // Each block starts with its length in one byte, hence at most 255: 600 bytes become 255, 255
    // and 90. The zero length after the loop ends the list.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + length));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

int sampleIndex(const SamplePhoto& photo, int x, int y) { return pixel(photo.pattern, x, y, photo.width, photo.height); }

std::array<std::uint8_t, 3> sampleColour(const SamplePhoto& photo, int x, int y)
{
    const Bytes colours = palette(photo.pattern);
    // Three bytes per colour: index 5 starts at byte 15.
    const std::size_t at = static_cast<std::size_t>(sampleIndex(photo, x, y)) * 3;
    return {colours[at], colours[at + 1], colours[at + 2]};
}

}  // namespace kestrova::samples
