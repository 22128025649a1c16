// The network of the acceptance step: W's drawn outlines merged into pieces, the edges that join them
// and one cycle per tooth, as the step's editor holds them and the segmentation job cuts along them.
#pragma once

class toothSegmentationDescriptor;

namespace RIR
{
namespace SYSTEM
{
class callBack;
}
} // namespace RIR

// W's outlines that have points, in slot order, merged where neighbours run within mergeDistance, each
// piece simplified within simplifyTolerance (0: not at all); W's cycles and network editor (its pieces on
// W's gingiva model, each closed when it alone makes its cycle, and its edges) rebuilt. The editor's
// enabled flag is left as it was.
void mergeDrawnOutlines(toothSegmentationDescriptor& w, float mergeDistance, float simplifyTolerance,
                        RIR::SYSTEM::callBack* progress);
