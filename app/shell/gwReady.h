// The ready screen, shown while no case is open: a step window without a trackball of its own to turn
// (the ready screen cannot be rotated). It opens the file named on the command line, once, with the
// first frame it draws. Its visibility follows the main window's rule.
#pragma once

#include "common/wizard/gwAppWindowInterface.h"

class gwReady : public gwAppWindowInterface
{
public:
    // Hidden until the main window's rule shows it.
    explicit gwReady(RIR::SYSTEM::winBase* parent);

    // The step window's init, its camera neither drawn as a gizmo nor moved by the mouse, GUI skin 4;
    // false when the step window's init fails.
    bool init() override;
    // Nothing to translate.
    void setGuiLanguage() override {}
    // The scene graph, then the main window's start argument: a ".ortho" file (any letter case) opens as
    // a case archive, a ".orthoipad" file as a tablet-viewer file, both going on to the work screen;
    // any other name opens nothing. The argument is emptied either way, so it opens at most once.
    void draw() override;
    // Nothing: the ready screen holds no data.
    void onNew() override {}

protected:
    // No axis gizmo, no widgets.
    bool widgetsInit() override { return true; }

private:
    void openStartArgument();
};
