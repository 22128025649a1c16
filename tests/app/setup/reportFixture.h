// An application with an open ortho case and a translation table whose text of id n is "T<n>", and
// set-up layers with placed, extracted and reduced teeth, for the set-up report tests.
#pragma once

#include "app/documents/exporterSettings.h"
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "tests/common/case/caseFixtures.h"

#include <string>
#include <vector>

namespace report_test
{

class reportApplication : public case_test::testApplication
{
public:
    reportApplication()
    {
        sheet.setApplication(this);
        translations.assign(1, std::vector<std::wstring>(700));
        for (unsigned id = 0; id < translations[0].size(); ++id)
            translations[0][id] = L"T" + std::to_wstring(id);
    }
    workSheet* getWorkSheet() override { return &sheet; }
    orthoModelSet& firstSet() { return *sheet.getOrthoModelSet(0); }
    // The arch's segmented teeth, in list order.
    void segmentTeeth(unsigned arch, const std::vector<int>& teeth) { firstSet().setups[arch].segmentation.toothIds = teeth; }
    orthoWorkSheet sheet;
};

inline vsLayerDescriptor& addLayer(virtualSetupDescriptor& setup, const std::wstring& caption)
{
    setup.layers.emplace_back();
    setup.layers.back().caption = caption;
    return setup.layers.back();
}

// The tooth state at list position moved by the rotation (degrees about x, y, z) and translation.
inline void place(vsLayerDescriptor& layer, unsigned position, float rx, float ry, float rz, float tx, float ty,
                  float tz)
{
    layer.toothManipulatorState[position].transform(RIR::MESH::EDITING::MANIPULATOR::EULER_XYZ, rx, ry, rz, tx,
                                                    ty, tz, true, true);
}

inline void reduce(vsLayerDescriptor& layer, unsigned a, unsigned b, float thickness)
{
    iprRecord record;
    record.toothAbsIndex0 = a;
    record.toothAbsIndex1 = b;
    record.thickness = thickness;
    layer.ipr.records.push_back(record);
}

} // namespace report_test
