// Roveze start routine: the application, the program's registry entries, the main window with the file
// named on the command line, then the main loop.
#include "app/shell/application.h"
#include "app/shell/commandLine.h"
#include "app/shell/commandLineImport.h"
#include "app/shell/win1.h"
#include "platform/fileReplace.h"
#include "platform/largePages.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const char* const REGISTRY_KEY = "Software\\Korvalis\\Zelvar Roveze";

} // namespace

int main(int argc, char** argv)
{
    // A save past the file-size limit then fails and keeps the old file, instead of ending the
    // program with everything not yet saved.
    RIR::PLATFORM::keepRunningPastFileSizeLimit();
    // The jobs make and drop lists of megabytes again and again: freed ones serve the next.
    RIR::PLATFORM::keepFreedBlocksForReuse();

    // A caption file of the program folder names the product; without one the brand name stands.
    std::wstring caption = applicationInterface::findCaption();
    const bool titleFromCaption = !caption.empty();
    if (caption.empty())
        caption = win1::BRAND_CAPTION;
    application app("", caption);

    const std::vector<std::string> commandLine(argv + 1, argv + argc);
    app.setApplicationInfoIntoRegistry(REGISTRY_KEY, win1::PROGRAM_VERSION);

    win1 window(startArgumentOf(commandLine), titleFromCaption);
    window.appInterface = &app;
    app.setWinMainInterface(&window);
    // The practice system's call adds its patient to the database and hands the case over to the
    // integration mode, which the window applies at the end of its start.
    processCommandLine(argc, argv, &app, window.integration.handOver);
    // A driver that works the program from outside, as a person would, reads where its widgets are.
    if (const char* map = std::getenv("ROVEZE_WIDGET_MAP"))
        app.setWidgetMapFile(map, &window);
    // Its close ends the program with a normal end, and takes any dialog still open along.
    window.setMainWindow(true);
    app.addWin(&window);
    return app.mainLoop();
}
