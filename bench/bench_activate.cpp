// The teeth-position step in its headless tool host: showing a layer of an arch of 14 teeth of 30,000
// faces each (per tooth a copy smoothed 40 times for its normals, the face tree, the distance set-up),
// and one finished movement of one tooth with the gum following: its 1/14 of a 200,000-vertex gum moved
// rigidly, the gum's normals and face tree recomputed (the surface solve itself is bench_gingiva's).
// Targets: below 0.5 s and below 50 ms; the movement then took 65-105 ms, 47 ms of it building the
// gum's face tree of 400,000 faces anew, which it now refits (goal 30 ms).
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "bench/peakMemory.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/spatial/aabbtreeEditMesh.h"
#include "tests/common/tools/toolHost.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

namespace
{

using namespace RIR;
using MESH::EDITING::editMeshNode;
using wizard = gwWizardContainerTeethPosition;
using point3 = MATH::point3<float>;

const unsigned TEETH = 14;
// 2 x 100 x 150 = 30,000 faces a tooth.
const unsigned RINGS = 100, SEGMENTS = 150;
// 800 x 250 = 200,000 gum vertices.
const unsigned GUM_ALONG = 800, GUM_ACROSS = 250;
const float TOOTH_PITCH = 8.0f;

// A closed sphere-like crown of radius 3 at (cx, 0, 3): the poles are rings of tiny radius.
void crown(editMeshNode& node, float cx)
{
    const float pi = 3.14159265f;
    for (unsigned i = 0; i <= RINGS; ++i)
    {
        const float polar = pi * (0.001f + 0.998f * float(i) / float(RINGS));
        for (unsigned j = 0; j < SEGMENTS; ++j)
        {
            const float a = 2.0f * pi * float(j) / float(SEGMENTS);
            node.addVertex(cx + 3.0f * std::sin(polar) * std::cos(a), 3.0f * std::sin(polar) * std::sin(a),
                           3.0f + 3.0f * std::cos(polar));
        }
    }
    for (unsigned i = 0; i < RINGS; ++i)
        for (unsigned j = 0; j < SEGMENTS; ++j)
        {
            const unsigned a = i * SEGMENTS + j, b = i * SEGMENTS + (j + 1) % SEGMENTS;
            node.addTriFace(a, b + SEGMENTS, b);
            node.addTriFace(a, a + SEGMENTS, b + SEGMENTS);
        }
}

// The gum: a strip along the teeth, flat at z 0.
void gumStrip(editMeshNode& node)
{
    const float length = TOOTH_PITCH * float(TEETH);
    for (unsigned i = 0; i < GUM_ALONG; ++i)
        for (unsigned j = 0; j < GUM_ACROSS; ++j)
            node.addVertex(length * float(i) / float(GUM_ALONG - 1) - 4.0f, 8.0f * float(j) / float(GUM_ACROSS - 1) - 4.0f,
                           0.0f);
    for (unsigned i = 0; i + 1 < GUM_ALONG; ++i)
        for (unsigned j = 0; j + 1 < GUM_ACROSS; ++j)
        {
            const unsigned a = i * GUM_ACROSS + j;
            node.addTriFace(a, a + GUM_ACROSS + 1, a + 1);
            node.addTriFace(a, a + GUM_ACROSS, a + GUM_ACROSS + 1);
        }
}

struct activationCase
{
    activationCase()
    {
        toothSegmentationDescriptor& s = sheet.getOrthoModelSet(0)->setups[0].segmentation;
        for (unsigned p = 0; p < TEETH; ++p)
        {
            const float cx = TOOTH_PITCH * float(p);
            s.toothIds.push_back(int(p));
            crown(*s.teeth.getModel(p), cx);
            crown(*s.rootedTeeth.getModel(p), cx);
            s.localOrigoStates[p].rigidTranslate(point3(cx, 0.0f, 3.0f));
        }
        t.host.app.openCase = &sheet;
        c = t.container;
        t.enter(wizard::TOOL_STATE);
        c->workingSetups[0].layers.emplace_back();
        virtualSetupModifier& m = *c->archModifiers[0];
        gumStrip(m.workMesh);
        m.gingivaEditor.gingivaMesh = &m.workMesh;
        // The gum beside each tooth is bound to it.
        for (unsigned v = 0; v < m.workMesh.vn(); ++v)
        {
            const point3 at = m.workMesh.getEditMesh().vPos(v);
            const unsigned p = std::min(TEETH - 1, unsigned(std::max(0.0f, (at.x + 4.0f) / TOOTH_PITCH)));
            m.gingivaEditor.bindings[p].push_back({v, at});
        }
    }
    orthoWorkSheet sheet;
    roveze_test::toolHost<wizard> t{static_cast<CAM::trackballNode*>(nullptr)};
    wizard* c = nullptr;
};

activationCase& theCase()
{
    static std::unique_ptr<activationCase> made(new activationCase());
    return *made;
}

void activateLayer(benchmark::State& state)
{
    activationCase& k = theCase();
    // The activation's own timing line goes to the standard output; kept out of the report.
    std::ostringstream lines;
    std::streambuf* out = std::cout.rdbuf(lines.rdbuf());
    const double start = roveze_bench::startPeak();
    bool shown = true;
    for (auto _ : state)
        shown = k.c->activateLayer(1, 0) && shown;
    std::cout.rdbuf(out);
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
    if (!shown || k.c->getModelsCount(0) != TEETH || !k.c->getModel(0, 0) || !k.c->getModel(0, 0)->getEditMesh().getFaceTree())
    {
        state.SkipWithError("the layer's teeth were not shown with their face trees");
        return;
    }
    state.counters["faces"] = double(k.c->getModel(0, 0)->fn()) * double(k.c->getModelsCount(0));
}

// Empty when the gum vertices bound to tooth 0 stand where its placement puts them, and, with the tree
// flag, the gum's face tree is up to date and holds them.
const char* wrongGum(activationCase& k, bool withTree)
{
    virtualSetupModifier& m = *k.c->archModifiers[0];
    const MATH::matrix4<float> placed = k.c->getModelData(0, 0)->placement.getCurrentMatrix();
    const auto* tree = m.workMesh.getEditMesh().getFaceTree();
    if (withTree && (!tree || m.workMesh.getEditMesh().isFaceTreeStale() || !tree->tree.root))
        return "the gum's face tree is not up to date";
    for (const gIle::binding& b : m.gingivaEditor.bindings[0])
    {
        const point3 expected = b.reference * placed, at = m.workMesh.getEditMesh().vPos(b.vertex);
        if ((expected - at).length() > 1e-4f)
            return "a gum vertex of the moved tooth did not follow it";
        if (withTree)
        {
            const MATH::SPATIAL::nodeBox& box = tree->tree.root->box;
            for (int a = 0; a < 3; ++a)
                if (at[a] < box.min[a] || at[a] > box.max[a])
                    return "the gum's face tree does not hold a moved vertex";
        }
    }
    return nullptr;
}

void finishMovementWithTheGum(benchmark::State& state)
{
    activationCase& k = theCase();
    std::ostringstream lines;
    std::streambuf* out = std::cout.rdbuf(lines.rdbuf());
    k.c->activateLayer(1, 0);
    std::cout.rdbuf(out);
    // Argument 1: the gum's face tree is rebuilt (the tree flag, set but while animation frames are made).
    k.c->archModifiers[0]->treeFlag.setValue(state.range(0) != 0);
    // The first movement after the activation builds the gum's tree when it has none; the others refit it.
    float step = 0.1f;
    k.c->getModelData(0, 0)->placement.translateWrtXLocalAxis(step);
    step = -step;
    k.c->finishMovement();
    // A marking query leaves its mark on the root, which only a new build clears.
    const auto* tree = k.c->archModifiers[0]->workMesh.getEditMesh().getFaceTree();
    if (tree && tree->tree.root)
    {
        MATH::SPATIAL::bbtree<MATH::SPATIAL::editMeshFaceWrap>::nodeList leaves;
        tree->tree.collectLeavesInSphere(0.0f, 0.0f, 0.0f, 1.0f, leaves);
    }
    const double start = roveze_bench::startPeak();
    for (auto _ : state)
    {
        k.c->getModelData(0, 0)->placement.translateWrtXLocalAxis(step);
        step = -step;
        k.c->finishMovement();
    }
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
    // Once more, looked at: the gum bound to the moved tooth goes with it.
    const unsigned carried = k.c->archModifiers[0]->gingivaEditor.bindings[0].front().vertex;
    const point3 before = k.c->archModifiers[0]->workMesh.getEditMesh().vPos(carried);
    k.c->getModelData(0, 0)->placement.translateWrtXLocalAxis(step);
    k.c->finishMovement();
    const point3 after = k.c->archModifiers[0]->workMesh.getEditMesh().vPos(carried);
    k.c->getModelData(0, 0)->placement.translateWrtXLocalAxis(-step);
    k.c->finishMovement();
    if (!((after - before).length() > 0.5f * std::fabs(step)))
        state.SkipWithError("the gum did not follow the tooth");
    state.counters["gumVertices"] = double(k.c->archModifiers[0]->workMesh.vn());
    state.counters["carried"] = double(k.c->archModifiers[0]->gingivaEditor.bindings[0].size());
    if (const char* wrong = wrongGum(k, state.range(0) != 0))
        state.SkipWithError(wrong);
    else if (state.range(0) != 0 && !k.c->archModifiers[0]->workMesh.getEditMesh().getFaceTree()->tree.root->isVisited())
        state.SkipWithError("the gum's face tree was built anew instead of refitted");
}

} // namespace

BENCHMARK(activateLayer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(finishMovementWithTheGum)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);
