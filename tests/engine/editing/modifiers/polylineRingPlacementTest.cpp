// Where the points of a closed outline clicked round a dental arch go: the base outline is clicked on
// the gum from behind the right last molar, buccal and lingual in turn at every second crown up to the
// central incisor and on round the left side, to behind the left last molar.
#include "polylineEditorFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using roveze_test::P3;
using roveze_test::polylineEditorTest;

namespace
{

// An arch seen from its crowns, in z = 0: its midline the parabola y = depth (1 - (x / half)^2), the
// crowns of each side laid along it from the central incisor by their widths, the gum a band round it.
struct gumArch
{
    struct click
    {
        std::string name;
        P3 point;
        // Its place in the outline round the arch.
        unsigned round;
    };

    gumArch(unsigned crownsPerSide, float depth, float half) : k(depth / (half * half)), depth(depth)
    {
        // Mesial-distal widths and bucco-lingual depths of the crowns, central incisor first (mm); the gum
        // points lie 1.2 beyond the crown's side.
        const float widths[] = {8.6f, 6.6f, 7.6f, 7.0f, 6.6f, 10.0f, 9.6f, 9.0f};
        const float depths[] = {7.0f, 6.2f, 8.0f, 9.0f, 9.2f, 11.0f, 10.5f, 10.0f};
        for (float x = 0; x < 2 * half; x += 0.01f)
            lengths.push_back(lengths.empty() ? 0.0f : lengths.back() + arc(x - 0.01f, x));
        std::vector<unsigned> chosen;
        for (unsigned rank = 0; rank < crownsPerSide; rank += 2)
            chosen.push_back(rank);
        if (chosen.back() != crownsPerSide - 1)
            chosen.push_back(crownsPerSide - 1);
        std::vector<click> buccal, lingual;
        for (const float side : {-1.0f, 1.0f})
        {
            std::vector<float> centres;
            float s = 0;
            for (unsigned rank = 0; rank < crownsPerSide; ++rank)
            {
                centres.push_back(s + widths[rank] / 2);
                s += widths[rank];
            }
            reach = std::max(reach, s + 6.0f);
            const std::string name = side < 0 ? " right" : " left";
            const unsigned last = crownsPerSide - 1;
            P3 p, out, distal;
            std::vector<unsigned> ranks = chosen;
            if (side < 0)
            {
                at(-centres[last], p, out, distal);
                clicks.push_back({std::to_string(last) + name + " behind", p + distal * (widths[last] / 2 + 2), 0});
                std::reverse(ranks.begin(), ranks.end());
            }
            for (const unsigned rank : ranks)
            {
                const unsigned inner = rank == 0 ? 1 : rank;
                at(side * centres[rank], p, out, distal);
                buccal.push_back({std::to_string(rank) + name + " buccal", p + out * (depths[rank] / 2 + 1.2f), 0});
                clicks.push_back(buccal.back());
                at(side * centres[inner], p, out, distal);
                lingual.push_back({std::to_string(inner) + name + " lingual", p - out * (depths[inner] / 2 + 1.2f), 0});
                clicks.push_back(lingual.back());
            }
            if (side > 0)
            {
                at(centres[last], p, out, distal);
                clicks.push_back({std::to_string(last) + name + " behind", p + distal * (widths[last] / 2 + 2), 0});
            }
        }
        // Round the arch: behind the right molar, the cheek side to behind the left one, the tongue side back.
        const unsigned cheek = unsigned(buccal.size()), tongue = unsigned(lingual.size());
        unsigned b = 0, l = 0;
        for (click& c : clicks)
            c.round = c.name.find("buccal") != std::string::npos    ? 1 + b++
                      : c.name.find("lingual") != std::string::npos ? cheek + 1 + tongue - l++
                      : c.name.find("left") != std::string::npos    ? cheek + 1
                                                                    : 0;
    }

