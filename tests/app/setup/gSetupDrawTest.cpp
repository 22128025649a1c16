// The set-up's drawing in the main window, headless: each tooth under the world of its own position,
// the animated teeth and their items at the animation's stage pair, and a chosen stage's labels and
// items under the stage's tooth matrices and the arch's placement.
#include "app/setup/gSetup.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/setup/setupAnimation.h"
#include "app/setup/timeLineDescriptor.h"
#include "common/case/modelSet.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"
#include "tests/app/setup/setupFixture.h"
#include "tests/support/mathCompare.h"
#include "tests/support/panelApplication.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using RIR::MESH::EDITING::editMeshNode;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

using drawLog = std::vector<std::pair<std::string, M4>>;

// A node that notes, instead of drawing, its name and the world matrix it would be drawn under.
struct drawnNode : editMeshNode
{
    drawnNode(std::string name, drawLog& log) : name(std::move(name)), log(log) { getEditMesh().makeCube(); }
    void render(RIR::RENDERING::renderingContext* context) override
    {
        M4 world;
        context->transformStack->getCurrentTransformState(world);
        log.emplace_back(name, world);
    }
    std::string name;
    drawLog& log;
};

M4 moved(float x, float y, float z)
{
    M4 m = M4::IDENTITY();
    m.setTranslate(x, y, z);
    return m;
}

// got holds one matrix, want up to rounding.
void expectOneNear(const std::vector<M4>& got, const M4& want)
{
    ASSERT_EQ(got.size(), 1u);
    EXPECT_LT(RIR::MATH::maxDifference(got[0], want), 1e-4);
}

// The fixture toolset with an animation, every item switch on and each crown centred at the origin.
struct drawingTools : setup_test::fixtureSetupTools
{
    setupAnimation* getAnimation() override { return &animation; }
    bool showsItems(ITEM_KIND) const override { return true; }
    bool getToothCentre(unsigned, unsigned, RIR::MATH::point3<float>& centre) const override
    {
        centre = RIR::MATH::point3<float>(0.0f, 0.0f, 0.0f);
        return true;
    }
    setupAnimation animation;
};

// A gSetup on the drawing toolset over an open case, and a context that records nothing but the
// nodes' own notes; teeth 5 and 2 of the upper arch at positions 0 and 1.
struct drawingRun
{
    drawingRun()
    {
        app.openCase = &sheet;
        setup.setApplication(&app);
        setup.attach(&tools);
        tools.addTooth(0, 5, std::unique_ptr<editMeshNode>(new drawnNode("tooth5", log)));
        tools.addTooth(0, 2, std::unique_ptr<editMeshNode>(new drawnNode("tooth2", log)));
        state.initWorldMatrix(world);
        context.transformStack->pushTransformState(state, false);
    }
    ~drawingRun() { setup.attach(nullptr); }
    editMeshNode* item(const std::string& name)
    {
        return tools.keep(std::unique_ptr<editMeshNode>(new drawnNode(name, log)));
    }
    // The entries of the log named name, in order.
    std::vector<M4> drawn(const std::string& name) const
    {
        std::vector<M4> found;
        for (const auto& entry : log)
            if (entry.first == name)
                found.push_back(entry.second);
        return found;
    }

    roveze_test::panelApplication app;
    orthoWorkSheet sheet;
    drawingTools tools;
    gSetup setup;
    drawLog log;
    const M4 world = moved(1.0f, 2.0f, 3.0f);
    RIR::RENDERING::transformState state;
    roveze_test::recordingRenderer renderer;
    RIR::RENDERING::renderingContext context{&renderer, nullptr};
};

} // namespace

TEST(gSetupDraw, eachStageToothIsDrawnUnderTheWorldOfItsOwnPosition)
{
    drawingRun r;
    gSetup::toothWorlds worlds;
    for (unsigned p = 0; p < worlds.size(); ++p)
        worlds[p] = moved(100.0f * float(p), 0.0f, 0.0f);
    r.setup.drawStageTeeth(&r.context, 0, 1, worlds);
    // Tooth 2 comes first by number but sits at position 1.
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[0], std::make_pair(std::string("tooth2"), worlds[1]));
    EXPECT_EQ(r.log[1], std::make_pair(std::string("tooth5"), worlds[0]));
    r.log.clear();
    r.setup.drawStageTeeth(&r.context, 1, 1, worlds);
    EXPECT_TRUE(r.log.empty()) << "the lower arch has no teeth";
}

