#include "builder/run_builder.h"

#include "builder/build_run.h"
#include "builder/builder_dialog.h"
#include "builder/photo_list.h"

namespace kestrova::builder {

BuilderEnding runBuilder()
{
    photoNames = listPhotos();
    if (photoNames.empty())
        return {255, "No *.GIF files in the current directory!"};
    measurePhotos(photoNames);
    PhotoColumns columns;
    fillPhotoColumns(photoNames, columns);

    if (runBuilderDialog(columns, photoNames.size()) == keys::altB) {
        const std::string albumFileName = std::string(albumName.data()) + ".ALB";
        if (runBuild(albumFileName, columns) == 1)
            return {0, "Album file '" + albumFileName + "' built!"};
    }
    photoNames.clear();
    return {0, std::nullopt};
}

}  // namespace kestrova::builder
