// scripts/generate-arch-scans: each variant gives what it promises, read back from the files it writes.
#include "engine/algo/selfIntersection.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/archScans.h"
#include "tests/support/pointTriangleDistance.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>

using namespace roveze_test;
using P = RIR::MATH::point3<float>;

namespace
{

using D = std::array<double, 3>;

D toD(const P& p)
{
    return {p.x, p.y, p.z};
}
D sub(const D& a, const D& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double dot(const D& a, const D& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
D cross(const D& a, const D& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
D scaled(const D& a, double f)
{
    return {a[0] * f, a[1] * f, a[2] * f};
}
D unit(const D& a)
{
    const double l = std::sqrt(dot(a, a));
    return l > 0 ? scaled(a, 1 / l) : a;
}
// The part of a across the axis.
D across(const D& a, const D& axis)
{
    return sub(a, scaled(axis, dot(a, axis)));
}

// Faces by the 1 mm cells their boxes touch: the faces near a point, and rays against them.
class faceGrid
{
public:
    explicit faceGrid(const archScan& s) : scan(s)
    {
        for (size_t f = 0; f < s.faceCount(); ++f)
        {
            D lo = toD(s.corner(f, 0)), hi = lo;
            for (unsigned k = 1; k < 3; ++k)
                for (int n = 0; n < 3; ++n)
                {
                    lo[n] = std::min(lo[n], double(s.corner(f, k)[n]));
                    hi[n] = std::max(hi[n], double(s.corner(f, k)[n]));
                }
            for (int x = cell(lo[0]); x <= cell(hi[0]); ++x)
                for (int y = cell(lo[1]); y <= cell(hi[1]); ++y)
                    for (int z = cell(lo[2]); z <= cell(hi[2]); ++z)
                        cells[key(x, y, z)].push_back(unsigned(f));
            for (int n = 0; n < 3; ++n)
            {
                low[n] = std::min(low[n], lo[n]);
                high[n] = std::max(high[n], hi[n]);
            }
        }
    }

    // The distance from p to the nearest face within a cell of it, and that face.
    double nearest(const P& p, unsigned& face) const
    {
        double best = 1e9;
        for (int x = cell(p.x) - 1; x <= cell(p.x) + 1; ++x)
            for (int y = cell(p.y) - 1; y <= cell(p.y) + 1; ++y)
                for (int z = cell(p.z) - 1; z <= cell(p.z) + 1; ++z)
                {
                    const auto it = cells.find(key(x, y, z));
                    if (it == cells.end())
                        continue;
                    for (unsigned f : it->second)
                    {
                        const double d =
                            pointTriangleDistance(p, scan.corner(f, 0), scan.corner(f, 1), scan.corner(f, 2));
                        if (d < best)
                            best = d, face = f;
                    }
                }
        return best;
    }

    // Whether the ray from o along the unit direction d meets a face further than 0.01 mm away.
    bool hits(const D& o, const D& d) const
    {
        // Cells along the ray in steps of a fifth of a cell, with their neighbours: no face is missed.
        std::set<unsigned> seen;
        for (double t = 0;; t += 0.2)
        {
            const D q{o[0] + d[0] * t, o[1] + d[1] * t, o[2] + d[2] * t};
            bool inside = true;
            for (int n = 0; n < 3; ++n)
                inside = inside && q[n] > low[n] - 1 && q[n] < high[n] + 1;
            if (!inside)
                return false;
            for (int x = cell(q[0]) - 1; x <= cell(q[0]) + 1; ++x)
                for (int y = cell(q[1]) - 1; y <= cell(q[1]) + 1; ++y)
                    for (int z = cell(q[2]) - 1; z <= cell(q[2]) + 1; ++z)
                    {
                        const auto it = cells.find(key(x, y, z));
                        if (it == cells.end())
                            continue;
                        for (unsigned f : it->second)
                            if (seen.insert(f).second && meets(o, d, f))
                                return true;
                    }
        }
    }

private:
    static int cell(double x) { return int(std::floor(x)); }
    static long long key(int x, int y, int z)
    {
        return ((long long)(x + 100000) * 200000 + (y + 100000)) * 200000 + (z + 100000);
    }
    bool meets(const D& o, const D& d, unsigned f) const
    {
        // The faces on the point itself (a landmark at a vertex, written to 0.0001 mm) hide nothing.
        for (unsigned k = 0; k < 3; ++k)
        {
            const D off = sub(toD(scan.corner(f, k)), o);
            if (dot(off, off) < 1e-6)
                return false;
        }
        const D p = toD(scan.corner(f, 0)), e1 = sub(toD(scan.corner(f, 1)), p), e2 = sub(toD(scan.corner(f, 2)), p);
        const D h = cross(d, e2);
        const double det = dot(e1, h);
        if (std::fabs(det) < 1e-14)
            return false;
        const D w = sub(o, p);
        const double u = dot(w, h) / det;
        if (u < 0 || u > 1)
            return false;
        const D g = cross(w, e1);
        const double v = dot(d, g) / det;
        return v >= 0 && u + v <= 1 && dot(e2, g) / det > 0.01;
    }

    const archScan& scan;
    std::unordered_map<long long, std::vector<unsigned>> cells;
    D low{1e9, 1e9, 1e9}, high{-1e9, -1e9, -1e9};
};

// Edges by their two vertices, with the faces on each.
std::map<std::pair<unsigned, unsigned>, std::vector<unsigned>> edgeFaces(const archScan& s)
{
    std::map<std::pair<unsigned, unsigned>, std::vector<unsigned>> edges;
    for (size_t f = 0; f < s.faceCount(); ++f)
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned a = s.indices[3 * f + k], b = s.indices[3 * f + (k + 1) % 3];
            edges[{std::min(a, b), std::max(a, b)}].push_back(unsigned(f));
        }
    return edges;
}

// The scan's open border: the perimeter of each connected run of edges with one face, and its vertices.
struct borderRuns
{
    std::vector<double> perimeters;
    std::vector<std::vector<unsigned>> vertices;

    // The vertices of the longest run: the border round the scan.
    const std::vector<unsigned>& outer() const
    {
        return vertices[size_t(std::max_element(perimeters.begin(), perimeters.end()) - perimeters.begin())];
    }
};
borderRuns openBorder(const archScan& s, const std::map<std::pair<unsigned, unsigned>, std::vector<unsigned>>& edges)
{
    std::map<unsigned, std::vector<std::pair<unsigned, double>>> next;
    for (const auto& [e, faces] : edges)
        if (faces.size() == 1)
        {
            const double l = std::sqrt(dot(sub(toD(s.positions[e.first]), toD(s.positions[e.second])),
                                           sub(toD(s.positions[e.first]), toD(s.positions[e.second]))));
            next[e.first].push_back({e.second, l});
            next[e.second].push_back({e.first, l});
        }
    borderRuns out;
    std::set<unsigned> seen;
    for (const auto& start : next)
    {
        if (seen.count(start.first))
            continue;
        double perimeter = 0;
        out.vertices.emplace_back();
        std::vector<unsigned> stack{start.first};
        seen.insert(start.first);
        while (!stack.empty())
        {
            const unsigned v = stack.back();
            stack.pop_back();
            out.vertices.back().push_back(v);
            for (const auto& [w, l] : next[v])
            {
                perimeter += l / 2;
                if (seen.insert(w).second)
                    stack.push_back(w);
            }
        }
        out.perimeters.push_back(perimeter);
    }
    return out;
}

// What a case promises besides what every case does.
struct scanCase
{
    const char* name;
    const char* variants;
    int upper, lower;
    unsigned faces;
};

std::string caseName(const testing::TestParamInfo<scanCase>& info)
{
    return info.param.name;
}

bool has(const scanCase& c, const std::string& variant)
{
    const std::string list = std::string(",") + c.variants + ",";
    return list.find(",real,") != std::string::npos || list.find("," + variant + ",") != std::string::npos;
}

// The crowns an arch of count crowns holds.
std::set<int> expectedCrowns(const std::string& arch, int count)
{
    std::set<int> fdi;
    for (const char* side : {"right", "left"})
        for (int rank = 0; rank < (count == 16 ? 8 : 7); ++rank)
            fdi.insert(fdiNumber(arch, rank, side));
    if (count == 12)
        for (int missing : arch == "upper" ? std::vector<int>{14, 24} : std::vector<int>{35, 46})
            fdi.erase(missing);
    return fdi;
}

// The lowest crown foot of a labelled scan along axis: its lowest vertex on both a crown's face and a gum
// face.
double lowestFoot(const archScan& scan, const D& axis)
{
    std::vector<char> onCrown(scan.positions.size(), 0), onGum(scan.positions.size(), 0);
    for (size_t f = 0; f < scan.faceCount(); ++f)
        for (unsigned k = 0; k < 3; ++k)
            (scan.labels[f] ? onCrown : onGum)[scan.indices[3 * f + k]] = 1;
    double lowest = 1e9;
    for (size_t v = 0; v < scan.positions.size(); ++v)
        if (onCrown[v] && onGum[v])
            lowest = std::min(lowest, dot(toD(scan.positions[v]), axis));
    return lowest;
}

// Whether the landmark's name is that of one of the arch's base outline points ("buccal", "lingual",
// "behind"), and its rank, side and kind.
bool isGumPoint(const std::string& name, const std::string& arch, int& rank, std::string& side, std::string& kind)
{
    std::istringstream words(name);
    std::string a;
    words >> a >> rank >> side >> kind;
    return a == arch && (kind == "buccal" || kind == "lingual" || kind == "behind");
}

// Seen along the axis, each base outline point of the arch lies no farther from its crown's foot than from
// the rim the first cut (half a millimetre under the lowest foot) leaves, give or take one cell of the grid:
// in the inner half of the gum strip round the crowns, where a person clicks it, clear of the rim.
void expectGumPointsInTheInnerHalfOfTheStrip(const archScan& scan, const archLandmarks& marks,
                                             const std::string& arch, const D& axis, double cell)
{
    const double cut = lowestFoot(scan, axis) - 0.5;
    // The rim: where the edges of gum faces cross the cut; the feet: each crown's vertices on gum faces.
    std::vector<D> rim;
    std::map<int, std::vector<D>> feet;
    std::vector<char> onGum(scan.positions.size(), 0);
    for (size_t f = 0; f < scan.faceCount(); ++f)
        if (scan.labels[f] == 0)
            for (unsigned k = 0; k < 3; ++k)
            {
                onGum[scan.indices[3 * f + k]] = 1;
                const D a = toD(scan.corner(f, k)), b = toD(scan.corner(f, (k + 1) % 3));
                const double ha = dot(a, axis) - cut, hb = dot(b, axis) - cut;
                if ((ha < 0) != (hb < 0))
                    rim.push_back(across(sub(a, scaled(sub(a, b), ha / (ha - hb))), axis));
            }
    for (size_t f = 0; f < scan.faceCount(); ++f)
        if (scan.labels[f] != 0)
            for (unsigned k = 0; k < 3; ++k)
                if (onGum[scan.indices[3 * f + k]])
                    feet[scan.labels[f]].push_back(across(toD(scan.corner(f, k)), axis));
    const auto nearest = [](const std::vector<D>& points, const D& p)
    {
        double best = 1e9;
        for (const D& q : points)
            best = std::min(best, std::sqrt(dot(sub(q, p), sub(q, p))));
        return best;
    };
    for (const auto& [name, m] : marks)
    {
        std::string side, kind;
        int rank = 0;
        if (!isGumPoint(name, arch, rank, side, kind))
            continue;
        const D p = across(toD(m.position), axis);
        const double toFoot = nearest(feet[fdiNumber(arch, rank, side)], p), toRim = nearest(rim, p);
        EXPECT_LE(toFoot, toRim + cell) << name << ": " << toFoot << " mm from the foot, " << toRim
                                        << " from the rim";
    }
}

// The base outline's points of an arch ("buccal", "lingual", "behind") lie on a gum face, not below what a
// cut just under the lowest foot leaves, and under their crown's foot (its highest ring point along axis)
// unless behindMayRise, for "behind". The number of them checked.
size_t expectGumPointsUnderTheFeet(const archScan& scan, const faceGrid& grid, const archLandmarks& marks,
                                   const std::string& arch, const D& axis, bool behindMayRise)
{
    const double lowest = lowestFoot(scan, axis);
    size_t checked = 0;
    for (const auto& [name, m] : marks)
    {
        std::string side, kind;
        int rank = 0;
        if (!isGumPoint(name, arch, rank, side, kind))
            continue;
        ++checked;
        unsigned face = 0;
        EXPECT_LT(grid.nearest(m.position, face), 0.01) << name;
        EXPECT_EQ(scan.labels[face], 0) << name << ": not on the gum";
        const double height = dot(toD(m.position), axis);
        EXPECT_GE(height, lowest - 0.15) << name << ": below the lowest foot's cut";
        const std::string tooth = arch + " " + std::to_string(rank) + " " + side + " ";
        double highestFoot = -1e9;
        for (int k = 0; k < 8; ++k)
            highestFoot =
                std::max(highestFoot, dot(toD(marks.at(tooth + "ring" + std::to_string(k)).position), axis));
        if (kind != "behind" || !behindMayRise)
        {
            EXPECT_LT(height, highestFoot) << name << ": above its crown's foot";
        }
    }
    return checked;
}

std::array<double, 16> identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// A case's scans, generated once for all its tests.
struct generatedCase
{
    tempFolder folder;
    archLandmarks marks;
    archFrames frames;
    std::map<std::string, archScan> scans;
    std::string why;
    bool ok = false;
};

const generatedCase& generated(const scanCase& c)
{
    static std::map<std::string, std::unique_ptr<generatedCase>> cache;
    std::unique_ptr<generatedCase>& slot = cache[c.name];
    if (!slot)
    {
        slot = std::make_unique<generatedCase>();
        archScanRequest request;
        request.variants = c.variants;
        request.upperCrowns = c.upper;
        request.lowerCrowns = c.lower;
        request.faces = c.faces;
        generatedCase& g = *slot;
        g.ok = generateArchScans(g.folder.path(), request, g.why) &&
               readArchLandmarks(g.folder.file("landmarks.txt"), g.marks, g.why) &&
               readArchFrames(g.folder.file("frames.txt"), g.frames, g.why) &&
               readArchScan(g.folder.path(), "upper", g.scans["upper"], g.why) &&
               readArchScan(g.folder.path(), "lower", g.scans["lower"], g.why);
    }
    return *slot;
}

class generatedScans : public testing::TestWithParam<scanCase>
{
protected:
    generatedScans() : g(generated(GetParam())), marks(g.marks), frames(g.frames), scans(g.scans) {}

    void SetUp() override { ASSERT_TRUE(g.ok) << g.why; }

    // The occlusal direction of an arch in its written frame, by frames.txt.
    D occlusal(const std::string& arch) const
    {
        const std::array<double, 16>& m = arch == "upper" ? frames.upper : frames.lower;
        const double sign = arch == "upper" ? -1 : 1;
        return {m[2] * sign, m[6] * sign, m[10] * sign};
    }

    const archLandmark& mark(const std::string& arch, int fdi, const std::string& kind) const
    {
        const std::string side = (fdi / 10 == 1 || fdi / 10 == 4) ? "right" : "left";
        return marks.at(arch + " " + std::to_string(fdi % 10 - 1) + " " + side + " " + kind);
    }

    const generatedCase& g;
    const archLandmarks& marks;
    const archFrames& frames;
    const std::map<std::string, archScan>& scans;
};

TEST_P(generatedScans, labelsEveryFaceWithTheCrownsAsked)
{
    const scanCase& c = GetParam();
    for (const auto& [arch, scan] : scans)
    {
        ASSERT_EQ(scan.labels.size(), scan.faceCount()) << arch;
        EXPECT_GE(scan.faceCount(), c.faces * 9 / 10) << arch;
        EXPECT_LE(scan.faceCount(), c.faces * 11 / 10) << arch;
        std::map<int, size_t> count;
        for (int label : scan.labels)
            ++count[label];
        std::set<int> present;
        for (const auto& [label, n] : count)
            if (label)
                present.insert(label);
        EXPECT_EQ(present, expectedCrowns(arch, arch == "upper" ? c.upper : c.lower)) << arch;
        EXPECT_GT(count[0], scan.faceCount() / 3) << arch << ": the gum";
        for (int rank = 0; rank < 8; ++rank)
            for (const char* side : {"right", "left"})
            {
                const int fdi = fdiNumber(arch, rank, side);
                const std::string name = arch + " " + std::to_string(rank) + " " + side + " ";
                EXPECT_EQ(marks.count(name + "top"), present.count(fdi)) << name;
                EXPECT_EQ(marks.count(name + "ring7"), present.count(fdi)) << name;
            }
    }
}

TEST_P(generatedScans, putsTheLandmarksOnTheSurfaceAndTheRingsOnTheCrownsFeet)
{
    for (const auto& [arch, scan] : scans)
    {
        const faceGrid grid(scan);
        // Each crown's foot: the edges between its faces and the others.
        std::map<int, std::vector<std::pair<P, P>>> feet;
        for (const auto& [e, faces] : edgeFaces(scan))
            for (unsigned f : faces)
                for (unsigned g : faces)
                    if (scan.labels[f] && scan.labels[f] != scan.labels[g])
                        feet[scan.labels[f]].push_back({scan.positions[e.first], scan.positions[e.second]});
        const D axis = occlusal(arch);
        for (const auto& [name, m] : marks)
        {
            if (name.rfind(arch, 0) != 0)
                continue;
            unsigned face = 0;
            EXPECT_LT(grid.nearest(m.position, face), 0.01) << name;
            std::istringstream words(name);
            std::string a, side, kind;
            int rank = 0;
            words >> a >> rank >> side >> kind;
            const int fdi = fdiNumber(arch, rank, side);
            if (kind.rfind("ring", 0) == 0)
            {
                double best = 1e9;
                for (const auto& [p, q] : feet[fdi])
                {
                    const D pq = sub(toD(q), toD(p)), pm = sub(toD(m.position), toD(p));
                    const double t = std::clamp(dot(pm, pq) / std::max(1e-12, dot(pq, pq)), 0.0, 1.0);
                    const D off = sub(pm, scaled(pq, t));
                    best = std::min(best, std::sqrt(dot(off, off)));
                }
                EXPECT_LT(best, 0.3) << name << ": off the crown's foot";
            }
        }
        // Behind the last molars the border variant's gum rises to crown level.
        EXPECT_GT(expectGumPointsUnderTheFeet(scan, grid, marks, arch, axis, has(GetParam(), "border")), 0u)
            << arch;
    }
}

TEST_P(generatedScans, namesATiltedViewExactlyForThePointsHiddenFromAbove)
{
    const scanCase& c = GetParam();
    size_t tilted = 0;
    for (const auto& [arch, scan] : scans)
    {
        const faceGrid grid(scan);
        const D axis = occlusal(arch);
        for (const auto& [name, m] : marks)
        {
            if (name.rfind(arch, 0) != 0)
                continue;
            const D p = toD(m.position);
            EXPECT_EQ(grid.hits(p, axis), m.tilted) << name;
            if (!m.tilted)
                continue;
            ++tilted;
            const D v = toD(m.view);
            EXPECT_NEAR(dot(v, v), 1.0, 1e-3) << name;
            EXPECT_GT(dot(v, axis), 0.15) << name << ": the eye is not on the occlusal side";
            EXPECT_FALSE(grid.hits(p, unit(v))) << name << ": hidden from its tilted view too";
        }
    }
    // Crowns with a bulge over the foot or a tip hide their feet; without them (and without the noise's
    // small bumps) nothing is hidden.
    if (has(c, "crowns"))
    {
        EXPECT_GT(tilted, 0u);
    }
    else if (!has(c, "noise"))
    {
        EXPECT_EQ(tilted, 0u);
    }
}

TEST_P(generatedScans, turnsTheOcclusalAxisOntoYAndMovesTheArchesApartInTheFrameVariant)
{
    const scanCase& c = GetParam();
    const bool framed = has(c, "frame");
    std::map<std::string, std::pair<D, D>> boxes;
    for (const auto& [arch, scan] : scans)
    {
        // The crowns' faces look towards their tops.
        D normal{0, 0, 0};
        for (size_t f = 0; f < scan.faceCount(); ++f)
            if (scan.labels[f])
            {
                const D n = cross(sub(toD(scan.corner(f, 1)), toD(scan.corner(f, 0))),
                                  sub(toD(scan.corner(f, 2)), toD(scan.corner(f, 0))));
                normal = {normal[0] + n[0], normal[1] + n[1], normal[2] + n[2]};
            }
        normal = unit(normal);
        const D axis = occlusal(arch);
        EXPECT_GT(dot(normal, axis), std::cos(0.35)) << arch;
        const double sign = arch == "upper" ? -1 : 1;
        EXPECT_GT(dot(normal, framed ? D{0, sign, 0} : D{0, 0, sign}), std::cos(0.35)) << arch;
        if (!framed)
        {
            EXPECT_EQ(arch == "upper" ? frames.upper : frames.lower, identity()) << arch;
        }
        D lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
        for (const P& p : scan.positions)
            for (int n = 0; n < 3; ++n)
                lo[n] = std::min(lo[n], double(p[n])), hi[n] = std::max(hi[n], double(p[n]));
        boxes[arch] = {lo, hi};
    }
    bool overlap = true;
    for (int n = 0; n < 3; ++n)
        overlap = overlap && boxes["upper"].first[n] < boxes["lower"].second[n] &&
                  boxes["lower"].first[n] < boxes["upper"].second[n];
    EXPECT_EQ(overlap, !framed) << "in occlusion";
}

TEST_P(generatedScans, raisesTheBorderToTheCrownsInTheBorderVariant)
{
    const scanCase& c = GetParam();
    for (const auto& [arch, scan] : scans)
    {
        const D axis = occlusal(arch);
        const borderRuns border = openBorder(scan, edgeFaces(scan));
        const int count = arch == "upper" ? c.upper : c.lower;
        bool nearTops = false, behindAtCrownLevel = true;
        std::vector<std::pair<D, double>> tops;
        for (int fdi : expectedCrowns(arch, count))
            tops.push_back({toD(mark(arch, fdi, "top").position), dot(toD(mark(arch, fdi, "top").position), axis)});
        for (unsigned v : border.outer())
        {
            const D p = toD(scan.positions[v]);
            auto closest = std::min_element(tops.begin(), tops.end(), [&](const auto& a, const auto& b) {
                const D da = across(sub(a.first, p), axis), db = across(sub(b.first, p), axis);
                return dot(da, da) < dot(db, db);
            });
            const D off = across(sub(closest->first, p), axis);
            if (dot(off, off) < 64 && dot(p, axis) >= closest->second - 5)
                nearTops = true;
        }
        // Behind each last molar, the highest border vertex there against the molar's lowest foot.
        for (const char* side : {"right", "left"})
        {
            const int rank = count == 16 ? 7 : 6;
            const std::string tooth = arch + " " + std::to_string(rank) + " " + side + " ";
            const D distal = toD(marks.at(tooth + "distal").position);
            const D back = unit(across(sub(distal, toD(marks.at(tooth + "mesial").position)), axis));
            double foot = 1e9, highest = -1e9;
            for (int k = 0; k < 8; ++k)
                foot = std::min(foot, dot(toD(marks.at(tooth + "ring" + std::to_string(k)).position), axis));
            for (unsigned v : border.outer())
            {
                const D q = sub(toD(scan.positions[v]), distal);
                const double along = dot(across(q, axis), back);
                const D aside = sub(across(q, axis), scaled(back, along));
                if (along > 2 && along < 14 && dot(aside, aside) < 16)
                    highest = std::max(highest, dot(toD(scan.positions[v]), axis));
            }
            behindAtCrownLevel = behindAtCrownLevel && highest >= foot;
        }
        EXPECT_EQ(nearTops, has(c, "border")) << arch << ": border within 5 mm of the crown tops";
        EXPECT_EQ(behindAtCrownLevel, has(c, "border")) << arch << ": border at crown level behind the last molars";
    }
}

TEST_P(generatedScans, hasDefectsHolesPalateAndTongueSpaceAsAsked)
{
    const scanCase& c = GetParam();
    for (const auto& [arch, scan] : scans)
    {
        const auto edges = edgeFaces(scan);
        size_t nonManifold = 0;
        std::vector<unsigned> neighbours(scan.faceCount(), 0);
        for (const auto& [e, faces] : edges)
        {
            nonManifold += faces.size() > 2;
            if (faces.size() > 1)
                for (unsigned f : faces)
                    ++neighbours[f];
        }
        const size_t isolated = size_t(std::count(neighbours.begin(), neighbours.end(), 0u));
        const bool defects = has(c, "defects") && arch == "lower";
        EXPECT_EQ(nonManifold, defects ? 1u : 0u) << arch;
        EXPECT_EQ(isolated, defects ? 1u : 0u) << arch;

        const borderRuns border = openBorder(scan, edges);
        size_t large = 0, small = 0;
        for (double perimeter : border.perimeters)
            (perimeter < 12 ? small : large) += 1;
        EXPECT_EQ(large, 1u) << arch << ": one border round the scan";
        // The fin's two free edges and the lone triangle are small runs of their own.
        const size_t fromDefects = defects ? 2 : 0;
        if (has(c, "holes"))
        {
            EXPECT_GE(small, fromDefects + 3) << arch;
        }
        else
        {
            EXPECT_EQ(small, fromDefects) << arch;
        }

        // Between the second molars, looking from their tops towards the gum: the palate, or nothing.
        const D axis = occlusal(arch);
        const D a = toD(marks.at(arch + " 6 right top").position), b = toD(marks.at(arch + " 6 left top").position);
        const D middle = scaled(D{a[0] + b[0], a[1] + b[1], a[2] + b[2]}, 0.5);
        const faceGrid grid(scan);
        EXPECT_EQ(grid.hits(middle, scaled(axis, -1)), arch == "upper" && has(c, "palate")) << arch << ": palate";

        if (arch == "lower")
        {
            // The lingual border near the molars: the border vertices nearer the middle than any crown,
            // against the crowns' feet.
            double nearestCrown = 1e9, lowestFoot = 1e9, low = 1e9, high = -1e9, sum = 0;
            size_t n = 0;
            for (const auto& [name, m] : marks)
                if (name.rfind("lower", 0) == 0)
                {
                    const D off = across(sub(toD(m.position), middle), axis);
                    if (name.compare(name.size() - 4, 4, " top") == 0)
                        nearestCrown = std::min(nearestCrown, std::sqrt(dot(off, off)));
                    if (name.find(" ring") != std::string::npos)
                        lowestFoot = std::min(lowestFoot, dot(toD(m.position), axis));
                }
            for (unsigned v : border.outer())
            {
                const D off = across(sub(toD(scan.positions[v]), middle), axis);
                if (std::sqrt(dot(off, off)) < nearestCrown)
                {
                    const double h = dot(toD(scan.positions[v]), axis);
                    sum += h, ++n, low = std::min(low, h), high = std::max(high, h);
                }
            }
            ASSERT_GT(n, 0u);
            // The old lingual border lies 13 to 14 mm under the feet and level; the tongue side's is ragged
            // and higher.
            EXPECT_EQ(lowestFoot - sum / n < 11, has(c, "tongue")) << lowestFoot - sum / n << " mm under the feet";
            EXPECT_EQ(high - low > 1.0, has(c, "tongue")) << high - low << " mm ragged";
        }
    }
}

TEST_P(generatedScans, doesNotPassThroughItself)
{
    for (const auto& [arch, scan] : scans)
    {
        RIR::MESH::EDITING::editMeshNode mesh;
        for (const P& p : scan.positions)
            mesh.addVertex(p);
        for (size_t f = 0; f < scan.faceCount(); ++f)
            mesh.addTriFace(scan.indices[3 * f], scan.indices[3 * f + 1], scan.indices[3 * f + 2]);
        EXPECT_FALSE(RIR::MESH::ALGO::CLEANING::hasSelfIntersections(mesh)) << arch;
    }
}

const scanCase cases[] = {
    {"labelled", "", 14, 14, 16000},       {"palate", "palate", 14, 14, 16000},
    {"tongue", "tongue", 14, 14, 16000},   {"border", "border", 14, 14, 16000},
    {"crowns", "crowns", 14, 14, 30000},   {"noise", "noise", 14, 14, 16000},
    {"holes", "holes", 14, 14, 16000},     {"defects", "defects", 14, 14, 16000},
    {"frame", "frame", 14, 14, 16000},     {"real", "real", 12, 14, 16000},
    {"missingAndThird", "", 12, 16, 20000}, {"crownsThird", "crowns,frame", 16, 12, 20000},
    {"real300k", "real", 14, 16, 300000},
};

INSTANTIATE_TEST_SUITE_P(variants, generatedScans, testing::ValuesIn(cases), caseName);

// FNV-1a of a file's bytes.
std::uint64_t bytesHash(const std::string& path)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : readBytes(path))
        h = (h ^ std::uint64_t(static_cast<unsigned char>(c))) * 1099511628211ull;
    return h;
}

bool sameFiles(const std::string& a, const std::string& b)
{
    for (const char* name : {"upper.stl", "lower.stl", "upper.labels", "lower.labels", "frames.txt", "landmarks.txt"})
        if (readBytes(a + "/" + name) != readBytes(b + "/" + name) || readBytes(a + "/" + name).empty())
            return false;
    return true;
}

} // namespace

