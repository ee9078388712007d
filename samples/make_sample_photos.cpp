// Writes the demo's dozen sample GIF pictures into a folder.
#include <cstdio>
#include <string>

#include "sample_photos.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const kestrova::samples::SamplePhoto& sample : kestrova::samples::demoPhotos()) {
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
