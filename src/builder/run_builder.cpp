/*
 * Takes the builder from listing to finished album: it ends with 255 and a message when no photo
 * can be listed, and with 0 in every other case.
 */
#include "builder/run_builder.h"

#include "builder/build_run.h"
#include "builder/builder_dialog.h"
#include "builder/photo_list.h"

namespace kestrova::builder {

ui::RunEnding runBuilder()
{
    const PhotoListing listing = listPhotos();
    if (listing.names.empty() && listing.leftOut.unstorable > 0)
        return {255, "No *.GIF file in the current directory has a name an album can store!"};
    if (listing.names.empty())
        return {255, "No *.GIF files in the current directory!"};
    BuilderDialog dialog(measurePhotos(listing.names), listing.leftOut);

    if (dialog.runBuilderDialog() == keys::altB) {
        const std::string albumFileName = std::string(dialog.albumName()) + ".ALB";
        // A build result other than 1 ends just as leaving the dialog without Build does: 0 and no
        // message.
        if (runBuild(albumFileName, dialog.columns()) == 1)
            return {0, "Album file '" + albumFileName + "' built!"};
    }
    return {0, std::nullopt};
}

}  // namespace kestrova::builder
