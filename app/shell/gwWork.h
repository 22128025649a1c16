// The work screen, shown while a case is open and no tool runs (state 0): the current model set's two
// arches as the arch selection and the open-mouth flag arrange them, framed to fill the view, with the
// case information panel and the axis gizmo of the main window's trackball. Its visibility follows the
// main window's rule, which calls show each time the state becomes 0.
#pragma once

#include "common/case/gInfo.h"
#include "common/wizard/gwAppWindowInterface.h"

class orthoWorkSheet;
class win1;

class gwWork : public gwAppWindowInterface
{
public:
    // Hidden until the main window's rule shows it.
    gwWork(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);

    void setGuiLanguage() override;
    // The load-models step reset, visible, the information panel filled from the case, the set-up
    // layer lists selected again; with the mouth shown closed, the main window's closed-mouth display
    // (open-mouth transforms recomputed where allowed, both arches, front view).
    void show() override;
    using gWinInterface::show;
    // Trackball reset, left view, the information panel emptied.
    void onNew() override;
    // The main window's projection, the shown arches framed (the set-up animation's boxes while it
    // plays), then the scene graph.
    void draw() override;
    // The information panel emptied, then filled from sheet.
    void showCaseInfo(const orthoWorkSheet* sheet);

    // The axis gizmo, made by the step window (null before init).
    gAxis* axisPanel = nullptr;
    gInfo info;

protected:
    // The axis gizmo, then the information panel on the step's window; false when either fails.
    bool widgetsInit() override;
    // The current model set's delegate (handed the window's transform state and rendering context)
    // while the set-up animation plays or the set has one; otherwise
    // the two arches with the case's arrangement.
    void onLastMileRender() override;

private:
    orthoWorkSheet* openCase() const;
    win1* mainWindow() const;
};
