// The load-models step of the ortho workflow: the framework's load-models window with two required
// slots, going on to the local-origin guess; its scanner buttons start the maker's scanner program.
//
// gwLoadOrthoModelsScanner.cpp: the scanner program's start.
#pragma once

#include "common/case/gwLoadModels.h"

class gwLoadOrthoModels : public gwLoadModels
{
public:
    // Slots 0 and 1 required; Next leads to the local-origin guess.
    static constexpr int OPTIONS = 10;
    static constexpr unsigned long NEXT_STATE = 4;

    explicit gwLoadOrthoModels(RIR::SYSTEM::winBase* parent) : gwLoadModels(parent, OPTIONS, NEXT_STATE) {}

    // Starts the scanner program unless it runs already; tells the person when it runs or is not installed.
    void launchScannerProgram();
};
