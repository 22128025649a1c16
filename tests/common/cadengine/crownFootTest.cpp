// The lowest crown foot on stretches of scanned gum with crowns (a palate, a vestibule fold, a border
// coming up onto the crowns, dense and coarse scans, each in a frame of its own) and on shapes
// without crowns.
#include "common/cadengine/crownFoot.h"

#include "tests/common/cadengine/closingChecks.h"
#include "tests/common/cadengine/crownedGum.h"
#include "tests/common/tools/archMesh.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

using namespace RIR;
using MATH::matrix4;
using MATH::point3;
using MESH::EDITING::editMeshNode;
using roveze_test::gumStrip;
using roveze_test::stripScan;

namespace
{

matrix4<float> ownFrame()
{
    matrix4<float> m = matrix4<float>::IDENTITY().getRotateDeg(70.0f, 0.3f, -0.8f, 0.5f);
    m(3, 0) = 12.0f, m(3, 1) = -40.0f, m(3, 2) = 7.0f;
    return m;
}

// The found foot lies within this of the lowest corner of a crown face.
const float FOOT_TOLERANCE = 0.25f;

struct stripTraits
{
    bool upper, palate, fold, frame;
    float blend, borderRise, spacing, noise;
};

// The four crowns on a strip of gum with those traits.
void makeStrip(const stripTraits& t, stripScan& scan)
{
    gumStrip s;
    s.crowns = roveze_test::fourCrowns();
    s.upper = t.upper, s.palate = t.palate, s.fold = t.fold, s.blend = t.blend;
    s.borderRise = t.borderRise, s.spacing = t.spacing, s.noise = t.noise;
    if (t.frame)
        s.frame = ownFrame();
    roveze_test::makeGumStrip(s, scan);
}

const stripTraits SHARP = {false, false, false, false, 0.0f, -1.0f, 0.25f, 0.02f};
const stripTraits FOLD = {false, false, true, true, 0.0f, -1.0f, 0.25f, 0.02f};
const stripTraits PALATE = {true, true, false, true, 0.0f, -1.0f, 0.25f, 0.02f};
const stripTraits COARSE = {true, true, true, true, 0.3f, -1.0f, 0.6f, 0.02f};

} // namespace