TEST(generateArchScans, theSameSeedGivesTheSameBytesAndAnotherSeedOthers)
{
    tempFolder one, two, three;
    archScanRequest request;
    request.variants = "real";
    request.faces = 16000;
    std::string why;
    ASSERT_TRUE(generateArchScans(one.path(), request, why)) << why;
    ASSERT_TRUE(generateArchScans(two.path(), request, why)) << why;
    request.seed = 96;
    ASSERT_TRUE(generateArchScans(three.path(), request, why)) << why;
    EXPECT_TRUE(sameFiles(one.path(), two.path()));
    EXPECT_NE(readBytes(one.file("upper.stl")), readBytes(three.file("upper.stl")));
}

TEST(generateArchScans, movesEveryVertexBySomeHundredthsOfAMillimetreInTheNoiseVariant)
{
    tempFolder clean, noisy;
    archScanRequest request;
    request.faces = 16000;
    request.upperCrowns = request.lowerCrowns = 14;
    std::string why;
    ASSERT_TRUE(generateArchScans(clean.path(), request, why)) << why;
    request.variants = "noise";
    ASSERT_TRUE(generateArchScans(noisy.path(), request, why)) << why;
    for (const char* arch : {"upper", "lower"})
    {
        archScan a, b;
        ASSERT_TRUE(readArchScan(clean.path(), arch, a, why)) << why;
        ASSERT_TRUE(readArchScan(noisy.path(), arch, b, why)) << why;
        ASSERT_EQ(a.faceCount(), b.faceCount());
        // The upper stands on the lower at a height that the noise changes a little: that shift aside.
        D mean{0, 0, 0};
        for (size_t k = 0; k < a.indices.size(); ++k)
        {
            const D d = sub(toD(b.positions[b.indices[k]]), toD(a.positions[a.indices[k]]));
            mean = {mean[0] + d[0], mean[1] + d[1], mean[2] + d[2]};
        }
        mean = scaled(mean, 1.0 / double(a.indices.size()));
        double sum = 0;
        for (size_t k = 0; k < a.indices.size(); ++k)
        {
            const D d = sub(sub(toD(b.positions[b.indices[k]]), toD(a.positions[a.indices[k]])), mean);
            sum += dot(d, d);
        }
        const double rms = std::sqrt(sum / double(a.indices.size()));
        EXPECT_GT(rms, 0.015) << arch;
        EXPECT_LT(rms, 0.025) << arch;
    }
}

