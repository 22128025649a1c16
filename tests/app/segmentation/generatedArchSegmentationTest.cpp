// Tooth segmentation on the generator's arches as a scanner leaves them: the outline path between two
// clicks on a crown's foot keeps off the crown, and eight clicks round each crown's foot give, through the
// drawing step's paths, the acceptance step's merge and the segmentation job, teeth whose faces match the
// generator's crown labels.
#include "tests/app/segmentation/generatedArchSegmentation.h"

#include "engine/algo/dijkstra.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace
{

using namespace segmentation_test;

const unsigned FACES = 60000;

struct pairCase
{
    const char* variant;
    int crowns;
    // The arch whose teeth are cut (0 upper, 1 lower); the path test takes both.
    unsigned arch = 0;
    // The arch cut and closed first, as the program has it at this step.
    bool closed = false;
};

std::string caseName(const pairCase& c)
{
    return std::string(c.variant) + "_" + std::to_string(c.crowns) + (c.closed ? "_closed" : "");
}

void PrintTo(const pairCase& c, std::ostream* out)
{
    *out << caseName(c) << " " << ARCH_NAMES[c.arch];
}

// The generated pair of the case, placed, in a folder of its own.
struct generatedPair
{
    explicit generatedPair(const pairCase& c)
    {
        roveze_test::archScanRequest request;
        request.variants = c.variant;
        request.upperCrowns = request.lowerCrowns = c.crowns;
        request.faces = FACES;
        ok = roveze_test::generateArchScans(folder.path(), request, why);
        for (unsigned a = 0; a < 2 && ok; ++a)
            ok = placeGeneratedArch(folder.path(), a, arches[a], why);
    }
    roveze_test::tempFolder folder;
    placedArch arches[2];
    bool ok = false;
    std::string why;
};

class pathOnGeneratedArch : public testing::TestWithParam<pairCase>
{
};

class segmentationOfGeneratedArches : public testing::TestWithParam<pairCase>
{
};

} // namespace

// The drawing step's path region round each crown, from the crown's measure, holds the whole of its foot:
// the clicks all round it, with room for a path on the gum side.
TEST_P(pathOnGeneratedArch, theRegionHoldsTheWholeFoot)
{
    generatedPair pair(GetParam());
    ASSERT_TRUE(pair.ok) << pair.why;
    for (placedArch& a : pair.arches)
        for (int fdi : a.crowns)
        {
            const point3f mesial = a.mark(fdi, "mesial"), distal = a.mark(fdi, "distal");
            const float radius =
                gwCutToothDrawPolyline::regionRadius(placedArch::slotOf(a.arch, fdi), (mesial - distal).length());
            for (unsigned k = 0; k < CLICKS; ++k)
                EXPECT_LT((a.mark(fdi, "ring" + std::to_string(k)) - (mesial + distal) * 0.5f).length(), radius - 1.0f)
                    << fdi << " ring" << k;
        }
}

