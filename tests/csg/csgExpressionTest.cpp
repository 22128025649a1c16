// The expression language: equivalent texts, precedence, syntax errors, transforms and selection.
#include "csg/carveOptions.h"
#include "csg/csgExpression.h"
#include "tests/csg/booleanFixtures.h"

#include <cstdio>
#include <fstream>

namespace
{
using namespace roveze_test;
namespace LIB = RIR::MESH::EDITING::MODIFIER::carveLib;

struct twoBoxes
{
    twoBoxes()
    {
        addBox(a, P3(0, 0, 0), P3(1, 1, 1));
        addBox(b, P3(0.25f, 0.5f, 0.375f), P3(2, 2, 2));
    }
    double volumeOf(const std::vector<std::string>& arguments)
    {
        driverRun run;
        runDriver(arguments, a, b, run);
        EXPECT_TRUE(run.result) << arguments.back() << ": " << run.errors;
        return enclosedVolume(run.out.getEditMesh());
    }
    editMeshNode a, b;
};

TEST(CsgExpression, textsOfOneOperationAgree)
{
    twoBoxes t;
    const double common = 0.75 * 0.5 * 0.625;
    const struct
    {
        std::vector<std::string> arguments;
        double volume;
    } cases[] = {
        {{"--em", "left.em - right.em"}, 1 - common},
        {{"--em", "left.em A_MINUS_B right.em"}, 1 - common},
        {{"--em", "right.em B_MINUS_A left.em"}, 1 - common},
        {{"--em", "-r", "left.em - right.em"}, 1 - common},
        {{"--em", "LEFT.EM & my_left.em"}, 1},
        {{"--em", "left.em ^ right.em"}, 9 - 2 * common},
        // One precedence, left to right: (A | B) & C.
        {{"--em", "left.em | right.em & TRANS(1.6, 1.6, 1.6, CUBE)"}, 1.65 * 1.9 * 1.775},
        {{"--em", "left.em | (right.em & TRANS(1.6, 1.6, 1.6, CUBE))"}, 1 + 1.65 * 1.9 * 1.775 - 0.4 * 0.4 * 0.4},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(t.volumeOf(c.arguments), c.volume, 1e-5) << c.arguments.back();
}

TEST(CsgExpression, syntaxErrorsNameTheTokenAndWriteNothing)
{
    twoBoxes t;
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"left.em &", "syntax error at [$]\n"},
        {"left.em union right.em", "syntax error at [union]\n"},
        {"left.em & nothing.em", "syntax error at [nothing.em]\n"},
        {"ROT(90, deg, 0, 0, 1, left.em)", "syntax error at [deg]\n"},
        {"SELECT(-1, left.em)", "syntax error at [-1]\n"},
    };
    for (const auto& c : cases)
    {
        driverRun run;
        runDriver({"--em", c.text}, t.a, t.b, run);
        EXPECT_FALSE(run.result) << c.text;
        EXPECT_EQ(run.errors, c.message) << c.text;
        EXPECT_EQ(run.out.getEditMesh().vn(), 0u) << c.text;
    }
}

// Texts and options the desktop program must survive: the driver answers false and writes nothing.
TEST(CsgExpression, malformedTextsAndStoppingOptionsFailTheRun)
{
    twoBoxes t;
    const std::string file = testing::TempDir() + "csgExpressionFromFile.txt";
    std::ofstream(file) << "left.em & right.em";
    const struct
    {
        std::vector<std::string> arguments;
        const char* errors;
    } cases[] = {
        {{"--em", "left.em & \"right.em"}, "unterminated string\n"},
        {{"--em", "left.em & right.em\\"}, "unterminated escape\n"},
        {{"--em", "left.em & 'right.em\\"}, "unterminated escape\n"},
        {{"--em", "-f", file, "left.em"}, "Can't mix command line arguments and -f\n"},
        {{"--em", "--help", "left.em & right.em"}, ""},
    };
    for (const auto& c : cases)
    {
        driverRun run;
        testing::internal::CaptureStdout();
        runDriver(c.arguments, t.a, t.b, run);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(run.result) << c.arguments[1];
        EXPECT_EQ(run.errors, c.errors) << c.arguments[1];
        EXPECT_EQ(run.out.getEditMesh().vn(), 0u) << c.arguments[1];
    }
    std::vector<std::string> kept = {"x"};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LIB::tokenize("\"open", kept));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(kept, std::vector<std::string>{"x"}) << "the output is untouched on failure";
    std::remove(file.c_str());
}

LIB::nodePtr parseText(const std::string& text)
{
    static const LIB::Options options(nullptr, nullptr);
    LIB::tokenStream in;
    EXPECT_TRUE(LIB::tokenize(text, in.tokens)) << text;
    in.tokens.push_back("$");
    return LIB::parseWholeExpression(in, options);
}

TEST(CsgExpression, transformsAndSelection)
{
    EXPECT_FALSE(parseText("TRANS(1, 2, 3, CUBE"));
    EXPECT_FALSE(parseText("SCALE(1, 2, 3, CUBE"));
    EXPECT_TRUE(parseText("ROT(90 deg, 0, 0, 1, CUBE)"));
    const carve::geom3d::Vector turned = LIB::rotationMatrix(1.5707963267948966, 0, 0, 1).apply({1, 0, 0});
    EXPECT_NEAR(turned.x, 0, 1e-15);
    EXPECT_NEAR(turned.y, -1, 1e-15);
    EXPECT_NEAR(turned.z, 0, 1e-15);

    const LIB::nodePtr select = parseText("SELECT(010, 1, CUBE)");
    const auto* node = dynamic_cast<const LIB::CSG_SelectNode*>(select.get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->selection, std::vector<bool>({false, true, false, false, false, false, false, false, true}));

    carve::csg::CSG csg;
    std::unique_ptr<carve::poly::Polyhedron> both(parseText("CUBE | TRANS(5, 0, 0, CUBE)")->evaluate(csg));
    EXPECT_EQ(both->manifoldCount, 2u);
    std::unique_ptr<carve::poly::Polyhedron> second(parseText("SELECT(1, (CUBE | TRANS(5, 0, 0, CUBE)))")->evaluate(csg));
    ASSERT_EQ(second->manifoldCount, 1u);
    double lo = 1e9, hi = -1e9;
    for (const carve::poly::Face& f : second->faces)
        for (unsigned v : f.vertices)
            lo = std::min(lo, second->vertices[v].x), hi = std::max(hi, second->vertices[v].x);
    EXPECT_DOUBLE_EQ(hi - lo, 2.0) << "one of the two cubes";
}

TEST(CsgExpression, rescalingOffsetsAndScales)
{
    const double offsets[][3] = {{-1, 2, 0}, {3, 5, 3}, {-5, -3, -3}, {0, 0, 0}, {4, 4, 4}};
    for (const auto& o : offsets)
        EXPECT_EQ(LIB::rescaleOffset(o[0], o[1]), o[2]) << o[0] << " " << o[1];
    EXPECT_EQ(LIB::rescaleFactor(3), 4);
    EXPECT_EQ(LIB::rescaleFactor(0.3), 0.5);
    EXPECT_EQ(LIB::rescaleFactor(0), 1) << "an empty extent scales nothing";
}

} // namespace
