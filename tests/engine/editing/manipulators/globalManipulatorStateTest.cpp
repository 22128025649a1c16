// The placement state: cubes, local moves, the shape transform, invalid lists, Euler angles,
// interpolation and the XML form.
#include "engine/editing/manipulators/globalManipulatorState.h"
#include "engine/io/xmlDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace
{

namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;
using MANIP::globalManipulatorState;
using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using RIR::MATH::matrix4;
using RIR::MATH::point3;

void expectNear(const point3<float>& a, const point3<float>& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(globalManipulatorStateTest, newStateIsTheUnitCubeWithIdentityTransform)
{
    globalManipulatorState s;
    ASSERT_TRUE(s.isValid());
    EXPECT_EQ(s.referenceShape, s.manipShape);
    EXPECT_EQ(s.manipShape[0], point3<float>(-0.5f, -0.5f, 0.5f));
    EXPECT_EQ(s.manipShape[6], point3<float>(0.5f, 0.5f, -0.5f));
    point3<float> scale;
    EXPECT_EQ(s.getShapeTransform(scale), matrix4<float>::IDENTITY());
    EXPECT_EQ(scale, point3<float>(1, 1, 1));
    EXPECT_EQ(s.getCenter(), point3<float>(0, 0, 0));
    point3<float> x, y, z;
    s.getShapeAxes(x, y, z);
    EXPECT_EQ(x, point3<float>(1, 0, 0));
    EXPECT_EQ(y, point3<float>(0, 1, 0));
    EXPECT_EQ(z, point3<float>(0, 0, 1));
}

TEST(globalManipulatorStateTest, localRotationTranslationAndScaling)
{
    globalManipulatorState s;
    s.rotateAboutZLocalAxis(90.0f, true);
    expectNear(s.manipShape[1], point3<float>(0.5f, 0.5f, 0.5f), 1e-6f);
    expectNear(s.getCenter(), point3<float>(0, 0, 0), 1e-6f);
    s.translateWrtXLocalAxis(3.0f);
    expectNear(s.getCenter(), point3<float>(0, 3, 0), 1e-6f);

    globalManipulatorState t;
    t.scaleWrtXLocalAxis(2.0f);
    for (const point3<float>& p : t.manipShape)
    {
        EXPECT_EQ(std::fabs(p.x), 1.0f);
        EXPECT_EQ(std::fabs(p.y), 0.5f);
        EXPECT_EQ(std::fabs(p.z), 0.5f);
    }
    point3<float> scale;
    const matrix4<float> m = t.getShapeTransform(scale);
    EXPECT_EQ(scale, point3<float>(2, 1, 1));
    EXPECT_FLOAT_EQ(m[0][0], 2.0f);
}

TEST(globalManipulatorStateTest, equalityIsBitForBit)
{
    globalManipulatorState a, b;
    a.manipShape[0].x = 0.0f;
    b.manipShape[0].x = -0.0f;
    EXPECT_TRUE(a != b);
    b.manipShape[0].x = 0.0f;
    EXPECT_TRUE(a == b);
}

TEST(globalManipulatorStateTest, matrixIsAppliedWithoutDivision)
{
    globalManipulatorState s;
    matrix4<float> m;
    m[0][3] = 5.0f; // w would no longer be 1
    m[3][0] = 1.0f;
    s.transform(m);
    EXPECT_EQ(s.manipShape[1], point3<float>(1.5f, -0.5f, 0.5f));
}

TEST(globalManipulatorStateTest, reAnchoringOnTheSameReferenceKeepsTheCube)
{
    globalManipulatorState s;
    s.rotateAboutYLocalAxis(0.4f, false);
    s.scaleWrtZLocalAxis(1.5f);
    s.translateWrtXLocalAxis(2.0f);
    globalManipulatorState moved(s);
    moved.setNewLocalOrigoState(globalManipulatorState());
    for (int i = 0; i < 8; ++i)
        expectNear(moved.manipShape[i], s.manipShape[i], 1e-5f);
    EXPECT_EQ(moved.referenceShape, globalManipulatorState().referenceShape);
}

// Random rotations, per-axis scales and translations: the shape transform carries every reference corner
// onto its current corner and reports the applied scale.
TEST(globalManipulatorStateTest, shapeTransformCarriesReferenceOntoCurrent)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f), factor(0.2f, 3.0f), shift(-50.0f, 50.0f);
    for (int run = 0; run < 200; ++run)
    {
        globalManipulatorState s;
        s.scaleWrtLocalAxis(point3<float>(factor(rng), factor(rng), factor(rng)));
        s.rigidTranslate(point3<float>(shift(rng), shift(rng), shift(rng)));
        s.makeReference();
        const point3<float> f(factor(rng), factor(rng), factor(rng));
        s.rotateAboutXLocalAxis(angle(rng), false);
        s.rotateAboutYLocalAxis(angle(rng), false);
        s.rotateAboutZLocalAxis(angle(rng), false);
        s.scaleWrtLocalAxis(f);
        s.translateWrtYLocalAxis(shift(rng));
        point3<float> scale;
        const matrix4<float> m = s.getShapeTransform(scale);
        point3<float> x, y, z;
        s.getShapeAxes(x, y, z);
        const float size = std::max(std::max(x.length(), y.length()), z.length()) + s.getCenter().length();
        for (int i = 0; i < 8; ++i)
        {
            const point3<float> image = s.referenceShape[i] * m;
            EXPECT_LT((image - s.manipShape[i]).length(), 1e-5f * size) << run << " corner " << i;
        }
        expectNear(scale, f, 1e-4f);
    }
}

