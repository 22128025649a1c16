// One arch of an open case segmented into box teeth, staged by the staging job: its set-up data, the
// window's modifier and working set-up, and the gum work mesh, either prepared by the gum editor
// (its plug-in deforming the free vertices, a thread of its own) or with some vertices bound to each
// tooth by hand and the rest left in place.
#pragma once

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/setupDescriptor.h"
#include "app/setup/stagingJob.h"
#include "platform/fileSystem.h"
#include "tests/app/documents/segmentationFixture.h"
#include "tests/app/setup/stagingFixture.h"

#include <cstring>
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
    stagedArch(unsigned teeth, unsigned layers, bool gumEditor = false)
        : setup(app.sheet.getOrthoModelSet(0)->setups[ARCH]), arch(layers, &setup.segmentation, ARCH)
    {
        documents_test::segment(setup.segmentation, teeth, 2, 2, 0.0f);
        setup.segmentation.toothIds.clear();
        for (unsigned k = 0; k < teeth; ++k)
            arch.addTooth(4.0f * float(k));
        virtualSetupModifier& modifier = arch.modifier;
        modifier.application = &app;
        gIle& editor = modifier.gingivaEditor;
        editor.gingivaMesh = &modifier.workMesh;
        if (gumEditor)
        {
            gumAroundTheTeeth();
            editor.application = &app;
            EXPECT_TRUE(editor.run(&setup));
            EXPECT_TRUE(editor.surface != nullptr);
            gum.clone(&modifier.workMesh);
        }
        else
        {
            gum.clone(setup.segmentation.gingiva.getModel(0));
            modifier.workMesh.clone(&gum);
            for (unsigned v = 0; v < gum.vn(); v += BOUND_EVERY)
            {
                float x = 0, y = 0, z = 0;
                gum.getvPos(v, x, y, z);
                editor.bindings[(v / BOUND_EVERY) % teeth].push_back({v, point3(x, y, z)});
            }
        }
        int id = 1;
        for (vsLayerDescriptor& layer : arch.working.layers)
            layer.caption = L"L" + std::to_wstring(id++);
    }

    void gumAroundTheTeeth() { gumAroundBoxTeeth(setup.segmentation); }

    // The tooth position carrying gum vertex v, or TOOTH_COUNT.
    unsigned carrier(unsigned v) const
    {
        const gIle& editor = arch.modifier.gingivaEditor;
        for (unsigned t = 0; t < gIle::TOOTH_COUNT; ++t)
            for (const gIle::binding& b : editor.bindings[t])
                if (b.vertex == v)
                    return t;
        return gIle::TOOTH_COUNT;
    }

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

inline std::size_t stageFilesIn(const std::string& folder)
{
    std::vector<RIR::PLATFORM::folderEntry> entries;
    RIR::PLATFORM::findMatching(folder + "/tlm_*.tmp", entries);
    return entries.size();
}

inline bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// Three box teeth and three layers: layer 1 moves tooth 0 by 1 along x, layer 2 turns tooth 1 by 12 degrees
// about z, layer 3 moves tooth 0 on by 0.2.
struct threeLayers : stagedArch
{
    explicit threeLayers(bool gumEditor = false) : stagedArch(3, 3, gumEditor)
    {
        arch.setLayer(1, 0, {{toothStep::MOVE, 0, 1.0f}});
        arch.setLayer(2, 0, {{toothStep::MOVE, 0, 1.0f}});
        arch.setLayer(2, 1, {{toothStep::TURN, 2, 12.0f}});
        arch.setLayer(3, 0, {{toothStep::MOVE, 0, 1.2f}});
        arch.setLayer(3, 1, {{toothStep::TURN, 2, 12.0f}});
        arch.working.labels.emplace_back();
        storeWorking();
    }
};

} // namespace staging_test