    // The band of gum from 8 inside the midline to 9 outside it, along the midline as far as the crowns
    // reach and 6 beyond.
    roveze_test::shape band() const
    {
        roveze_test::shape s;
        const float across[] = {-8.0f, -4.0f, 0.0f, 4.0f, 9.0f};
        const unsigned columns = 5;
        unsigned rows = 0;
        for (float along = -reach; along <= reach; along += 0.5f, ++rows)
        {
            P3 p, out, distal;
            at(along, p, out, distal);
            for (const float offset : across)
                s.points.push_back(p + out * offset);
        }
        for (unsigned r = 0; r + 1 < rows; ++r)
            for (unsigned c = 0; c + 1 < columns; ++c)
            {
                const unsigned a = r * columns + c;
                s.triangles.push_back({a, a + 1, a + columns + 1});
                s.triangles.push_back({a, a + columns + 1, a + columns});
            }
        return s;
    }

    // The midline's point at arc length s from the front (s > 0 on the left, x > 0), its unit normal out of
    // the arch and its unit tangent away from the front.
    void at(float s, P3& point, P3& outward, P3& distal) const
    {
        const std::size_t i = std::size_t(std::lower_bound(lengths.begin(), lengths.end(), std::fabs(s)) - lengths.begin());
        const float x = (s < 0 ? -1.0f : 1.0f) * 0.01f * float(std::min(i, lengths.size() - 1));
        point = P3(x, depth - k * x * x, 0);
        outward = P3(2 * k * x, 1, 0);
        outward = outward * (1.0f / outward.norm());
        distal = s < 0 ? P3(-outward.y, outward.x, 0) : P3(outward.y, -outward.x, 0);
    }

    float arc(float x0, float x1) const
    {
        const float dy = k * (x1 * x1 - x0 * x0);
        return std::sqrt((x1 - x0) * (x1 - x0) + dy * dy);
    }

    const float k, depth;
    float reach = 0;
    std::vector<float> lengths;
    std::vector<click> clicks;
};

// Whether the places round the arch run round in one sense, each once, from wherever the list starts.
bool runsRound(std::vector<unsigned> places)
{
    std::rotate(places.begin(), std::min_element(places.begin(), places.end()), places.end());
    if (places.size() > 2 && places[1] > places.back())
        std::reverse(places.begin() + 1, places.end());
    return std::is_sorted(places.begin(), places.end()) &&
           std::adjacent_find(places.begin(), places.end()) == places.end();
}

} // namespace

TEST_F(polylineEditorTest, clicksRoundAnArchKeepTheOutlinesOrderRoundIt)
{
    struct row
    {
        const char* name;
        unsigned crownsPerSide;
        float depth, half;
    };
    const row rows[] = {{"six crowns a side", 6, 42, 30}, {"seven crowns a side", 7, 42, 30}};
    // Each arch on its own: a click gone wrong ends its row only.
    const auto replay = [this](const row& r)
    {
        const gumArch arch(r.crownsPerSide, r.depth, r.half);
        RIR::MESH::EDITING::editMeshNode gum;
        roveze_test::addShape(gum, arch.band());
        polyline.controlPoints.clear();
        polyline.meshes = {&gum};
        // The base outline's editor: closed, a point per click, at least 3 from its neighbours.
        editor.set(&polyline);
        editor.closed = true;
        editor.minDistance = 3.0f;
        editor.addOnSingleClick = true;
        lookAt(P3(0, r.depth / 3, 0), 60.0f, 1000);
        std::vector<unsigned> placed;
        for (const gumArch::click& c : arch.clicks)
        {
            click(c.point);
            ASSERT_EQ(polyline.controlPoints.size(), placed.size() + 1) << c.name << " was not taken";
            placed.clear();
            std::string order;
            for (const auto& cp : polyline.controlPoints)
                for (const gumArch::click& known : arch.clicks)
                    if ((known.point - cp.position).norm() < 0.5f)
                    {
                        placed.push_back(known.round);
                        order += " (" + known.name + ")";
                    }
            ASSERT_EQ(placed.size(), polyline.controlPoints.size());
            ASSERT_TRUE(runsRound(placed)) << "after " << c.name << " the outline runs" << order;
        }
        EXPECT_EQ(placed.size(), arch.clicks.size());
        EXPECT_FALSE(polyline.crossesItself());
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        replay(r);
        polyline.controlPoints.clear();
        polyline.meshes.clear();
        editor.set(&polyline);
    }
}