// A state with other than eight points per list: nothing reads past its lists and nothing changes.
TEST(globalManipulatorStateTest, invalidStateIsLeftAlone)
{
    const std::vector<std::function<void(globalManipulatorState&)>> operations = {
        [](globalManipulatorState& s) { s.rotateAboutXLocalAxis(30, true); },
        [](globalManipulatorState& s) { s.translateWrtZLocalAxis(2); },
        [](globalManipulatorState& s) { s.scaleWrtYLocalAxis(2); },
        [](globalManipulatorState& s) { s.rigidTranslate(point3<float>(1, 1, 1)); },
        [](globalManipulatorState& s) { s.transform(matrix4<float>().setTranslate(1, 2, 3)); },
        [](globalManipulatorState& s) { s.makeReference(); },
        [](globalManipulatorState& s) { s.resetToReference(); },
        [](globalManipulatorState& s) { s.setNewLocalOrigoState(globalManipulatorState()); },
        [](globalManipulatorState& s) { s.transform(MANIP::EULER_XYZ, 1, 2, 3, 4, 5, 6, true, false); },
        [](globalManipulatorState& s) { s.lerp(s, globalManipulatorState(), 0.5f); },
    };
    for (std::size_t points : {0u, 7u, 9u})
    {
        globalManipulatorState s;
        s.rigidTranslate(point3<float>(3, 0, 0));
        s.manipShape.resize(points, point3<float>(1, 2, 3));
        ASSERT_FALSE(s.isValid());
        for (std::size_t i = 0; i < operations.size(); ++i)
        {
            globalManipulatorState t(s);
            operations[i](t);
            EXPECT_TRUE(t == s) << points << " points, operation " << i;
        }
        EXPECT_EQ(s.getShapeTransform(), matrix4<float>::IDENTITY());
        point3<float> rotation(7, 7, 7), translation(7, 7, 7), x, y, z;
        s.getCurrentEulerTransform(MANIP::EULER_XYZ, rotation, translation, true, true);
        EXPECT_EQ(rotation, point3<float>(0, 0, 0));
        EXPECT_EQ(translation, point3<float>(0, 0, 0));
        s.getShapeAxes(x, y, z);
        EXPECT_EQ(x, point3<float>(0, 0, 0));
        globalManipulatorState other;
        other.lerp(s, other, 0.5f);
        EXPECT_TRUE(other == globalManipulatorState());
        s.reset();
        EXPECT_TRUE(s.isValid());
    }
}

// --- Euler angles and interpolation ---