// Between consecutive clicks round the foot of a premolar or a molar, the path (its points joined by the
// shortest edge paths the merge joins them by) lies on the gum or on a crown within 1 mm of that crown's
// foot line, never on a chewing surface, and never goes round a crown: it is at most twice as long as its
// ends are apart, and 2 mm.
TEST_P(pathOnGeneratedArch, keepsOffTheChewingSurface)
{
    generatedPair pair(GetParam());
    ASSERT_TRUE(pair.ok) << pair.why;
    for (placedArch& a : pair.arches)
    {
        RIR::MESH::ALGO::PARTITIONING::dijkstra edges;
        edges.makeAdjacencyMapFromEdgeMesh(a.node);
        unsigned checked = 0;
        for (int fdi : a.crowns)
        {
            if (fdi % 10 < 4)
                continue;
            SCOPED_TRACE(fdi);
            cutToothPolylineParam param;
            preparePathFor(a, fdi, param);
            for (unsigned k = 0; k < CLICKS; ++k)
            {
                SCOPED_TRACE(k);
                std::vector<point3f> path;
                computeToothPath(param, a.mark(fdi, "ring" + std::to_string(k)),
                                 a.mark(fdi, "ring" + std::to_string((k + 1) % CLICKS)), path);
                polylineDescriptor line;
                line.meshes.assign(1, &a.node);
                for (const point3f& p : path)
                    line.controlPoints.emplace_back(p, 0u, 0u);
                line.updateControlPoint();
                polylineDescriptor joined;
                ASSERT_TRUE(line.computeGeodesicGraph(&a.node, edges, joined, false));
                std::vector<point3f> points;
                for (const auto& cp : joined.controlPoints)
                    points.push_back(cp.position);
                EXPECT_LT(farthestOnCrowns(a, points), 1.0f);
                float length = 0;
                for (std::size_t i = 1; i < points.size(); ++i)
                    length += (points[i] - points[i - 1]).length();
                const float apart = (points.back() - points.front()).length();
                EXPECT_LT(length, 2.0f * apart + 2.0f) << "round a crown";
                ++checked;
            }
        }
        EXPECT_GE(checked, 8u * 8u);
    }
}

INSTANTIATE_TEST_SUITE_P(variants, pathOnGeneratedArch, testing::Values(pairCase{"crowns", 14}, pairCase{"real", 16}),
                         [](const testing::TestParamInfo<pairCase>& info) { return caseName(info.param); });

// Eight clicks round each crown's foot give every crown its tooth: area-weighted over the arch's faces the
// teeth match the crown labels at a mean intersection over union of at least 0.9, none under 0.8; a line
// per arch gives the figures.
TEST_P(segmentationOfGeneratedArches, eightClicksPerCrownGiveItsTooth)
{
    generatedPair pair(GetParam());
    ASSERT_TRUE(pair.ok) << pair.why;
    placedArch& a = pair.arches[GetParam().arch];
    ASSERT_EQ(a.crowns.size(), std::size_t(GetParam().crowns));
    placedArch closed;
    if (GetParam().closed)
    {
        ASSERT_TRUE(closeAtStartPlane(a, closed, pair.why)) << pair.why;
    }
    separation s(GetParam().closed ? closed : a);
    s.merge();
    ASSERT_EQ(s.run(), SEGMENTATION_DONE) << (s.boxes.empty() ? std::string() : s.boxes.front().text);
    float sum = 0, least = 1;
    int worst = 0;
    std::string figures;
    for (std::size_t k = 0; k < a.crowns.size(); ++k)
    {
        const float iou = toothIoU(a, a.crowns[k], *s.S().teeth.getModel(unsigned(k)));
        EXPECT_GE(iou, 0.8f) << a.crowns[k];
        sum += iou;
        if (iou < least)
        {
            least = iou;
            worst = a.crowns[k];
        }
        char figure[32];
        std::snprintf(figure, sizeof figure, " %d:%.3f", a.crowns[k], double(iou));
        figures += figure;
    }
    const float mean = sum / float(a.crowns.size());
    EXPECT_GE(mean, 0.9f);
    std::printf("IoU %s %s: mean %.3f, least %.3f (%d);%s\n", caseName(GetParam()).c_str(), ARCH_NAMES[a.arch],
                double(mean), double(least), worst, figures.c_str());
}

std::vector<pairCase> everyVariantAndArch()
{
    std::vector<pairCase> cases;
    for (const char* variant : {"crowns", "noise", "real"})
        for (int crowns : {12, 14, 16})
            for (unsigned arch = 0; arch < 2; ++arch)
                cases.push_back(pairCase{variant, crowns, arch});
    for (int crowns : {12, 14, 16})
        for (unsigned arch = 0; arch < 2; ++arch)
            cases.push_back(pairCase{"real", crowns, arch, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(variants, segmentationOfGeneratedArches, testing::ValuesIn(everyVariantAndArch()),
                         [](const testing::TestParamInfo<pairCase>& info)
                         { return caseName(info.param) + "_" + ARCH_NAMES[info.param.arch]; });