TEST(generateArchScans, failsClearlyOnAnUnknownVariant)
{
    tempFolder folder;
    archScanRequest request;
    request.variants = "palate,wobbly";
    std::string why;
    EXPECT_FALSE(generateArchScans(folder.path(), request, why));
    EXPECT_NE(why.find("exit code"), std::string::npos) << why;
}

TEST(generateArchScans, leavesTheOldArchesWithoutLabelsOrFrames)
{
    tempFolder folder;
    archScanRequest request;
    request.faces = 4000;
    std::string why;
    ASSERT_TRUE(generateArchScans(folder.path(), request, why)) << why;
    archLandmarks marks;
    ASSERT_TRUE(readArchLandmarks(folder.file("landmarks.txt"), marks, why)) << why;
    EXPECT_EQ(marks.size(), 2u * (14 * 13 + 4));
    EXPECT_TRUE(readBytes(folder.file("upper.labels")).empty());
    EXPECT_TRUE(readBytes(folder.file("frames.txt")).empty());
}

TEST(generateArchScans, keepsTheOldArchesBytesWhateverItWritesBeside)
{
    // Other tests and the benchmarks stand on these bytes: the seed's arches of 4,000 faces as first made.
    tempFolder plain, labelled;
    archScanRequest request;
    request.faces = 4000;
    std::string why;
    ASSERT_TRUE(generateArchScans(plain.path(), request, why)) << why;
    request.labels = true;
    ASSERT_TRUE(generateArchScans(labelled.path(), request, why)) << why;
    EXPECT_EQ(bytesHash(plain.file("upper.stl")), 0x4f5cc80744d6a943ull);
    EXPECT_EQ(bytesHash(plain.file("lower.stl")), 0xbb580a3c90d31e9aull);
    for (const char* name : {"upper.stl", "lower.stl", "landmarks.txt"})
        EXPECT_EQ(readBytes(plain.file(name)), readBytes(labelled.file(name))) << name;
}

