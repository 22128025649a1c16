// The staging of one arch's set-up, run on the time-line window's worker with "BUSY" raised: the
// arch's time line is made again from the working set-up's layers (the fewest stages per layer pair
// within the target layer's limits, one record and one model file per stage, the items of every
// layer as nodes), and limits changed in the window go back into the stored set-up, the user then
// asked whether to save the case. Questions and messages go through the job's answerer, which shows
// them on the main thread while the job waits holding no GUI mutex. The window's own steps after the
// staging (the layer lists, starting anew, the view) are not part of it.
#pragma once

#include "app/setup/virtualSetupModifier.h"

#include <functional>

class setupDescriptor;
class virtualSetupDescriptor;

namespace RIR
{
namespace SYSTEM
{
class callBack;
}
} // namespace RIR

enum STAGING_RESULT : int
{
    // The time line holds the arch's stages.
    STAGING_DONE = 0,
    // A stage model file could not be written: the time line was reset (its files deleted), message
    // 59 shown, "BUSY" cleared.
    STAGING_WRITE_FAILED = 1,
    // No set-up data, modifier or working set-up, or a modifier of the other arch: nothing done.
    STAGING_NOTHING_TO_STAGE = 2,
};

struct stagingJob
{
    static const unsigned TEXT_WRITE_FAILED = 59, TEXT_SAVE_CASE = 458;

    // The arch's set-up data in the case's current model set: its segmentation is staged, its time
    // line filled, its stored virtual set-up takes the working limits.
    setupDescriptor* setup = nullptr;
    // The window's modifier of the arch, whose layers are those of working.
    virtualSetupModifier* modifier = nullptr;
    // The window's working set-up.
    virtualSetupDescriptor* working = nullptr;
    // 0 upper, 1 lower.
    unsigned arch = 0;
    // The 3-D label editor's part; empty: no stage carries labels.
    virtualSetupModifier::stageLabelMaker labelEditor;
    // May be null.
    RIR::SYSTEM::callBack* progress = nullptr;
    // Shows a translation text in a message box of the given type on the main thread and answers
    // the button chosen; may be empty (no box, answer 0).
    std::function<int(unsigned textId, unsigned boxType)> answerer;
    // Writes the case's case.xml after a Yes to the save question; may be empty.
    std::function<bool()> saveCase;
};

// Runs the job to its end on the calling thread.
STAGING_RESULT stageSetup(const stagingJob& job);