TEST(crownFoot, theLowestFootOfCrownsOnGumInEveryFrame)
{
    const struct
    {
        const char* name;
        stripTraits strip;
    } cases[] = {
        {"lower, sharp creases", SHARP},
        {"lower, shallow creases", {false, false, false, true, 0.6f, -1.0f, 0.25f, 0.02f}},
        {"lower, vestibule fold under the feet", FOLD},
        {"upper with a palate", PALATE},
        {"upper, border up onto the crowns", {true, false, false, true, 0.0f, 18.0f, 0.25f, 0.02f}},
        {"dense", {false, false, true, true, 0.3f, -1.0f, 0.1f, 0.02f}},
        {"coarse", COARSE},
        {"without noise", {false, true, false, false, 0.0f, -1.0f, 0.25f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        stripScan scan;
        makeStrip(c.strip, scan);
        float found = 0.0f;
        ASSERT_TRUE(CADENGINE::lowestCrownFoot({&scan.mesh.getEditMesh()}, scan.occlusal, found));
        EXPECT_NEAR(found, scan.lowestCrown, FOOT_TOLERANCE);
        // The occlusal direction's length does not count.
        float scaled = 0.0f;
        ASSERT_TRUE(CADENGINE::lowestCrownFoot({&scan.mesh.getEditMesh()}, scan.occlusal * 3.0f, scaled));
        EXPECT_FLOAT_EQ(scaled, found);
    }
}

TEST(crownFoot, theFootHoldsHoweverSharplyItsCreaseMustBendAndHowFarItIsFollowed)
{
    // Started only where it bends most, a foot's crease is followed along its shallower rest. Not
    // followed at all it breaks off, and the folds of the gum that the ways down meet through its gaps
    // are no feet. Followed over the faintest bends it runs on into the fold under it, and the way down
    // leaves it where its bend eases.
    const struct
    {
        const char* name;
        stripTraits strip;
        float creaseCurvature, creaseFollow;
    } cases[] = {
        {"sharpest bends, lower", SHARP, -1.2f, -0.2f},
        {"sharpest bends, vestibule fold", FOLD, -1.2f, -0.2f},
        {"sharpest bends, palate", PALATE, -1.2f, -0.2f},
        {"sharpest bends, coarse", COARSE, -1.2f, -0.2f},
        {"not followed, coarse", COARSE, -0.5f, -0.5f},
        {"followed over the faintest bends, coarse", COARSE, -0.5f, -0.04f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        stripScan scan;
        makeStrip(c.strip, scan);
        CADENGINE::crownFootSettings settings;
        settings.creaseCurvature = c.creaseCurvature, settings.creaseFollow = c.creaseFollow;
        float found = 0.0f;
        ASSERT_TRUE(CADENGINE::lowestCrownFoot({&scan.mesh.getEditMesh()}, scan.occlusal, found, settings));
        EXPECT_NEAR(found, scan.lowestCrown, FOOT_TOLERANCE);
    }
}

TEST(crownFoot, theLowestCrownDecidesWhateverItsShapeAndTheFacesOrientation)
{
    // One crown sunk 1.5 mm deeper than the others, tipped, turned or with four cusps; the faces
    // turned inwards read alike.
    const struct
    {
        const char* name;
        float tip, turn;
        int cusps;
        bool inwards;
    } cases[] = {
        {"upright", 0.0f, 0.0f, 1, false},
        {"tipped", 0.15f, 0.0f, 1, false},
        {"turned", 0.0f, 0.5f, 1, false},
        {"four cusps", 0.0f, 0.0f, 2, false},
        {"faces turned inwards", 0.0f, 0.3f, 2, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gumStrip s;
        s.crowns = roveze_test::fourCrowns();
        s.crowns[2].tip = c.tip, s.crowns[2].turn = c.turn;
        s.crowns[2].cuspsAlong = s.crowns[2].cuspsAcross = c.cusps;
        s.crowns[2].halfAcross = 4.6f;
        s.frame = ownFrame();
        stripScan scan, deeper;
        roveze_test::makeGumStrip(s, scan);
        s.crowns[2].height += 1.5f;
        s.crowns[2].halfAcross = 5.6f;
        roveze_test::makeGumStrip(s, deeper);
        ASSERT_LT(deeper.lowestCrown, scan.lowestCrown - 0.3f) << "the wider crown's foot lies lower on the gum";
        if (c.inwards)
        {
            MESH::editMesh& m = deeper.mesh.getEditMesh();
            for (unsigned f = 0; f < m.fn(); ++f)
                std::swap(m.F2V(f, 1), m.F2V(f, 2));
        }
        float found = 0.0f;
        ASSERT_TRUE(CADENGINE::lowestCrownFoot({&deeper.mesh.getEditMesh()}, deeper.occlusal, found));
        EXPECT_NEAR(found, deeper.lowestCrown, FOOT_TOLERANCE);
    }
}

TEST(crownFoot, theLowestOverSeveralModels)
{
    gumStrip s;
    s.crowns = roveze_test::fourCrowns();
    stripScan high, low;
    roveze_test::makeGumStrip(s, high);
    s.crest = 6.0f;
    roveze_test::makeGumStrip(s, low);
    ASSERT_LT(low.lowestCrown, high.lowestCrown - 3.0f);
    editMeshNode empty;
    float found = 0.0f;
    ASSERT_TRUE(CADENGINE::lowestCrownFoot({&high.mesh.getEditMesh(), nullptr, &empty.getEditMesh(),
                                            &low.mesh.getEditMesh()},
                                           high.occlusal, found));
    EXPECT_NEAR(found, low.lowestCrown, FOOT_TOLERANCE);
}

TEST(crownFoot, shapesWithoutCrownsShowNoFoot)
{
    editMeshNode sphere, dome, tube, flat, box, wavy;
    roveze_test::makeSphere(sphere, 10.0f, 64, 48);
    roveze_test::makeSphere(dome, 10.0f, 64, 48);
    roveze_test::cutFacesWhere(dome.getEditMesh(), [](const point3<float>& p) { return p.y < 0.0f; });
    roveze_test::makeArch(tube, 96, 24);
    roveze_test::addQuadGrid(flat.getEditMesh(), 30, 20, 0.0f);
    roveze_test::box(box, 0.0f, 3.0f);
    for (unsigned v = 0; v < box.vn(); ++v)
        box.getEditMesh().vPos(v) *= 8.0f;
    // Gum rolling gently, 1 mm up and down every 12 mm, as an edentulous ridge does.
    roveze_test::addQuadGrid(wavy.getEditMesh(), 60, 20, 0.0f);
    for (unsigned v = 0; v < wavy.vn(); ++v)
    {
        point3<float>& p = wavy.getEditMesh().vPos(v);
        p.z = std::sin(p.x * 0.52f) - 0.02f * (p.y - 10.0f) * (p.y - 10.0f);
    }
    const struct
    {
        const char* name;
        editMeshNode* node;
    } cases[] = {{"sphere", &sphere}, {"dome", &dome}, {"arch tube", &tube},
                 {"flat", &flat},     {"box", &box},   {"rolling gum", &wavy}};
    for (const auto& c : cases)
        for (const point3<float>& up : {point3<float>(0, 1, 0), point3<float>(0, -1, 0), point3<float>(0, 0, 1),
                                        point3<float>(0, 0, -1)})
        {
            SCOPED_TRACE(std::string(c.name) + " along " + std::to_string(up.y) + " " + std::to_string(up.z));
            float found = 12345.0f;
            EXPECT_FALSE(CADENGINE::lowestCrownFoot({&c.node->getEditMesh()}, up, found));
            EXPECT_EQ(found, 12345.0f) << "untouched";
        }
    float found = 12345.0f;
    gumStrip s;
    s.crowns = roveze_test::fourCrowns();
    stripScan scan;
    roveze_test::makeGumStrip(s, scan);
    EXPECT_FALSE(CADENGINE::lowestCrownFoot({&scan.mesh.getEditMesh()}, point3<float>(0, 0, 0), found))
        << "no direction";
    EXPECT_FALSE(CADENGINE::lowestCrownFoot({}, scan.occlusal, found)) << "no model";
    EXPECT_EQ(found, 12345.0f);
}
