// The driver's options: flags, expression words, values, the end of the options and the help listing.
#include "csg/carveOptions.h"
#include "kits/carve/carve.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using RIR::MESH::EDITING::MODIFIER::carveLib::Options;

struct parsed
{
    explicit parsed(const std::vector<std::string>& arguments) : options(nullptr, nullptr)
    {
        testing::internal::CaptureStderr();
        result = options.parse("intersect", arguments);
        errors = testing::internal::GetCapturedStderr();
    }
    Options options;
    bool result;
    std::string errors;
};

std::string helpText()
{
    Options o(nullptr, nullptr);
    o.parse("intersect", {});
    std::ostringstream out;
    o.printHelp(out);
    return out.str();
}

TEST(CarveOptions, flagsWordsAndTheEndOfTheOptions)
{
    const parsed em({"--em", "left.em & right.em"});
    EXPECT_TRUE(em.result);
    EXPECT_TRUE(em.options.em);
    EXPECT_TRUE(em.options.ascii);
    EXPECT_FALSE(em.options.obj || em.options.vtk || em.options.rescale || em.options.canonicalize ||
                 em.options.fromFile || em.options.triangulate || em.options.noHoles || em.options.improve);
    EXPECT_EQ(em.options.classification, 0);
    EXPECT_EQ(em.options.expression, "left.em & right.em");

    EXPECT_EQ(parsed({"a", "| b"}).options.expression, "a | b");
    const parsed combined({"-Yre", "-b"});
    EXPECT_TRUE(combined.options.em && combined.options.rescale);
    EXPECT_EQ(combined.options.classification, 1);
    EXPECT_FALSE(combined.options.ascii);
    const parsed ended({"-", "-Y"});
    EXPECT_FALSE(ended.options.em);
    EXPECT_EQ(ended.options.expression, "-Y");
}

TEST(CarveOptions, badOptionsReportAndShowTheHelp)
{
    const struct
    {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"-E"}, "missing argument for option -E.\n"},
        {{"--em=1"}, "unexpected argument for option --em.\n"},
        {{"--nothing"}, "unrecognised option --nothing.\n"},
        {{"-Yq", "x"}, "unrecognised option -q.\n"},
        {{"--file"}, "missing argument for option --file.\n"},
    };
    for (const auto& c : cases)
    {
        const parsed p(c.arguments);
        EXPECT_FALSE(p.result) << c.message;
        EXPECT_EQ(p.errors, c.message + helpText()) << c.message;
        EXPECT_EQ(p.options.expression, "") << c.message;
    }
}

TEST(CarveOptions, epsilonSetsTheToleranceAndItsSquare)
{
    EXPECT_EQ(carve::epsilon(), 1.4901161193847656e-08);
    EXPECT_EQ(carve::epsilon2(), 2.220446049250313e-16);
    EXPECT_TRUE(parsed({"--epsilon=0.5", "1e-3"}).result);
    EXPECT_EQ(carve::epsilon(), 1e-3);
    EXPECT_DOUBLE_EQ(carve::epsilon2(), 1e-6);
    parsed({"-E0.25"});
    EXPECT_EQ(carve::epsilon(), 0.25);
    carve::setEpsilon(1.4901161193847656e-08);
    EXPECT_EQ(carve::epsilon2(), 2.220446049250313e-16);
}

TEST(CarveOptions, helpListing)
{
    const std::string help = helpText();
    const std::string head = "Usage: intersect [options] expression\n"
                             "--canonicalize -c       Canonicalize before output (for comparing output).\n"
                             "--binary       -b       Produce binary output.\n";
    EXPECT_EQ(help.substr(0, head.size()), head);
    EXPECT_NE(help.find("\n--epsilon      -E {arg} Set epsilon used for calculations.\n"
                        "--file         -f {arg} Read CSG expression from file.\n"
                        "--help         -h       This help message.\n"
                        "\nexpression is an infix expression:\n\n"),
              std::string::npos);
    const std::string tail = "examples:\n"
                             "  CUBE & ROT(0.78539816339744828,1,1,1,CUBE)\n"
                             "  data/cylinderx.ply | data/cylindery.ply | data/cylinderz.ply\n";
    EXPECT_EQ(help.substr(help.size() - tail.size()), tail);
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 1 + 14 + 29);
}

} // namespace
