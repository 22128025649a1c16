// The virtual base on arches as a scanner leaves them: each kind of the generator's scans and its old ideal
// arches (with their face labels, which tell the lowest crown foot), cut just under the lowest crown foot
// and closed, its base outline clicked on the gum round the crowns, trimmed and built in every style with
// the first border, as the base step and its job build it. Each welded base is judged from outside (admesh)
// and by the project's own count.
#include "app/bases/gwDefinePolyline.h"
#include "app/bases/virtualBaseComputation.h"
#include "app/bases/virtualBaseData.h"
#include "common/cadengine/cadEngine.h"
#include "common/cadengine/cutAndClose.h"
#include "engine/editing/modifiers/meshEditingUtils.h"
#include "tests/app/bases/admeshReport.h"
#include "tests/common/cadengine/generatorScans.h"
#include "tests/support/archScans.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseComputation;
using P3 = RIR::MATH::point3<float>;

namespace
{

const char* const styleNames[] = {"Parallel", "ABO", "Tweed", "Ricketts", "ABO2013"};
const char* const archNames[] = {"upper", "lower"};

// The step's model frame: the occlusal plane across y (the upper arch above), the incisors towards
// +z. up is the canonical vertical, front the way the incisors face.
struct modelFrame
{
    P3 x, y, z;
    P3 operator()(const P3& p) const { return P3(p.dot(x), p.dot(y), p.dot(z)); }
};

void place(editMesh& m, const modelFrame& f)
{
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v) = f(m.vPos(v));
}

// The landmarks of one arch in the canonical frame (the scan's frame undone as the scan reader undoes it; the
// old arches, without frames, stand in it).
bool canonicalLandmarks(const std::string& folder, const std::string& arch, roveze_test::archLandmarks& marks)
{
    std::string why;
    if (!roveze_test::readArchLandmarks(folder + "/landmarks.txt", marks, why))
        return false;
    roveze_test::archFrames frames;
    frames.upper = frames.lower = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (std::filesystem::exists(folder + "/frames.txt") &&
        !roveze_test::readArchFrames(folder + "/frames.txt", frames, why))
        return false;
    const std::array<double, 16>& rows = arch == "upper" ? frames.upper : frames.lower;
    RIR::MATH::matrix4<float> frame;
    for (int k = 0; k < 16; ++k)
        frame(k % 4, k / 4) = float(rows[std::size_t(k)]);
    editMeshNode points;
    std::vector<std::string> names;
    for (const auto& [name, mark] : marks)
        if (name.compare(0, arch.size() + 1, arch + " ") == 0)
        {
            names.push_back(name);
            points.addVertex(mark.position);
        }
    points.transform(frame.getInverse());
    roveze_test::archLandmarks own;
    for (unsigned k = 0; k < names.size(); ++k)
        own[names[k]].position = points.getEditMesh().vPos(k);
    marks = own;
    return !marks.empty();
}

// Crowns of the arch by the landmarks, from the right's last to the left's last.
std::vector<std::string> crownsRound(const roveze_test::archLandmarks& marks, const std::string& arch)
{
    std::vector<std::string> right, left;
    for (int rank = 0; rank < 8; ++rank)
    {
        const std::string r = arch + " " + std::to_string(rank) + " right",
                          l = arch + " " + std::to_string(rank) + " left";
        if (marks.count(r + " buccal"))
            right.insert(right.begin(), r);
        if (marks.count(l + " buccal"))
            left.push_back(l);
    }
    right.insert(right.end(), left.begin(), left.end());
    return right;
}

// The base outline as a person Shift+clicks it on the gum: behind the right last crown, buccal round to
// the left last one, behind it, lingual back; each click lands on the nearest point of the closed arch.
// reach receives the farthest a landmark lay from the arch.
bool clickOutline(editMeshNode& arch, const roveze_test::archLandmarks& marks,
                  const std::vector<std::string>& crowns, const modelFrame& f,
                  RIR::MESH::EDITING::MODIFIER::polylineDescriptor& line, float& reach)
{
    std::vector<std::string> names = {crowns.front() + " behind"};
    for (const std::string& c : crowns)
        names.push_back(c + " buccal");
    names.push_back(crowns.back() + " behind");
    for (std::size_t k = crowns.size(); k-- > 0;)
        names.push_back(crowns[k] + " lingual");
    line.meshes.assign(1, &arch);
    reach = 0;
    for (const std::string& name : names)
    {
        const auto found = marks.find(name);
        P3 hit;
        float distance = 0;
        unsigned face = 0;
        if (found == marks.end() ||
            !arch.getClosestPoint(f(found->second.position), 10.0f, distance, hit, face))
            return false;
        reach = std::max(reach, distance);
        line.controlPoints.emplace_back(hit, face, 0u);
    }
    return true;
}

unsigned openEdges(const editMesh& m)
{
    unsigned count = 0;
    for (unsigned e = 0; e < m.en(); ++e)
        count += !m.isEdgeDeleted(e) && m.E2FNUM(e) < 2 ? 1 : 0;
    return count;
}