TEST(globalManipulatorStateTest, eulerFormOfATurnAndAMove)
{
    globalManipulatorState s;
    point3<float> r, t;
    s.getCurrentEulerTransform(MANIP::EULER_XYZ, r, t, true, true);
    EXPECT_TRUE(std::signbit(r.x) && std::signbit(r.y) && std::signbit(r.z) && r.x == 0 && r.z == 0);
    EXPECT_EQ(t, point3<float>(0, 0, 0));

    s.rotateAboutZLocalAxis(30.0f, true);
    s.getCurrentEulerTransform(MANIP::EULER_XYZ, r, t, true, true);
    EXPECT_TRUE(std::signbit(r.x) && std::signbit(r.y) && r.x == 0 && r.y == 0);
    EXPECT_NEAR(r.z, 30.0f, 1e-4f);

    float r0 = 0, r1 = 0, r2 = 0, t0 = 0, t1 = 0, t2 = 0;
    s.getCurrentEulerTransform(MANIP::EULER_XYZ, r0, r1, r2, t0, t1, t2, true, true);
    s.translateWrtXLocalAxis(5.0f);
    s.getCurrentEulerTransform(MANIP::EULER_XYZ, r, t, true, true);
    EXPECT_NEAR(t.x, t0 + 5.0f, 1e-5f);
    EXPECT_NEAR(t.y, t1, 1e-5f);
    EXPECT_NEAR(t.z, t2, 1e-5f);

    globalManipulatorState small;
    small.rigidTranslate(point3<float>(0.0005f, 0.002f, 0));
    small.getCurrentEulerTransform(MANIP::EULER_XYZ, r, t, true, true);
    EXPECT_EQ(t.x, 0.0f);
    EXPECT_NEAR(t.y, 0.002f, 1e-6f);
}

TEST(globalManipulatorStateTest, eulerOrderOutsideTheSixKeepsTheIncomingValues)
{
    globalManipulatorState s;
    s.rotateAboutXLocalAxis(1.0f, false);
    point3<float> r(0.25f, 0.0005f, 0.5f), t;
    s.getCurrentEulerTransform(static_cast<MANIP::eulerAnglesConfig_t>(6), r, t, false, false);
    // Only the clamp and the final sign change apply.
    EXPECT_EQ(r.x, -0.25f);
    EXPECT_EQ(r.y, -0.0f);
    EXPECT_EQ(r.z, -0.5f);
    const globalManipulatorState before(s);
    s.transform(static_cast<MANIP::eulerAnglesConfig_t>(6), 1, 2, 3, 4, 5, 6, false, false);
    EXPECT_TRUE(s == before);
}

// Building from six numbers and decomposing again gives the numbers back, for every order.
TEST(globalManipulatorStateTest, eulerConstructionFromSixNumbers)
{
    globalManipulatorState s;
    s.rotateAboutYLocalAxis(20, true);
    s.translateWrtZLocalAxis(4);
    s.transform(MANIP::EULER_ZYX, 0, 0, 0, 0, 0, 0, true, false);
    for (int i = 0; i < 8; ++i)
        expectNear(s.manipShape[i], s.referenceShape[i], 1e-6f);

    for (int order = 0; order < 6; ++order)
    {
        globalManipulatorState u;
        u.transform(static_cast<MANIP::eulerAnglesConfig_t>(order), 0, 0, 40, 1, 2, 3, true, false);
        point3<float> r, t;
        u.getCurrentEulerTransform(MANIP::EULER_XYZ, r, t, true, true);
        EXPECT_NEAR(r.z, 40.0f, 1e-3f) << order;
        expectNear(t, point3<float>(1, 2, 3), 1e-5f);
    }
}

TEST(globalManipulatorStateTest, interpolation)
{
    globalManipulatorState a, b, out;
    a.rigidTranslate(point3<float>(1, 2, 3));
    a.makeReference();
    for (float t : {0.0f, 0.3f, 1.0f})
    {
        out.lerp(a, b, t);
        for (int i = 0; i < 8; ++i)
            expectNear(out.manipShape[i], a.manipShape[i], 1e-6f);
    }
    b = a;
    b.rigidTranslate(point3<float>(4, -1, 2));
    out.lerp(a, b, 1.0f);
    for (int i = 0; i < 8; ++i)
        expectNear(out.manipShape[i], b.manipShape[i], 1e-5f);
    out.lerp(a, b, 0.5f);
    expectNear(out.getCenter(), point3<float>(3, 1.5f, 4), 1e-5f);
}

// --- XML ---

xmlElement* stateElement(xmlDocument& doc, const globalManipulatorState& s)
{
    xmlElement* root = xmlElement("ROOT").connect(&doc, true);
    EXPECT_TRUE(s.saveToXML(root, "globalManipulatorState"));
    return dynamic_cast<xmlElement*>(root->findNode("globalManipulatorState"));
}

