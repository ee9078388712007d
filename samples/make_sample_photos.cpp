// Writes the demo's dozen sample GIF pictures into a folder, or one picture
// of a given size (SAMPLE.GIF) for timing the preview.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sample_photos.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    using kestrova::samples::SamplePhoto;
    std::vector<SamplePhoto> photos(kestrova::samples::demoPhotos().begin(), kestrova::samples::demoPhotos().end());
    if (argc == 4)
        photos = {{"SAMPLE.GIF", std::atoi(argv[2]), std::atoi(argv[3]), 3}};
    for (const SamplePhoto& sample : photos) {
        const std::string path = std::string(argv[1]) + "/" + sample.name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const std::vector<std::uint8_t> bytes = kestrova::samples::sampleGif(sample);
        const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (!file || std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