// What is wrong with a welded base, or empty.
std::string judge(editMeshNode& base, const std::string& folder)
{
    editMesh& m = base.getEditMesh();
    if (m.fn() - m.getDelFn() < 100)
        return "fewer than 100 faces";
    std::ostringstream out;
    m.computeEdges(false);
    m.computeVE(true);
    std::vector<unsigned> nonManifold, sizes;
    const unsigned open = openEdges(m);
    const bool manifold = RIR::MESH::EDITING::UTILS::isMeshManifold(m, nonManifold);
    const unsigned pieces = roveze_test::countPieces(m, sizes);
    if (open || !manifold || pieces != 1)
        out << "own count: " << open << " open edges, " << nonManifold.size() << " non-manifold, " << pieces
            << " pieces; ";
    const std::string path = folder + "/base.stl";
    if (!base.writeStlToFile(path, true, nullptr))
        return out.str() + "no STL";
    const std::string report = roveze_test::commandOutput("admesh '" + path + "'");
    const std::string parts = roveze_test::admeshFigure(report, "Number of parts");
    const std::string disconnected = roveze_test::admeshFigure(report, "Total disconnected facets");
    if (parts != "1" || disconnected != "0")
        out << "admesh: " << parts << " parts, " << disconnected << " disconnected facets";
    return out.str();
}

using roveze_test::generatorKind;

// Each kind of scan a test of its own: a pair takes a minute or more under the sanitizers.
class realArchBase : public testing::TestWithParam<generatorKind>
{
};

} // namespace

TEST_P(realArchBase, everyStyleBuildsOneClosedBase)
{
    const generatorKind row = GetParam();
    std::ostringstream table;
    const RIR::CADENGINE::cadEngine engine;
    {
        SCOPED_TRACE(row.options);
        roveze_test::tempFolder folder;
        ASSERT_TRUE(roveze_test::writeGeneratedPair(
            folder.path(), std::string(row.options) + " --faces 30000 --seed 3 --landmarks '" +
                               folder.path() + "/landmarks.txt'"));
        editMeshNode closed[2];
        virtualBaseData data;
        std::string failed;
        for (unsigned a = 0; a < 2 && failed.empty(); ++a)
        {
            roveze_test::generatedScan scan;
            ASSERT_TRUE(roveze_test::readGeneratedScan(folder.path(), archNames[a], scan));
            roveze_test::cutAcross(scan.mesh, scan.occlusal, scan.lowestCrown - 0.5f);
            std::vector<unsigned char> flags;
            RIR::CADENGINE::CUT_CLOSING why = RIR::CADENGINE::CUT_CLOSING::NOT_SOUND;
            if (RIR::CADENGINE::cutAndClose(scan.mesh, scan.occlusal, closed[a], flags, why) !=
                RIR::CADENGINE::HOLE_FILLING_OK)
            {
                failed = std::string(archNames[a]) + " not closed (reason " + std::to_string(int(why)) + ")";
                break;
            }
            roveze_test::archLandmarks marks;
            ASSERT_TRUE(canonicalLandmarks(folder.path(), archNames[a], marks));
            const std::vector<std::string> crowns = crownsRound(marks, archNames[a]);
            ASSERT_GE(crowns.size(), 12u);
            const auto mid = [&](const std::string& kind) {
                return (marks.at(crowns.front() + kind).position + marks.at(crowns.back() + kind).position) *
                       0.5f;
            };
            const std::string incisor = std::string(archNames[a]) + " 0 ";
            P3 front =
                (marks.at(incisor + "right front").position + marks.at(incisor + "left front").position) *
                    0.5f -
                mid(" behind");
            front.z = 0;
            front.normalize();
            const P3 up(0, 0, 1);
            const modelFrame f{up.cross(front), up, front};
            place(closed[a].getEditMesh(), f);
            closed[a].computeNormals();
            float reach = 0;
            ASSERT_TRUE(clickOutline(closed[a], marks, crowns, f, data.outline[a], reach));
            EXPECT_LT(reach, 10.0f);
        }
        if (failed.empty() &&
            !gwDefinePolylineMain::trimArches(engine, &closed[0], &closed[1], data, nullptr))
            failed = "not trimmed";
        for (int type = virtualBaseComputation::PARALLEL; type <= virtualBaseComputation::ABO2013; ++type)
        {
            if (!failed.empty())
                break;
            virtualBaseComputation c;
            c.setArches(&data.trimmedArch[0], data.outlineVertices[0], &data.trimmedArch[1],
                        data.outlineVertices[1]);
            testing::internal::CaptureStdout();
            c.buildBase(virtualBaseComputation::baseType(type), true, false);
            c.computeBase();
            editMeshNode bases[2];
            c.makeBaseMeshes(&bases[0], &bases[1], nullptr, nullptr);
            testing::internal::GetCapturedStdout();
            for (unsigned a = 0; a < 2; ++a)
            {
                const std::string verdict = judge(bases[a], folder.path());
                table << row.options << " " << styleNames[type] << " " << archNames[a] << ": "
                      << (verdict.empty() ? "one closed part" : verdict) << "\n";
                EXPECT_EQ(verdict, "") << styleNames[type] << " " << archNames[a];
            }
        }
        if (!failed.empty())
            table << row.options << ": " << failed << "\n";
        EXPECT_EQ(failed, "");
    }
    std::cout << table.str();
}

INSTANTIATE_TEST_SUITE_P(
    kinds, realArchBase,
    testing::Values(generatorKind{"old", "--labels"}, generatorKind{"real", "--variant real"},
                    generatorKind{"palate", "--variant palate"}, generatorKind{"tongue", "--variant tongue"},
                    generatorKind{"border", "--variant border"}, generatorKind{"crowns", "--variant crowns"},
                    generatorKind{"noise", "--variant noise"}, generatorKind{"holes", "--variant holes"},
                    generatorKind{"defects", "--variant defects"}, generatorKind{"frame", "--variant frame"},
                    generatorKind{"crowns_12_16", "--crowns 12,16"},
                    generatorKind{"crowns_16_12", "--crowns 16,12"}),
    [](const testing::TestParamInfo<generatorKind>& info) { return std::string(info.param.name); });
