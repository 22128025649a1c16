// The work screen, shown while a case is open and no tool runs. It is built as the step window it will
// be, on the main window's trackball; its visibility follows the main window's rule, and it draws
// nothing of its own yet.
#pragma once

#include "common/wizard/gwAppWindowInterface.h"

class gwWork : public gwAppWindowInterface
{
public:
    gwWork(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball)
        : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL)
    {
    }
};
