// A two-arch case for the teeth-position step: per arch four box teeth 4 apart along x on a gum strip
// (tooth list, local origins, the tooth, rooted-tooth and plug stores, the gum with the teeth cut out),
// the scan of the arch (the strip with the boxes), optionally a stored set-up with layers; and the step
// bound to it, headless in a tool host or in a real window under Xvfb.
#pragma once

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "tests/app/documents/segmentationFixture.h"
#include "tests/app/setup/stagingFixture.h"
#include "tests/common/tools/toolFrame.h"
#include "tests/common/tools/toolHost.h"

#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace teeth_position_test
{

using wizard = gwWizardContainerTeethPosition;
using staging_test::boxArch;
using staging_test::toothStep;

struct teethPositionCase
{
    static constexpr unsigned ARCHES = 2;
    static constexpr unsigned TEETH = 4;
    // Centre of box tooth position p along x.
    static float toothX(unsigned p) { return 4.0f * float(p); }

    // Both arches segmented unless told otherwise; an unsegmented arch has only its scan.
    explicit teethPositionCase(bool upperSegmented = true, bool lowerSegmented = true)
    {
        const bool segmented[ARCHES] = {upperSegmented, lowerSegmented};
        orthoModelSet& scans = set();
        for (unsigned arch = 0; arch < ARCHES; ++arch)
        {
            scanOf(*scans.getMesh(arch, false));
            authoring[arch].reset(new boxArch(0, &setup(arch).segmentation, arch));
            if (segmented[arch])
                segment(arch);
        }
        scans.getFlags().setFlag(modelSet::MODELS_LOADED);
    }

    orthoModelSet& set() { return *sheet.getOrthoModelSet(0); }
    setupDescriptor& setup(unsigned arch) { return set().setups[arch]; }
    toothSegmentationDescriptor& segmentation(unsigned arch) { return setup(arch).segmentation; }

    // The arch as the segmentation leaves it: complete, with box crowns (and rooted teeth) whose local
    // origins sit on the boxes, tori for plugs, and the strip as the gum.
    void segment(unsigned arch)
    {
        toothSegmentationDescriptor& s = segmentation(arch);
        s.reset();
        documents_test::segment(s, TEETH, 2, 2, 0.0f);
        s.toothIds.clear();
        for (unsigned p = 0; p < TEETH; ++p)
            authoring[arch]->addTooth(toothX(p));
        staging_test::gumAroundBoxTeeth(s);
    }

    // The case's stored set-up of the arch gets layers layers captioned L1, L2, ..., each placing the
    // teeth as the base layer does until setLayer moves them; store() again after setLayer.
    void storeLayers(unsigned arch, unsigned layers)
    {
        virtualSetupDescriptor& w = authoring[arch]->working;
        for (unsigned k = 0; k < layers; ++k)
        {
            w.layers.emplace_back();
            w.layers.back().caption = L"L" + std::to_wstring(w.layers.size());
        }
        store(arch);
    }
    // Tooth position in stored layer (1 the first) placed by the toolbox steps from its local origin.
    void setLayer(unsigned arch, std::uint64_t layer, unsigned position, const std::vector<toothStep>& steps)
    {
        authoring[arch]->setLayer(layer, position, steps);
        store(arch);
    }
    void store(unsigned arch)
    {
        std::vector<std::string> files;
        authoring[arch]->working.copyTo(setup(arch).virtualSetup, files);
    }

    // The scan: the strip with the four boxes standing on it.
    static void scanOf(RIR::MESH::EDITING::editMeshNode& scan)
    {
        staging_test::gumStrip(scan);
        for (unsigned p = 0; p < TEETH; ++p)
            roveze_test::box(scan, toothX(p));
    }

    orthoWorkSheet sheet;
    // Where each arch's segmentation and stored set-up are written (its own working set-up and
    // modifier are the stored set-up's draft, not the step's).
    std::array<std::unique_ptr<boxArch>, ARCHES> authoring;
};

// The step headless in a tool host, the case open in its application.
struct teethPositionHost
{
    explicit teethPositionHost(bool upperSegmented = true, bool lowerSegmented = true)
        : kase(upperSegmented, lowerSegmented)
    {
        t.host.app.openCase = &kase.sheet;
        c = t.container;
    }
    ~teethPositionHost()
    {
        if (c)
            c->waitForWorker();
    }
    // The step shown as the program shows it (a fresh start, then the tree worker from the source, waited
    // for).
    void show(std::int32_t source = wizard::SOURCE_CASE)
    {
        c->setupSource = source;
        t.enter(wizard::TOOL_STATE);
    }
    // The tree worker's job from the source on the calling thread, as New or the project reader starts
    // it (busy first); the working set-ups stay as they are before it.
    void build(std::int32_t source)
    {
        c->setupSource = source;
        t.states.busy.setValue(true);
        c->buildTree();
    }
    applicationInterface& app() { return t.host.app; }

    // Outlives the step, which follows the case's show-model mode.
    teethPositionCase kase;
    roveze_test::toolHost<wizard> t{static_cast<RIR::CAM::trackballNode*>(nullptr)};
    wizard* c = nullptr;
};

// The step in a real window under Xvfb, the case open in its application; frames drawn by f.draw(c).
struct teethPositionFrame
{
    explicit teethPositionFrame(bool upperSegmented = true, bool lowerSegmented = true)
        : kase(upperSegmented, lowerSegmented)
    {
        f.app.openCase = &kase.sheet;
        if (f.opened)
            c = f.add<wizard>(static_cast<RIR::CAM::trackballNode*>(nullptr));
    }
    // The case's models let go of the window's renderer before the window goes.
    ~teethPositionFrame()
    {
        if (c)
            c->waitForWorker();
        kase.sheet.setRender(nullptr);
    }
    // The step's state entered and frames drawn until the tree worker has ended; the last frame.
    std::vector<std::uint8_t> show(std::int32_t source = wizard::SOURCE_CASE)
    {
        c->setupSource = source;
        return f.shoot(c, wizard::TOOL_STATE);
    }

    teethPositionCase kase;
    roveze_test::toolFrame f;
    wizard* c = nullptr;
};

// A label "L" appended to labels on the model of type and index, its anchor (the origin of its placement)
// at the point, without a mesh.
inline label3dDescriptor& appendLabelAt(std::list<label3dDescriptor>& labels, std::int32_t type, std::uint64_t index,
                                        const RIR::MATH::point3<float>& at)
{
    labels.emplace_back();
    label3dDescriptor& label = labels.back();
    label.prefix = "L";
    label.sceneObjectType = type;
    label.index = index;
    label.group = 7;
    label.traMatrix.setTranslate(at);
    return label;
}

// The middle of the top of the model's box.
inline RIR::MATH::point3<float> topOf(RIR::MESH::EDITING::editMeshNode& model)
{
    const RIR::MATH::axisAlignedBox3<float> box = model.computedBoundingBoxRef(false);
    return RIR::MATH::point3<float>(box.getCenter().x, box.max.y, box.getCenter().z);
}

} // namespace teeth_position_test