// Two roads once shared a folder: one read a scan while the other was still writing it ("a file could not be
// read or holds no model"). The files appear whole or not at all, also when a folder is written again.
TEST(generateArchScans, aReaderFindsEachScanWholeOrNotAtAllWhileTheFolderIsWritten)
{
    tempFolder folder;
    archScanRequest request;
    request.faces = 60000;
    std::string why;
    std::atomic<bool> done(false);
    bool generated = true;
    std::thread generator([&] {
        for (int run = 0; run < 2; ++run)
            generated = generateArchScans(folder.path(), request, why) && generated;
        done = true;
    });
    unsigned whole = 0, broken = 0;
    while (!done)
        for (const char* name : {"upper.stl", "lower.stl"})
        {
            std::ifstream in(folder.file(name), std::ios::binary);
            if (!in)
                continue;
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::uint32_t faces = 0;
            if (bytes.size() >= 84)
                std::memcpy(&faces, bytes.data() + 80, 4);
            (bytes.size() >= 84 && bytes.size() == 84 + 50 * std::size_t(faces) ? whole : broken) += 1;
        }
    generator.join();
    ASSERT_TRUE(generated) << why;
    EXPECT_EQ(broken, 0u) << "reads that found a scan half-written, beside " << whole << " whole";
    EXPECT_GT(whole, 0u);
}

