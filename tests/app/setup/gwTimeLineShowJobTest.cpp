#include "app/setup/gwTimeLine.h"
#include "app/setup/setupDescriptor.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "tests/app/attachments/attachmentFixtures.h"
#include "tests/app/setup/timeLineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace time_line_test;
using RIR::MESH::EDITING::editMeshNode;
using point3 = RIR::MATH::point3<float>;
using matrix4 = RIR::MATH::matrix4<float>;

const char* const BRAND = "BrandA";
const char* const MODEL = "ModelA";

// A placed bracket of BrandA / ModelA on tooth position 0, its base 3 above the box tooth's top.
void placeBracket(bracketDescriptor& b, const char* brand = BRAND)
{
    b.fileName = "b11.bm";
    b.brand = brand;
    b.model = MODEL;
    b.index = 0;
    b.group = 0;
    b.mesh = new editMeshNode();
    attachment_test::blockTemplate(*b.mesh, 1.0f, 0.5f, 1.0f);
    b.placement.transform(matrix4().setTranslate(0.0f, 4.0f, 0.0f));
}

// The box tooth of position 0 lowered so that its top is at y = top.
void loweredBox(editMeshNode& node, float top)
{
    node.clear();
    roveze_test::box(node, 0.0f);
    node.getEditMesh().translate(point3(0.0f, top - 1.0f, 0.0f));
    node.getEditMesh().setSpatialIndexingStale();
}

TEST(gwTimeLineShowJob, aSetUpWithoutBracketsLeavesEveryDerivedListEmpty)
{
    timeLineHost h;
    // A derived bracket of an earlier time line travels with the stored layer.
    h.kase.authoring[0]->working.layers.front().derivedBrackets.emplace_back();
    h.kase.store(0);
    ASSERT_EQ(h.kase.setup(0).virtualSetup.layers.front().derivedBrackets.size(), 1u);
    h.show();
    ASSERT_EQ(h.w().getModifier()->getLayerCount(), 4u);
    for (std::uint64_t k = 0; k < 4; ++k)
        EXPECT_TRUE(h.w().getModifier()->getLayer(k)->derivedBrackets.empty()) << k;
}

// Per layer and bracket one derived bracket at the bracket's place: a copy without undercuts whose base lies on
// the tooth the layer has (its plug where the layer extracts it, its reduced crown where the layer reduces it),
// or a reset one when the bracket cannot be derived.
TEST(gwTimeLineShowJob, eachBracketGetsADerivedBracketLaidOntoItsToothOfTheLayer)
{
    struct row
    {
        const char* name;
        bool extracted;
        bool reduced;
        const char* brand;
        bool baseSelected;
        float top; // where the derived base lies; NAN: a reset derived bracket
    };
    const row rows[] = {
        {"the segmented crown", false, false, BRAND, true, 1.0f},
        {"extracted in the layer: the plug", true, false, BRAND, true, 0.5f},
        {"reduced in the layer: the reduced crown", false, true, BRAND, true, 0.7f},
        {"a brand missing from the library", false, false, "Gone", true, NAN},
        {"a mesh without selected vertices", false, false, BRAND, false, NAN},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        timeLineHost h;
        h.show();
        bracketModifier& editor = h.t.container->bracketEditor;
        ASSERT_NE(editor.brandList, nullptr);
        chooseListEntry(editor.brandList, L"BrandA");
        chooseListEntry(editor.modelList, L"ModelA");
        toothSegmentationDescriptor& teeth = h.kase.segmentation(0);
        vsLayerDescriptor& layer = *h.w().getModifier()->getLayer(1);
        loweredBox(*teeth.plugs.getModel(0), 0.5f);
        if (r.extracted)
            layer.toothExtracted[unsigned(teeth.toothIds[0])] = 1;
        if (r.reduced)
            loweredBox(*layer.ipr.teeth.getModel(0), 0.7f);
        layer.brackets.emplace_back();
        bracketDescriptor& bracket = layer.brackets.back();
        placeBracket(bracket, r.brand);
        if (!r.baseSelected)
            bracket.mesh->getEditMesh().deselectAllVertices();

        h.w().buildDerivedBrackets(teeth);
        ASSERT_EQ(layer.derivedBrackets.size(), 1u);
        const bracketDescriptor& derived = layer.derivedBrackets.front();
        if (std::isnan(r.top))
        {
            EXPECT_TRUE(derived.fileName.empty());
            EXPECT_TRUE(derived.brand.empty());
            EXPECT_TRUE(!derived.mesh || derived.mesh->vn() == 0);
            continue;
        }
        EXPECT_EQ(derived.brand, BRAND);
        EXPECT_EQ(derived.model, MODEL);
        EXPECT_TRUE(derived.fileName.empty());
        EXPECT_EQ(derived.thickness.cV(), 1.0f);
        ASSERT_TRUE(derived.mesh && derived.mesh->vn() > 0);
        const RIR::MESH::editMesh& mesh = derived.mesh->getEditMesh();
        unsigned onTooth = 0;
        for (unsigned v = 0; v < mesh.vn(); ++v)
            if (mesh.isVertSelected(v))
            {
                const point3 placed = attachment_test::placedVertex(derived, v);
                // The base vertices over the tooth (the skirt reaches a little beyond the block).
                if (std::fabs(placed.x) < 0.9f && std::fabs(placed.z) < 0.9f)
                {
                    EXPECT_NEAR(placed.y, r.top, 1e-3f) << v;
                    ++onTooth;
                }
            }
        EXPECT_GT(onTooth, 0u);
        // No undercut is left: the highest point over each base vertex is the block's top.
        EXPECT_NEAR(derived.mesh->computedBoundingBoxRef(false).max.y, 0.5f, 1e-3f);
    }
}

TEST(gwTimeLineShowJob, theBaseDirectionIsTheFittedPlanesNormalTurnedAgainstTheBaseNormals)
{
    editMeshNode block;
    attachment_test::blockTemplate(block, 1.0f, 0.5f, 1.0f);
    point3 dir(0, 0, 0);
    ASSERT_TRUE(bracketModifier::computeBaseDirection(block, dir));
    EXPECT_NEAR(dir.y, 1.0f, 1e-5f) << "the base's normals point down";
    // Fewer than three points span no plane: the direction is left as it was.
    block.getEditMesh().deselectAllVertices();
    block.getEditMesh().selectVert(0);
    block.getEditMesh().selectVert(1);
    point3 untouched(7, 7, 7);
    EXPECT_FALSE(bracketModifier::computeBaseDirection(block, untouched));
    EXPECT_EQ(untouched.x, 7.0f);
}

} // namespace
