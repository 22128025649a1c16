// The segmentation job: the current arch of the open case is cut along the accepted outline network
// into one tooth per listed slot and the gum; the gum's holes are closed by plugs kept apart, each
// tooth is stitched to its hole's new border and given its root, and the whole result goes into the
// case's segmentation of that arch. The acceptance step starts it on its worker with "BUSY" raised and
// its network editor disabled; the job clears "BUSY" on every way out.
//
// Steps work on the step's working descriptor W; the case's descriptor S changes only when the job
// succeeds (then W is reset). Notices go to the main loop, the save question is asked on the main
// thread while the worker waits, and the only lock taken is the GUI mutex round the layer lists.
#pragma once

#include <functional>

class applicationInterface;
class toothSegmentationDescriptor;

namespace RIR
{
namespace GUI
{
class guiControllerInterface;
}
} // namespace RIR

enum SEGMENTATION_RESULT : int
{
    // S holds the new teeth, plugs, gum, outlines, local origins and network; state 106.
    SEGMENTATION_DONE = 0,
    // A cut left one side without faces (notice 1221), or a tooth had no cycle (1222): the notice ends
    // with text 63 and the tooth's crown number; W and S are left as they were.
    SEGMENTATION_CUT_FAILED = 1,
    // The gum hole filling gave a plug or outline count other than the hole count: notice 461.
    SEGMENTATION_HOLE_FILLING_FAILED = 2,
    // No application, state manager, open case, current model set or working descriptor: nothing done.
    SEGMENTATION_NOTHING_TO_CUT = 3,
};

struct segmentationJob
{
    // The state the job moves to on success: the tooth local-origin step.
    static const unsigned long LOCAL_ORIGIN_STATE = 106;
    // Translation ids of the job's texts.
    static const unsigned TEXT_CUT_FAILED = 1221, TEXT_NO_CYCLE = 1222, TEXT_TOOTH = 63,
                          TEXT_HOLE_FILLING_FAILED = 461, TEXT_SAVE_CASE = 458;

    // Settings, state manager, texts and the open case (its current arch and model set).
    applicationInterface* app = nullptr;
    // W: the separation container's working descriptor.
    toothSegmentationDescriptor* working = nullptr;
    // Whose mutex is held round fillLayerComboboxes (none: run without it).
    RIR::GUI::guiControllerInterface* gui = nullptr;
    // The set-up toolbar's layer lists filled again (called with the GUI mutex held); may be empty.
    std::function<void()> fillLayerComboboxes;
    // The step window redrawn at the end of every way out; may be empty.
    std::function<void()> refreshStep;
};

// Runs the job to its end on the calling thread (the step's worker).
SEGMENTATION_RESULT segmentTeeth(const segmentationJob& job);
