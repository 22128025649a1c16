#include "app/bases/virtualBaseComputation.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "tests/app/bases/archStripFixture.h"
#include "tests/app/bases/liveFaces.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseComputation;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

const char* const styleNames[] = {"Parallel", "ABO", "Tweed", "Ricketts", "ABO2013"};

// A crowned strip wide enough to have vertices well away from its cut border.
void addWideArch(editMeshNode& arch, float height)
{
    roveze_test::addArchStrip(arch, height, 14, 24, 5, 3);
}

// Both arches of a style built and welded; the outputs start empty, as the step hands them in.
struct weldedPair
{
    weldedPair(int type, bool flat)
    {
        addWideArch(upper, 6);
        addWideArch(lower, -6);
        c.setUpperArchFromBorder(&upper);
        c.setLowerArchFromBorder(&lower);
        c.buildBase(virtualBaseComputation::baseType(type), true, flat);
        testing::internal::CaptureStdout();
        c.makeBaseMeshes(&upperOut, &lowerOut, nullptr, nullptr);
        smoothTrace = testing::internal::GetCapturedStdout();
    }
    editMeshNode upper, lower, upperOut, lowerOut;
    virtualBaseComputation c;
    std::string smoothTrace;
};

unsigned linesSaying(const std::string& text, const std::string& line)
{
    std::istringstream in(text);
    unsigned count = 0;
    for (std::string l; std::getline(in, l);)
        count += l == line ? 1 : 0;
    return count;
}

// The live edges with fewer than two faces.
unsigned borderEdges(const editMesh& m)
{
    unsigned count = 0;
    for (unsigned e = 0; e < m.en(); ++e)
        count += !m.isEdgeDeleted(e) && m.E2FNUM(e) < 2 ? 1 : 0;
    return count;
}

// The arch vertices farther than distance from every vertex of the arch's cut border.
std::vector<unsigned> awayFromBorder(editMeshNode& arch, float distance)
{
    editMesh& m = arch.getEditMesh();
    m.computeEdges(false);
    m.computeVE(true);
    std::vector<unsigned> edges;
    RIR::MESH::EDITING::UTILS::getBoundaryEdges(arch, edges);
    std::vector<unsigned> away;
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        bool far = true;
        for (unsigned e : edges)
            for (unsigned end = 0; end < 2; ++end)
                far = far && (m.vPos(m.E2V(e, end)) - m.vPos(v)).length() > distance;
        if (far)
            away.push_back(v);
    }
    return away;
}

} // namespace

// Each style, flat and automatic border: one closed manifold piece per arch whose arch part away from
// the seam is the arch placed by the frame and taken back by it.
TEST(virtualBaseComputationMesh, eachStyleWeldsEachArchIntoOneClosedPiece)
{
    for (int type = virtualBaseComputation::PARALLEL; type <= virtualBaseComputation::ABO2013; ++type)
        for (const bool flat : {true, false})
        {
            const std::string name = std::string(styleNames[type]) + (flat ? " flat" : " automatic");
            SCOPED_TRACE(name);
            weldedPair w(type, flat);
            EXPECT_EQ(linesSaying(w.smoothTrace, "smooth"), 2u);
            editMeshNode* inputs[] = {&w.upper, &w.lower};
            editMeshNode* outputs[] = {&w.upperOut, &w.lowerOut};
            for (int k = 0; k < 2; ++k)
            {
                SCOPED_TRACE(k == 0 ? "upper" : "lower");
                editMesh& out = outputs[k]->getEditMesh();
                ASSERT_GE(roveze_test::liveFaces(out), 100u);
                EXPECT_EQ(borderEdges(out), 0u);
                std::vector<unsigned> nonManifold;
                EXPECT_TRUE(RIR::MESH::EDITING::UTILS::isMeshManifold(out, nonManifold));
                std::vector<unsigned> singular;
                RIR::MESH::EDITING::UTILS::getSingularVert(out, singular);
                EXPECT_TRUE(singular.empty());
                std::vector<unsigned> sizes;
                EXPECT_EQ(roveze_test::countPieces(out, sizes), 1u);

                editMeshNode placed;
                placed.clone(inputs[k]);
                placed.transform(w.c.baseFrame);
                const std::vector<unsigned> away = awayFromBorder(*inputs[k], 3.5f);
                ASSERT_GT(away.size(), 50u);
                for (unsigned v : away)
                {
                    ASSERT_LT(v, out.vn());
                    EXPECT_EQ(out.vPos(v), w.c.baseFrame * placed.getEditMesh().vPos(v)) << v;
                }
            }
        }
}

// A base rim far inside the arch's border leaves no ring between them: nothing is joined and the
// output keeps what it held.
TEST(virtualBaseComputationMesh, aRingThatCannotBeBuiltLeavesTheOutput)
{
    editMeshNode arch;
    addWideArch(arch, 0);
    const M4 frame = virtualBaseComputation::defaultBaseFrame();
    arch.transform(frame);
    editMesh& a = arch.getEditMesh();
    a.computeEdges(false);
    a.computeVE(true);
    a.selectAllFaces();
    std::vector<unsigned> edges, border;
    RIR::MESH::EDITING::UTILS::getBoundaryEdges(arch, edges);
    ASSERT_TRUE(RIR::MESH::EDITING::UTILS::getVertLoopBoundary(arch, edges, border));
    a.deselectAllFaces();

    // A small open box in the arch's bay: its rim is the only border.
    editMeshNode solid;
    roveze_test::build(solid.getEditMesh(), 8,
                       {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
    const P3 corners[] = {P3(-0.1f, -0.1f, -2), P3(0.1f, -0.1f, -2), P3(0.1f, 0.1f, -2), P3(-0.1f, 0.1f, -2),
                          P3(-0.1f, -0.1f, 0),  P3(0.1f, -0.1f, 0),  P3(0.1f, 0.1f, 0),  P3(-0.1f, 0.1f, 0)};
    for (unsigned v = 0; v < 8; ++v)
        solid.getEditMesh().vPos(v) = corners[v];
    solid.getEditMesh().computeEdges(false);
    solid.getEditMesh().computeVE(true);

    editMeshNode output;
    roveze_test::build(output.getEditMesh(), 3, {{0, 1, 2}});
    const editMesh before = output.getEditMesh();
    testing::internal::CaptureStdout();
    EXPECT_EQ(virtualBaseComputation::joinArchAndBase(&arch, &solid, border, &output, nullptr, false, frame), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(roveze_test::sameMesh(output.getEditMesh(), before));
}
