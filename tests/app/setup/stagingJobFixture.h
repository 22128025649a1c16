// One arch of an open case segmented into box teeth, staged by the staging job: its set-up data, the
// window's modifier and working set-up, and the gum work mesh with some vertices bound to each tooth.
#pragma once

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/setupDescriptor.h"
#include "app/setup/stagingJob.h"
#include "tests/app/documents/segmentationFixture.h"
#include "tests/app/setup/stagingFixture.h"

#include <string>
#include <vector>

namespace staging_test
{

// An application whose open case is an ortho case.
class caseApplication : public case_test::testApplication
{
public:
    workSheet* getWorkSheet() override { return &sheet; }
    orthoWorkSheet sheet;
};

struct stagedArch
{
    static const unsigned ARCH = 1;
    // Every BOUND_EVERY-th gum vertex is carried by a tooth.
    static const unsigned BOUND_EVERY = 10;

    caseApplication app;
    setupDescriptor& setup;
    boxArch arch;
    // The gum as segmented.
    RIR::MESH::EDITING::editMeshNode gum;
    std::vector<unsigned> answered;
    int answer = 0;
    int saves = 0;

    // teeth box teeth 4 apart along x, layers working layers (each placing every tooth as the base).
    stagedArch(unsigned teeth, unsigned layers)
        : setup(app.sheet.getOrthoModelSet(0)->setups[ARCH]), arch(layers, &setup.segmentation, ARCH)
    {
        documents_test::segment(setup.segmentation, teeth, 2, 2, 0.0f);
        setup.segmentation.toothIds.clear();
        for (unsigned k = 0; k < teeth; ++k)
            arch.addTooth(4.0f * float(k));
        virtualSetupModifier& modifier = arch.modifier;
        modifier.application = &app;
        gum.clone(setup.segmentation.gingiva.getModel(0));
        modifier.workMesh.clone(&gum);
        gIle& editor = modifier.gingivaEditor;
        editor.gingivaMesh = &modifier.workMesh;
        for (unsigned v = 0; v < gum.vn(); v += BOUND_EVERY)
        {
            float x = 0, y = 0, z = 0;
            gum.getvPos(v, x, y, z);
            editor.bindings[(v / BOUND_EVERY) % teeth].push_back({v, point3(x, y, z)});
        }
        int id = 1;
        for (vsLayerDescriptor& layer : arch.working.layers)
            layer.caption = L"L" + std::to_wstring(id++);
    }

    bool isBound(unsigned v) const { return v % BOUND_EVERY == 0; }

    stagingJob job()
    {
        stagingJob j;
        j.setup = &setup;
        j.modifier = &arch.modifier;
        j.working = &arch.working;
        j.arch = ARCH;
        j.answerer = [this](unsigned text, unsigned) {
            answered.push_back(text);
            return answer;
        };
        j.saveCase = [this] {
            ++saves;
            return true;
        };
        return j;
    }

    // The stored set-up as the window's show job leaves it: a copy of the working one.
    void storeWorking()
    {
        std::vector<std::string> files;
        arch.working.copyTo(setup.virtualSetup, files);
    }

    std::string scratchFolder()
    {
        std::string folder;
        app.getScratchFolder(folder);
        return folder;
    }
};

} // namespace staging_test
