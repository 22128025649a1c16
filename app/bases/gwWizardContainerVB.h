// The virtual-base tool: a wizard container under the name "gVB", its steps not built yet, so it stays hidden.
#pragma once

#include "common/wizard/gwWizardContainer.h"

class gwWizardContainerVB : public gwWizardContainer
{
public:
    explicit gwWizardContainerVB(RIR::SYSTEM::winBase* parent)
        : gwWizardContainer(parent, "gVB", nullptr)
    {
    }
};
