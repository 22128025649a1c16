// The main road once more on a pair as a scanner leaves it: upper and lower each in a frame of its own, not
// in occlusion, with palate, tongue space, a jagged border, gaps, misaligned crowns, noise, holes and
// defects. The pair is the folder ROVEZE_ROAD_PAIR names (upper.stl, lower.stl, upper.labels, lower.labels
// and landmarks.txt in the arch scan generator's formats), so that the road runs on any pair a user brings;
// without it, a generated pair of 12 upper and 14 lower crowns. The local origin places the lower arch, the
// articulator the upper one onto it; every later step as on the main road.
#include "tests/e2e/mainRoadSteps.h"

#include "tests/support/outputChecks.h"

#include <cstdlib>
#include <set>
#include <sstream>

using roveze_test::programDriver;
using roveze_test::road::caseRoad;

namespace
{

// The crowns a labels file names (a face's FDI number, 0 for the gum), as the landmarks name them.
bool labelledCrowns(const std::string& file, const std::string& arch, std::set<std::string>& crowns,
                    std::string& why)
{
    std::istringstream labels(roveze_test::readBytes(file));
    std::size_t faces = 0;
    for (int label = 0; labels >> label; ++faces)
    {
        const int quadrant = label / 10, rank = label % 10 - 1;
        if (label == 0)
            continue;
        const bool upper = quadrant == 1 || quadrant == 2;
        if (quadrant < 1 || quadrant > 4 || rank < 0 || rank > 7 || upper != (arch == "upper"))
        {
            why = file + " names " + std::to_string(label) + ", no crown of the " + arch + " arch";
            return false;
        }
        crowns.insert(arch + " " + std::to_string(rank) + " " +
                      (quadrant == 1 || quadrant == 4 ? "right" : "left"));
    }
    if (faces == 0)
        why = "no face labels in " + file;
    return faces > 0;
}

} // namespace

TEST(mainRoadRealPair, aPairAsAScannerLeavesItTakesTheMainRoad)
{
    std::string why;
    const char* given = std::getenv("ROVEZE_ROAD_PAIR");
    std::string pair = given && *given ? given : std::string();
    if (pair.empty())
    {
        pair = roveze_test::road::generatedPairFolder("e2e-real-pair");
        ASSERT_TRUE(roveze_test::road::generatePair(
            pair, {"--variant", "real", "--crowns", "12,14", "--faces", "40000", "--seed", "95"}, why))
            << why;
    }
    // The pair's crowns, by its face labels, are the ones its landmarks outline.
    roveze_test::road::landmarks marks;
    ASSERT_TRUE(marks.read(pair + "/landmarks.txt", why)) << why;
    for (const std::string arch : {"upper", "lower"})
    {
        std::set<std::string> crowns;
        ASSERT_TRUE(labelledCrowns(pair + "/" + arch + ".labels", arch, crowns, why)) << why;
        const std::vector<std::string> teeth = marks.teeth(arch);
        EXPECT_EQ(std::set<std::string>(teeth.begin(), teeth.end()), crowns)
            << pair << ": the crowns of the " << arch << " labels and landmarks";
    }
    ASSERT_FALSE(::testing::Test::HasFailure());

    roveze_test::fakeTools desktop({"zenity"});
    programDriver d;
    caseRoad road{d, "realPair", {}, &desktop, pair, true};
    ASSERT_NO_FATAL_FAILURE(road.firstStart());
    ASSERT_NO_FATAL_FAILURE(road.secondStart());
    ASSERT_NO_FATAL_FAILURE(road.database());
    ASSERT_NO_FATAL_FAILURE(road.loadModels());
    ASSERT_NO_FATAL_FAILURE(road.localOrigin());
    ASSERT_NO_FATAL_FAILURE(road.articulator());
    ASSERT_NO_FATAL_FAILURE(road.cutToReopen());
}
