// The first image of a GIF, through giflib's record-by-record reading, so
// that the frames after it (an animation's) are never decoded.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "platform/picture/picture.h"
#include "platform/picture/picture_libraries.h"

namespace kestrova::platform {
namespace {

using picture::PictureLibraries;

// A picture this large is not a photo to preview; its pixels would take 48 MiB.
// The image inside the logical screen is held to it too: a tiny screen may
// claim an image of four billion pixels, which would take seconds to decode.
constexpr std::int64_t mostPixels = 16 * 1024 * 1024;

// What giflib reads from: a file's bytes from its position on, up to a
// length, through a buffer (giflib asks for a few bytes at a time).
class ByteSource {
public:
    ByteSource(FileHandle file, std::int64_t length) : file_(file), left_(length) {}

    // Copies from the buffer and refills it when it runs dry, so one request can span two file
    // reads: with 2 bytes held and 5 wanted, it copies 2, refills, then copies 3. A result below
    // wanted means that the length is used up, the file ended or a read failed.
    int read(GifByteType* into, int wanted)
    {
        int got = 0;
        while (got < wanted && (at_ < held_ || refill())) {
            const int taken = std::min(wanted - got, held_ - at_);
            std::copy_n(buffer_.begin() + at_, taken, into + got);
            at_ += taken;
            got += taken;
        }
        return got;
    }

private:
    bool refill()
    {
        // Asking for no more than left_ keeps the reading inside the GIF even where the file goes
        // on after it: with full reads, a length of 20000 is taken as 16384 bytes, then 3616, then
        // none.
        const auto asked = static_cast<std::size_t>(std::min<std::int64_t>(buffer_.size(), left_));
        const long read = asked > 0 ? fileServices().read(file_, buffer_.data(), asked) : 0;
        if (read <= 0)
            return false;
        left_ -= read;
        held_ = static_cast<int>(read);
        at_ = 0;
        return true;
    }

    FileHandle file_;
    std::int64_t left_;
    std::array<GifByteType, 16384> buffer_{};
    int held_ = 0;
    int at_ = 0;
};

// giflib calls back through a plain function; UserData is the pointer given to DGifOpen, here
// decodeGif's ByteSource.
int readBytes(GifFileType* gif, GifByteType* into, int wanted)
{
    return static_cast<ByteSource*>(gif->UserData)->read(into, wanted);
}

// Owns the open GIF and closes it on destruction. The records are read forwards only, so a reader
// serves for one call of firstImage.
class GifReader {
public:
    GifReader(const PictureLibraries& gif, GifFileType* file) : gif_(gif), file_(file) {}
    ~GifReader()
    {
        if (file_)
            gif_.DGifCloseFile(file_, nullptr);
    }
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;

    std::optional<Picture> firstImage();

private:
    bool readExtension();
    std::optional<Picture> readImage();

    const PictureLibraries& gif_;
    GifFileType* file_;
    int transparent_ = NO_TRANSPARENT_COLOR;
};

std::optional<Picture> GifReader::firstImage()
{
    // file_ is null when DGifOpen failed. The product is taken in 64 bits because a screen of
    // 65535 x 65535 would overflow an int. The limit applies to the logical screen, which sets the
    // size of the picture, not to the image on it.
    if (!file_ || file_->SWidth <= 0 || file_->SHeight <= 0 ||
        std::int64_t{file_->SWidth} * file_->SHeight > mostPixels)
        return std::nullopt;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (gif_.DGifGetRecordType(file_, &record) == GIF_ERROR)
            return std::nullopt;
        if (record == IMAGE_DESC_RECORD_TYPE)
            return readImage();
        // The record that ends a GIF also stops here, so a file with no image gives nullopt.
        if (record != EXTENSION_RECORD_TYPE || !readExtension())
            return std::nullopt;
    }
}

// Only a graphic control block matters: it names the transparent colour.
bool GifReader::readExtension()
{
    int code = 0;
    GifByteType* block = nullptr;
    if (gif_.DGifGetExtension(file_, &code, &block) == GIF_ERROR)
        return false;
    // block[0] is the count of data bytes and the data follows it. A control block without a
    // transparent colour gives NO_TRANSPARENT_COLOR, which is negative and so matches no pixel
    // index.
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        GraphicsControlBlock control{};
        if (gif_.DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            transparent_ = control.TransparentColor;
    }
    // The extension must be read to its end, where giflib gives a null block; otherwise the next
    // DGifGetRecordType would take leftover data for a record type.
    while (block) {
        if (gif_.DGifGetExtensionNext(file_, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

std::optional<Picture> GifReader::readImage()
{
    if (gif_.DGifGetImageDesc(file_) == GIF_ERROR)
        return std::nullopt;
    const GifImageDesc& image = file_->Image;
    const ColorMapObject* colours = image.ColorMap ? image.ColorMap : file_->SColorMap;
    if (!colours || image.Width <= 0 || image.Height <= 0 || std::int64_t{image.Width} * image.Height > mostPixels)
        return std::nullopt;
    Picture picture{file_->SWidth, file_->SHeight, {}};
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
    for (std::size_t alpha = 3; alpha < picture.rgba.size(); alpha += 4)
        picture.rgba[alpha] = 0xFF;

    // An interlaced image comes in four passes over the rows.
    struct Pass {
        int first, step;
    };
    constexpr Pass interlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    constexpr Pass sequential[] = {{0, 1}};
    const auto passes = image.Interlace ? std::span<const Pass>(interlaced) : std::span<const Pass>(sequential);
    // Rows below the screen are never shown; a single pass stops before them.
    const int shownRows = std::clamp(picture.height - image.Top, 0, image.Height);
    const int decodedRows = image.Interlace ? image.Height : shownRows;
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
    for (const Pass& pass : passes) {
        for (int row = pass.first; row < decodedRows; row += pass.step) {
            if (gif_.DGifGetLine(file_, line.data(), image.Width) == GIF_ERROR)
                return std::nullopt;
            const int y = image.Top + row;
            for (int column = 0; column < image.Width; ++column) {
                const int x = image.Left + column;
                const int index = line[static_cast<std::size_t>(column)];
                if (y >= picture.height || x >= picture.width || index == transparent_ || index >= colours->ColorCount)
                    continue;
                const GifColorType& colour = colours->Colors[index];
                std::uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
                pixel[0] = colour.Red;
                pixel[1] = colour.Green;
                pixel[2] = colour.Blue;
            }
        }
    }
    return picture;
}

}  // namespace

std::optional<Picture> decodeGif(FileHandle file, std::int64_t length)
{
    const PictureLibraries* gif = picture::pictureLibraries();
    if (!gif)
        return std::nullopt;
    ByteSource source(file, length);
    int error = 0;
    // reader is declared after source, so it is destroyed first and giflib closes the file while
    // its UserData still points to a live object.
    GifReader reader(*gif, gif->DGifOpen(&source, readBytes, &error));
    return reader.firstImage();
}

}  // namespace kestrova::platform
