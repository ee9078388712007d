// What the preview says when its libraries cannot be had: the Debian package
// to install, exactly, whichever library is missing or too old.
#include <gtest/gtest.h>
#include <string>

#include "platform/picture/picture.h"
#include "platform/picture/picture_libraries.h"

namespace kestrova::platform::picture {
namespace {

// No system has a library of this name.
constexpr SharedLibrary absentGiflib{"libkestrova-absent-gif.so.7", "libgif7"};
constexpr SharedLibrary absentChafa{"libkestrova-absent-chafa.so.0", "libchafa0"};
// A library that loads but lacks the functions asked of it.
constexpr SharedLibrary oldGiflib{"libchafa.so.0", "libgif7"};
constexpr SharedLibrary oldChafa{"libgif.so.7", "libchafa0"};

TEST(PictureLibraries, AProblemNamesThePackagesToInstall)
{
    struct Case {
        SharedLibrary giflib, chafa;
        const char* problem;
    };
    const Case cases[] = {
        {absentGiflib, debianChafa, "Install libgif7 for previews."},
        {debianGiflib, absentChafa, "Install libchafa0 for previews."},
        {absentGiflib, absentChafa, "Install libchafa0 and libgif7 for previews."},
        {oldGiflib, debianChafa, "Install a newer libgif7 for previews."},
        {debianGiflib, oldChafa, "Install a newer libchafa0 for previews."},
        {absentGiflib, oldChafa, "Install libgif7 for previews."},
    };
    for (const Case& tried : cases) {
        const LoadedLibraries loaded = loadPictureLibraries(tried.giflib, tried.chafa);
        EXPECT_FALSE(loaded.functions) << tried.problem;
        EXPECT_EQ(loaded.problem, tried.problem);
    }
}

TEST(PictureLibraries, DebiansLibrariesLoadWithEveryFunction)
{
    const LoadedLibraries loaded = loadPictureLibraries(debianGiflib, debianChafa);
    ASSERT_TRUE(loaded.functions) << loaded.problem << " (the tests need libgif7 and libchafa0)";
    EXPECT_EQ(loaded.problem, "");
    EXPECT_EQ(picturesUnavailable(), std::nullopt);
}

}  // namespace
}  // namespace kestrova::platform::picture
