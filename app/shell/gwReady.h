// The ready screen, shown while no case is open. It is built as the step window it will be, without a
// trackball; its visibility follows the main window's rule, and it draws nothing of its own yet.
#pragma once

#include "common/wizard/gwAppWindowInterface.h"

class gwReady : public gwAppWindowInterface
{
public:
    explicit gwReady(RIR::SYSTEM::winBase* parent) : gwAppWindowInterface(parent, nullptr, CAM_MODE_TRACKBALL) {}
};
