// browse: the album's photos on a full screen, to look through, preview and
// extract some of into the current folder.
#include <memory>

#include "browser/album_browser.h"
#include "cli/album_session.h"
#include "cli/command_table.h"
#include "cli/messages.h"
#include "kit/terminal_link.h"
#include "kit/video.h"
#include "platform/ncurses/ncurses_terminal.h"
#include "platform/path_parts.h"
#include "ui/screen_setup.h"

namespace kestrova::cli {

ExitStatus runBrowse(const Invocation& invocation)
{
    const std::string& albumPath = invocation.album;
    // Everything that can refuse the album does so before the screen opens.
    AlbumSession session;
    if (const ExitStatus opened = session.open(albumPath); opened != ExitStatus::success)
        return opened == ExitStatus::photoFailed ? ExitStatus::cannotOpen : opened;
    // Opened once: every photo goes into this folder, whatever happens to its path meanwhile.
    const platform::FileHolder here(platform::fileServices().openFolder("."));
    if (!here.isOpen()) {
        reportProblem("cannot open the current directory");
        return ExitStatus::cannotOpen;
    }

    const std::unique_ptr<platform::Terminal> terminal = platform::makeNcursesTerminal();
    kit::useTerminal(*terminal);
    ui::setupScreen(25);
    if (kit::displayClass() < kit::vgaDisplay) {
        ui::leaveScreen();
        reportProblem("browse needs a terminal that shows colours");
        return ExitStatus::usageError;
    }
    browser::AlbumBrowser view(session.album(), session.entries(), platform::splitPath(albumPath).name,
                               platform::FolderHandle{here.get()});
    const browser::BrowseEnding ending = view.runAlbumBrowser();
    ui::leaveScreen();
    if (ending == browser::BrowseEnding::couldNotStart) {
        reportProblem("the view could not be opened: memory is short");
        return ExitStatus::photoFailed;
    }
    return ending == browser::BrowseEnding::extractionFailed ? ExitStatus::photoFailed : ExitStatus::success;
}

}  // namespace kestrova::cli