// Fine enough for the strip round the crowns to span a few cells.
TEST(generateArchScans, putsTheOldArchesGumPointsOnTheGumJustUnderTheLowestFoot)
{
    tempFolder folder;
    archScanRequest request;
    request.faces = 60000;
    request.labels = true;
    std::string why;
    ASSERT_TRUE(generateArchScans(folder.path(), request, why)) << why;
    archLandmarks marks;
    ASSERT_TRUE(readArchLandmarks(folder.file("landmarks.txt"), marks, why)) << why;
    EXPECT_TRUE(readBytes(folder.file("frames.txt")).empty());
    for (const std::string arch : {"upper", "lower"})
    {
        archScan scan;
        ASSERT_TRUE(readArchScan(folder.path(), arch, scan, why)) << why;
        ASSERT_EQ(scan.labels.size(), scan.faceCount()) << arch;
        std::set<int> present(scan.labels.begin(), scan.labels.end());
        present.erase(0);
        EXPECT_EQ(present, expectedCrowns(arch, 14)) << arch;
        const D axis{0, 0, arch == "upper" ? -1.0 : 1.0};
        // A buccal and a lingual point per crown, one behind each second molar.
        EXPECT_EQ(expectGumPointsUnderTheFeet(scan, faceGrid(scan), marks, arch, axis, false), 2u * 14 + 2)
            << arch;
        expectGumPointsInTheInnerHalfOfTheStrip(scan, marks, arch, axis, 0.3);
    }
}