TEST(gSetupDraw, whilePlayingTheTeethAndTheirItemsFollowTheStagePairOfTheCurrentSegment)
{
    struct row
    {
        const char* name;
        unsigned nodes;
        std::uint64_t loop;
        int firstNode; // of the pair drawn; -1 when no teeth are drawn
    };
    const row rows[] = {
        {"one record is not animated", 1, 1, -1},
        {"the second pair of three", 3, 1, 1},
        {"past the last pair the loop starts at records 0 and 1", 3, 2, 0},
    };
    for (const row& c : rows)
    {
        SCOPED_TRACE(c.name);
        drawingRun r;
        // Stage k places position 1 at x = 10 (k + 1); node i shows layer i from stage 2 i.
        for (unsigned k = 0; k < 5; ++k)
        {
            r.tools.stages[0].emplace_back();
            r.tools.stages[0].back().toothMatrices[1] = moved(10.0f * float(k + 1), 0.0f, 0.0f);
        }
        for (unsigned i = 0; i < c.nodes; ++i)
        {
            r.tools.animation.nodes[0].emplace_back(new setupAnimation::node());
            r.tools.animation.nodes[0].back()->index = i;
            r.tools.animation.nodes[0].back()->stageIndex = 2 * i;
        }
        // The loop's segment, at fraction 0 (nodes without meshes blend nothing).
        r.tools.animation.play(std::array<setupAnimation::archView, setupAnimation::ARCHES>(), c.loop, 0.0f);
        r.tools.animation.panel.started.setValue(true);
        const M4 on = moved(0.0f, 1.0f, 0.0f);
        for (std::int32_t layer : {1, 2})
        {
            r.tools.attachments[{0, layer}].push_back({r.item("attachment" + std::to_string(layer)), on, 1});
            r.tools.attachments[{0, layer}].push_back({r.item("elsewhere"), on, stageItemNode::NO_TOOTH});
        }
        r.sheet.showModelMode.setValue(0);

        r.setup.drawSetup(&r.state, &r.context);

        if (c.firstNode < 0)
        {
            EXPECT_TRUE(r.drawn("tooth2").empty());
            continue;
        }
        // At fraction 0 the tooth sits at the pair's first stage, under the world.
        const M4 tooth = moved(10.0f * float(2 * c.firstNode + 1), 0.0f, 0.0f) * r.world;
        expectOneNear(r.drawn("tooth2"), tooth);
        // The items of the next record's layer, on their tooth.
        expectOneNear(r.drawn("attachment" + std::to_string(c.firstNode + 1)), on * tooth);
        EXPECT_TRUE(r.drawn("attachment" + std::to_string(2 - c.firstNode)).empty());
        EXPECT_TRUE(r.drawn("elsewhere").empty()) << "an item on no tooth moves with none";
    }
}

TEST(gSetupDraw, aChosenStageDrawsItsLabelsAndTheItemsWithFacesOnItsTeethAndThePlacement)
{
    drawingRun r;
    r.tools.stages[0].resize(2);
    setupStageRecord& stage = r.tools.stages[0][1];
    stage.layerIndex = 3;
    stage.toothMatrices[1] = moved(10.0f, 0.0f, 0.0f);
    const M4 own = moved(0.0f, 1.0f, 0.0f);
    stage.labels.push_back({r.item("label"), own, 1});
    r.tools.attachments[{0, 3}].push_back({r.item("attachment"), own, setupStageRecord::TOOTH_COUNT});
    editMeshNode* bare = r.item("bare");
    bare->clear();
    r.tools.brackets[{0, 3}].push_back({bare, own, 1});
    r.tools.selectedLayer[0] = 1;
    const M4 upper = moved(0.0f, 0.0f, 8.0f);
    r.sheet.getModelSet(0)->setOpenMouthTransforms(upper, moved(0.0f, 0.0f, -8.0f));
    r.sheet.openMouth.setValue(true);
    r.sheet.showModelMode.setValue(2);

    r.setup.drawSetup(&r.state, &r.context);

    EXPECT_EQ(r.drawn("label"), std::vector<M4>{own * stage.toothMatrices[1] * upper * r.world});
    EXPECT_EQ(r.drawn("attachment"), std::vector<M4>{own * upper * r.world}) << "on no tooth";
    EXPECT_TRUE(r.drawn("bare").empty()) << "an item without faces";
    EXPECT_TRUE(r.drawn("tooth2").empty()) << "the stage's teeth are in the arch model";
}
