// The practice-system integration mode: when the settings' "CustomizationId" is the practice system's
// keyword, or the practice system started the program with its command line, the main window hides the
// menu items the practice system takes over (update check, web pages, tablet export) and the scanner
// data trees, and opens a new case for a handed-over patient with the two model files. The caption is
// never changed.
#pragma once

#include "app/shell/commandLineImport.h"

class applicationInterface;
class gwLoadModels;

class thirdPartyIntegration
{
public:
    virtual ~thirdPartyIntegration() = default;

    // A "CustomizationId" of the keyword (any case): the menu items are to be hidden and, unless the
    // command line handed a patient over, the mode runs without a patient; true. Otherwise true when the
    // command line handed something over.
    bool isActive(applicationInterface* app);
    // The last step of the main window's init. Inactive: nothing. Active: the menu items hidden when so
    // marked; with a patient, a new case on the application's case (the patient's display name "id -
    // name second name") and its two model files imported into slots 0 and 1, with the work screen next
    // once they are in. apply itself changes no state, and the case's own reporting covers failures.
    void apply(applicationInterface* app);
    // On the main window: the update, web and tablet-export items and the separators beside the web
    // items hidden, the file and help menus' separators collapsed; then the load-models window's scanner
    // data trees hidden. Widgets the window does not have are passed over.
    void hideMenuItems(applicationInterface* app);

    // The window whose scanner data trees the mode hides: the main window's load-models step.
    void setLoadModelsWindow(gwLoadModels* window) { loadModels = window; }

    // Filled by the start routine's command-line import, before the main window's init.
    practiceHandOver handOver;

private:
    gwLoadModels* loadModels = nullptr;
};