TEST(globalManipulatorStateTest, xmlOfANewState)
{
    xmlDocument doc;
    xmlElement* e = stateElement(doc, globalManipulatorState());
    ASSERT_NE(e, nullptr);
    int points = 0;
    for (const char* list : {"ReferenceManipShape", "ManipShape"})
    {
        const RIR::IO::XML::xmlNode* l = e->findNode(list);
        ASSERT_NE(l, nullptr);
        for (int i = 0; const auto* p = dynamic_cast<const xmlElement*>(l->getChildNode(i)); ++i, ++points)
        {
            EXPECT_EQ(p->getValue(), "POINT3");
            for (const char* a : {"X", "Y", "Z"})
            {
                const std::string v = p->getAttributeValue(a);
                EXPECT_TRUE(v == "0.5" || v == "-0.5") << v;
            }
        }
    }
    EXPECT_EQ(points, 16);
    EXPECT_EQ(e->getChildNode(0)->getValue(), "ReferenceManipShape");
}

TEST(globalManipulatorStateTest, xmlRoundTripIsBitIdentical)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    for (int run = 0; run < 50; ++run)
    {
        globalManipulatorState s;
        for (auto* list : {&s.referenceShape, &s.manipShape})
            for (point3<float>& p : *list)
                p = point3<float>(value(rng), value(rng) * 1e-6f, value(rng) * 1e20f);
        s.manipShape[0].x = 0.1f;
        xmlDocument doc;
        xmlElement* e = stateElement(doc, s);
        EXPECT_EQ(dynamic_cast<const xmlElement*>(e->findNode("ManipShape")->getChildNode(0))
                      ->getAttributeValue("X"),
                  "0.1000000014901161");
        const std::string text = doc.writeTo();
        xmlDocument again;
        ASSERT_TRUE(again.readFrom(text));
        auto* read = dynamic_cast<xmlElement*>(again.findNode("ROOT")->findNode("globalManipulatorState"));
        globalManipulatorState back;
        ASSERT_TRUE(back.openFromXML(*read));
        EXPECT_TRUE(back == s) << run;
    }
}

std::string points(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<POINT3 X=\"" + std::to_string(i) + "\" Y=\"1\" Z=\"2\"/>";
    return text;
}

// Hand-written documents: list order, depth, child names, counts and unreadable coordinates.
TEST(globalManipulatorStateTest, xmlReading)
{
    struct readCase
    {
        const char* name;
        std::string body;
        bool found;
        std::size_t reference, current;
    };
    const std::string eight = points(8);
    const readCase cases[] = {
        {"current first",
         "<ManipShape>" + eight + "</ManipShape><ReferenceManipShape>" + eight + "</ReferenceManipShape>",
         true, 8, 8},
        {"one level too deep",
         "<X><ReferenceManipShape>" + eight + "</ReferenceManipShape></X><ManipShape>" + eight +
             "</ManipShape>",
         false, 0, 0},
        {"current missing", "<ReferenceManipShape>" + eight + "</ReferenceManipShape>", false, 8, 0},
        {"other names",
         "<ReferenceManipShape><P X=\"1\" Y=\"2\" Z=\"3\"/></ReferenceManipShape><ManipShape>" + eight +
             "</ManipShape><Other/>",
         true, 1, 8},
        {"seven and nine",
         "<ReferenceManipShape>" + points(7) + "</ReferenceManipShape><ManipShape>" + points(9) +
             "</ManipShape>",
         true, 7, 9},
    };
    for (const readCase& c : cases)
    {
        xmlDocument doc;
        ASSERT_TRUE(doc.readFrom("<S>" + c.body + "</S>")) << c.name;
        globalManipulatorState s;
        EXPECT_EQ(s.openFromXML(*dynamic_cast<xmlElement*>(doc.findNode("S"))), c.found) << c.name;
        EXPECT_EQ(s.referenceShape.size(), c.reference) << c.name;
        EXPECT_EQ(s.manipShape.size(), c.current) << c.name;
        EXPECT_EQ(s.isValid(), c.reference == 8 && c.current == 8) << c.name;
        // Used all the same: nothing may read or write past the lists.
        s.scaleWrtXLocalAxis(2);
        s.getShapeTransform();
    }
    xmlDocument doc;
    ASSERT_TRUE(doc.readFrom("<S><ReferenceManipShape><POINT3 Y=\"2\" Z=\"abc\"/></ReferenceManipShape>"
                             "<ManipShape/></S>"));
    globalManipulatorState s;
    EXPECT_TRUE(s.openFromXML(*dynamic_cast<xmlElement*>(doc.findNode("S"))));
    ASSERT_EQ(s.referenceShape.size(), 1u);
    EXPECT_EQ(s.referenceShape[0], point3<float>(0, 2, 0));
}

} // namespace
