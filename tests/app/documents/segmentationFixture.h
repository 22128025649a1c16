// A complete tooth segmentation of generated models, for the case documents' tests and benchmarks.
#pragma once

#include "app/segmentation/toothSegmentationDescriptor.h"
#include "tests/common/case/caseFixtures.h"

namespace documents_test
{

// A complete segmentation of teeth teeth in slots 1, 2, ...: tooth and plug tori of 2 toothRings x 20
// faces with outlines of twelve points, and a gum torus of 2 gumRings x 100 faces.
inline void segment(toothSegmentationDescriptor& segmentation, unsigned teeth, unsigned toothRings,
                    unsigned gumRings, float shift)
{
    for (unsigned k = 0; k < teeth; ++k)
    {
        segmentation.toothIds.push_back(int(k + 1));
        case_test::torus(*segmentation.teeth.getModel(k), toothRings, 20, shift + float(k));
        case_test::torus(*segmentation.plugs.getModel(k), toothRings, 20, shift + float(k), 4.0f);
        for (auto* lines : {&segmentation.userPolylines, &segmentation.cutPolylines})
            for (unsigned i = 0; i < 12; ++i)
                (*lines)[k + 1].controlPoints.emplace_back(RIR::MATH::point3<float>(float(i), shift, 0), i, 0u);
    }
    case_test::torus(*segmentation.gingiva.getModel(0), gumRings, 100, shift, 20.0f);
}

} // namespace documents_test
