#include "app/segmentation/segmentationJob.h"

#include "engine/system/textEncoding.h"
#include "tests/app/segmentation/segmentationJobFixture.h"
#include "tests/support/commandOutput.h"
#include "tests/support/languageTables.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace
{

using namespace segmentation_test;
using RIR::MESH::editMesh;
using RIR::PLATFORM::messageBoxRecord;
using roveze_test::bumpyArch;

const unsigned QUESTION =
    RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION | RIR::PLATFORM::MB_DEFBUTTON2;
const unsigned NOTICE = RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION;
const unsigned ERROR_NOTICE = RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR;

std::string utf8(const std::wstring& text)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(text, out);
    return out;
}

// Vertices a and b change places (positions and the faces using them).
void swapVertices(editMeshNode& node, unsigned a, unsigned b)
{
    editMesh& m = node.getEditMesh();
    std::swap(m.vPos(a), m.vPos(b));
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            m.F2V(f, k) = m.F2V(f, k) == a ? b : m.F2V(f, k) == b ? a : m.F2V(f, k);
    m.computeEdges(false);
    m.computeVE(true);
    m.computeBBox();
}

// The faces whose centre lies between x0 and x1 removed: the sheet falls apart in two.
void splitSheet(editMeshNode& node, float x0, float x1)
{
    editMesh& m = node.getEditMesh();
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        const float x = roveze_test::faceCentre(m, f).x;
        if (x > x0 && x < x1)
            m.deleteFace(f);
    }
    m.compactFaces();
    node.removeUnReferenceVertex();
    m.compactVertices();
    m.computeEdges(false);
    m.computeVE(true);
    m.computeBBox();
}

// The part count of admesh's report; -1 when it names none.
int partsIn(const std::string& report)
{
    const std::string label = "Number of parts";
    const std::size_t at = report.find(label);
    const std::size_t colon = at == std::string::npos ? at : report.find(':', at);
    return colon == std::string::npos ? -1 : std::atoi(report.c_str() + colon + 1);
}

// The distance across the arch (x and z) from p to the stood-up crown centre.
float crownDistance(const point3<float>& p, const point3<float>& crown)
{
    const point3<float> c = standUp(crown);
    return std::hypot(p.x - c.x, p.z - c.z);
}

// The stood-up copy of the sheet.
std::unique_ptr<editMeshNode> stoodUp(const editMeshNode& sheet)
{
    std::unique_ptr<editMeshNode> node(new editMeshNode);
    node->clone(&sheet);
    standUp(*node);
    return node;
}

unsigned liveFaces(const editMeshNode& node)
{
    unsigned n = 0;
    for (unsigned f = 0; f < node.fn(); ++f)
        n += node.isFaceDeleted(f) ? 0 : 1;
    return n;
}

RIR::MATH::axisAlignedBox3<float> boxOf(editMeshNode& node)
{
    return node.computedBoundingBoxRef(true);
}

// A drawn outline of slot, its points told apart by the slot.
polylineDescriptor drawnOutline(unsigned slot)
{
    polylineDescriptor line;
    for (unsigned k = 0; k < 5; ++k)
        line.controlPoints.emplace_back(point3<float>(float(slot), float(k), 0), 0u, 0u);
    return line;
}

// A case with its arch and W, a time line with a stage, the job's hooks counted.
class jobCase
{
public:
    void prepare(bumpyArch& arch, const editMeshNode& gum, const std::vector<unsigned>& bumps,
                 const std::vector<int>& slots)
    {
        setArch(app.sheet, gum);
        accept(w, arch, gum, bumps, slots);
        S().toothIds = slots;
        S().teeth.setFilename(0, "OLD_TOOTH.ply");
        S().gingiva.setFilename(0, "OLD_GUM.ply");
        set().setups[0].timeLine.stages.push_back(std::make_unique<timeLineStage>());
        // The program's English texts, so that a notice can be told from another.
        for (const auto& table : roveze_test::readLanguageTables())
            if (table.first.size() >= 6 && table.first.compare(table.first.size() - 6, 6, "en.tsv") == 0)
            {
                app.translations.assign(1, std::vector<std::wstring>(table.second.rbegin()->first + 1));
                for (const auto& text : table.second)
                    RIR::GUI::convertUtf8ToUnicode(text.second, app.translations[0][text.first]);
            }
        job.app = &app;
        job.working = &w;
        job.fillLayerComboboxes = [this] { ++layerFills; };
        job.refreshStep = [this] { ++refreshes; };
    }
    orthoModelSet& set() { return *app.sheet.getOrthoModelSet(0); }
    toothSegmentationDescriptor& S() { return set().setups[0].segmentation; }
    std::string text(unsigned id) const { return utf8(app.getTranslation(id)); }
    // The notice of a tooth whose cut stopped the job: the cause, then the tooth.
    std::string cutFailedText(unsigned cause, unsigned crown) const
    {
        return text(cause) + "\n" + text(segmentationJob::TEXT_TOOTH) + " " + std::to_string(crown);
    }
    std::vector<messageBoxRecord> run(SEGMENTATION_RESULT expected)
    {
        std::vector<messageBoxRecord> boxes;
        EXPECT_EQ(runOnWorker(app, job, boxes), expected);
        return boxes;
    }

    caseApplication app;
    toothSegmentationDescriptor w;
    segmentationJob job;
    int layerFills = 0, refreshes = 0;
};

// Every listed tooth comes out as the smaller side round its crown, whichever side the engine wrote it
// to; the gum is closed with a plug per tooth, each tooth is rooted with the case's root length of its
// slot, S takes everything but its tooth list and roots, W is reset, the old model names wait for the
// next save, the save question is asked on the main thread and the wizard goes on to its local origins.
TEST(segmentationJob, eachToothIsTheSmallerSideRoundItsCrown)
{
    struct row
    {
        const char* what;
        std::vector<point3<float>> crowns;
        // Vertex 0 moved into the first crown: a flood from there writes the tooth side as it is.
        bool seedInTooth;
        // Vertex 0 used by no face, as a scan's cleaning leaves a removed piece's corners.
        bool strayFirstVertex = false;
    };
    const row rows[] = {
        {"two teeth apart, the flood from the gum: the sides come out swapped",
         {point3<float>(3, 3, 0), point3<float>(7, 3, 0)},
         false},
        {"two teeth apart, the flood from the first tooth",
         {point3<float>(3, 3, 0), point3<float>(7, 3, 0)},
         true},
        {"two neighbouring teeth joined by the network's edges, never drawn",
         {point3<float>(3, 3, 0), point3<float>(5.5f, 3, 0)},
         false},
        {"two teeth apart, the gum's first vertex on no face",
         {point3<float>(3, 3, 0), point3<float>(7, 3, 0)},
         false,
         true},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        jobCase c;
        bumpyArch arch{40, 24, 0.25f, r.crowns};
        editMeshNode gum;
        gum.clone(&arch.node);
        if (r.seedInTooth)
            swapVertices(gum, 0, arch.vertexAt(12, 12));
        if (r.strayFirstVertex)
        {
            gum.getEditMesh().addVertex(point3<float>(-5, -5, 0));
            swapVertices(gum, 0, gum.vn() - 1);
        }
        standUp(gum);
        c.prepare(arch, gum, {0, 1}, {7, 8});
        c.S().roots[7].length.setValue(3.0f);
        c.S().roots[8].length.setValue(6.0f);
        c.w.localOrigoMatrices[8].setTranslate(0.0f, 0.0f, 0.0f);
        c.w.localOrigoMatrices[8].setRotateDeg(30.0f, 0, 1, 0);
        const RIR::MATH::matrix4<float> kept = c.w.localOrigoMatrices[8];
        const std::size_t pieces = c.w.trimLineManager.polylineCount();
        ASSERT_EQ(c.w.cycles.size(), 2u);
        RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDNO});

        std::vector<messageBoxRecord> boxes;
        ASSERT_EQ(runOnWorker(c.app, c.job, boxes), SEGMENTATION_DONE);

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text(segmentationJob::TEXT_SAVE_CASE));
        EXPECT_EQ(boxes[0].type, QUESTION);
        EXPECT_EQ(c.app.ownStates.changes, std::vector<unsigned long>{segmentationJob::LOCAL_ORIGIN_STATE});
        EXPECT_FALSE(c.app.stateManager->busy.cV());
        EXPECT_EQ(c.app.stateManager->progress.value.cV(), 100.0f);
        EXPECT_EQ(c.layerFills, 1);
        EXPECT_EQ(c.refreshes, 1);
        EXPECT_TRUE(c.set().setups[0].timeLine.stages.empty());

        const unsigned gumFaces = liveFaces(*c.S().gingiva.getModel(0));
        for (unsigned k = 0; k < 2; ++k)
        {
            SCOPED_TRACE(k);
            const unsigned slot = unsigned(c.S().toothIds[k]);
            editMeshNode& tooth = *c.S().teeth.getModel(k);
            ASSERT_GT(liveFaces(tooth), 0u);
            EXPECT_LT(liveFaces(tooth), gumFaces);
            const editMesh& m = tooth.getEditMesh();
            unsigned far = 0;
            for (unsigned f = 0; f < m.fn(); ++f)
                far += crownDistance(roveze_test::faceCentre(m, f), r.crowns[k]) > 1.6f ? 1 : 0;
            EXPECT_EQ(far, 0u) << "of " << m.fn();
            EXPECT_GT(liveFaces(*c.S().plugs.getModel(k)), 0u);
            EXPECT_FALSE(c.S().cutPolylines[slot].controlPoints.empty());
            // The root runs up the tooth's long axis by about the case's length of the slot (not the working
            // copy's 10).
            editMeshNode& rooted = *c.S().rootedTeeth.getModel(k);
            ASSERT_GT(liveFaces(rooted), liveFaces(tooth));
            const float reach = boxOf(rooted).max.y - boxOf(tooth).getCenter().y;
            EXPECT_NEAR(reach, c.S().roots[slot].length.cV(), 1.2f);
        }
        EXPECT_GT(gumFaces, 0u);
        EXPECT_TRUE(c.S().cutPolylines[0].controlPoints.empty());
        RIR::MATH::matrix4<float> turned;
        turned.setRotateDeg(7 * 11.25f, 0, 1, 0);
        EXPECT_EQ(c.S().localOrigoMatrices[7], turned);
        EXPECT_EQ(c.S().localOrigoMatrices[8], kept);
        EXPECT_EQ(c.S().cycles.size(), 2u);
        EXPECT_EQ(c.S().trimLineManager.polylineCount(), pieces);
        EXPECT_EQ(c.S().toothIds, (std::vector<int>{7, 8}));

        EXPECT_TRUE(c.w.toothIds.empty());
        EXPECT_EQ(c.w.teeth.getModel(0)->fn(), 0u);
        EXPECT_TRUE(c.w.cycles.empty());
        const std::vector<std::string>& queued = c.set().getFilenamesToDeleteAfterSave();
        for (const char* name : {"OLD_TOOTH.ply", "OLD_GUM.ply"})
            EXPECT_NE(std::find(queued.begin(), queued.end(), name), queued.end()) << name;
    }
}

// The faces of a mesh in their order, each by its corners' coordinates bit for bit (FNV-1a).
std::uint64_t facePrint(const editMeshNode& node)
{
    const editMesh& m = node.getEditMesh();
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](std::uint32_t word)
    {
        for (unsigned b = 0; b < 4; ++b)
        {
            hash ^= (word >> (8 * b)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
        {
            const point3<float> p = m.vPos(m.F2V(f, k));
            for (const float x : {p.x, p.y, p.z})
            {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &x, sizeof bits);
                add(bits);
            }
        }
    return hash;
}

// The whole of a mesh bit for bit (FNV-1a): its vertices in their order with positions and normals, then
// its faces in their order with corner ids and normals.
std::uint64_t meshPrint(const editMeshNode& node)
{
    const editMesh& m = node.getEditMesh();
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](const void* data, std::size_t bytes)
    {
        const unsigned char* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i)
            hash = (hash ^ b[i]) * 1099511628211ull;
    };
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        add(&m.vPos(v), sizeof(point3<float>));
        add(&m.vNor(v), sizeof(point3<float>));
    }
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
        {
            const unsigned id = m.F2V(f, k);
            add(&id, sizeof id);
        }
        add(&m.fNor(f), sizeof(point3<float>));
    }
    return hash;
}

// Four crowns in a row whose outlines overlap, on a sheet of 60,000 faces: every tooth, rooted tooth, plug
// and the gum come out face for face as the job made them before it was made faster (their face counts and
// prints).
TEST(segmentationJob, cutsFaceForFaceAsBefore)
{
    struct expected
    {
        unsigned faces;
        std::uint64_t print, mesh;
    };
    const expected teeth[] = {{4204, 1645551317880157853ull, 11052238935576768120ull},
                              {4248, 4854782144458895824ull, 16421497068511604238ull},
                              {4254, 11278559642323294917ull, 11923595357159867483ull},
                              {4202, 3371931099598262038ull, 3748162399807047036ull}};
    const expected gum = {45820, 10593883150491046435ull, 9603228901762402243ull};
    const expected rooted[] = {{6988, 1115549904298507091ull, 14656787695872133648ull},
                               {7196, 16661492818298129802ull, 1725004286099533097ull},
                               {7202, 16796157579541135298ull, 10304136412319700232ull},
                               {7068, 2491062091360767240ull, 17289821449415536763ull}};
    const expected plugs[] = {{458, 10156502610372673506ull, 14095408260212485119ull},
                              {486, 14732980570204632884ull, 12755896638792875002ull},
                              {486, 3060423607137622818ull, 439779258258339695ull},
                              {470, 4867285026779621767ull, 15223336920921652810ull}};
    std::vector<point3<float>> crowns;
    for (unsigned k = 0; k < 4; ++k)
        crowns.emplace_back(3.75f + 2.5f * float(k), 2.5f, 0.0f);
    bumpyArch arch{300, 100, 0.05f, crowns};
    editMeshNode sheet;
    sheet.clone(&arch.node);
    standUp(sheet);
    jobCase c;
    c.prepare(arch, sheet, {0, 1, 2, 3}, {5, 6, 7, 8});
    RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDNO});
    c.run(SEGMENTATION_DONE);
    for (unsigned k = 0; k < 4; ++k)
    {
        const std::pair<const editMeshNode*, expected> parts[] = {{c.S().teeth.getModel(k), teeth[k]},
                                                                  {c.S().rootedTeeth.getModel(k), rooted[k]},
                                                                  {c.S().plugs.getModel(k), plugs[k]}};
        for (const auto& [node, wanted] : parts)
        {
            EXPECT_EQ(node->fn(), wanted.faces) << k;
            EXPECT_EQ(facePrint(*node), wanted.print) << k;
            EXPECT_EQ(meshPrint(*node), wanted.mesh) << k;
        }
    }
    EXPECT_EQ(c.S().gingiva.getModel(0)->fn(), gum.faces);
    EXPECT_EQ(facePrint(*c.S().gingiva.getModel(0)), gum.print);
    EXPECT_EQ(meshPrint(*c.S().gingiva.getModel(0)), gum.mesh);
}

// The ways the job stops: a cut that fails names its cause and its tooth in the segmentation's own words
// and leaves W as it was (its drawn outlines, network and cycles ready for another try); a failed filling
// leaves W what the cuts made. S is unchanged (but the time line on a failed filling), the network editor
// is enabled again, "BUSY" is cleared and the state stays.
TEST(segmentationJob, theFailurePathsTellWhatStoppedTheJob)
{
    enum CAUSE
    {
        EMPTY_CYCLE,
        FEWER_CYCLES,
        NO_HOLE
    };
    struct row
    {
        const char* what;
        CAUSE cause;
        SEGMENTATION_RESULT result;
        unsigned text;
        unsigned crown; // in the notice; 0 for the filling's notice
    };
    const row rows[] = {
        {"a cycle naming no piece of the network cuts nothing", EMPTY_CYCLE, SEGMENTATION_CUT_FAILED,
         segmentationJob::TEXT_CUT_FAILED, 11},
        {"fewer cycles than teeth: the first tooth without one", FEWER_CYCLES, SEGMENTATION_CUT_FAILED,
         segmentationJob::TEXT_NO_CYCLE, 21},
        {"a tooth on a piece of its own leaves the gum without its hole", NO_HOLE,
         SEGMENTATION_HOLE_FILLING_FAILED, segmentationJob::TEXT_HOLE_FILLING_FAILED, 0},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        jobCase c;
        const bool island = r.cause == NO_HOLE;
        bumpyArch arch{80, 24, 0.25f, {point3<float>(3, 3, 0), point3<float>(island ? 17.5f : 7.0f, 3, 0)}};
        editMeshNode gum;
        gum.clone(&arch.node);
        if (island)
            splitSheet(gum, 14.0f, 15.0f);
        standUp(gum);
        if (island)
        {
            c.prepare(arch, gum, {1}, {7});
        }
        else
            c.prepare(arch, gum,
                      r.cause == FEWER_CYCLES ? std::vector<unsigned>{0} : std::vector<unsigned>{0, 1},
                      {7, 8});
        if (r.cause == EMPTY_CYCLE)
            c.w.cycles[0] = toothSegmentationDescriptor::cycle{{99}, {}};
        for (int slot : c.w.toothIds)
            c.w.userPolylines[unsigned(slot)] = drawnOutline(unsigned(slot));
        const std::vector<toothSegmentationDescriptor::cycle> cycles = c.w.cycles;
        std::vector<polylineDescriptor> network;
        for (std::size_t k = 0; k < c.w.trimLineManager.polylineCount(); ++k)
            network.push_back(*c.w.trimLineManager.getScheme(k).descriptor);
        const std::size_t edges = c.w.trimLineManager.getEdgeVector().size();

        std::vector<messageBoxRecord> boxes;
        EXPECT_EQ(runOnWorker(c.app, c.job, boxes), r.result);

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, r.crown ? c.cutFailedText(r.text, r.crown) : c.text(r.text));
        EXPECT_EQ(boxes[0].text.find(c.text(330)), std::string::npos) << "not the polyline tool's text";
        EXPECT_NE(c.text(r.text), "");
        // The outlines stay for another try.
        for (int slot : c.w.toothIds)
            EXPECT_EQ(c.w.userPolylines[unsigned(slot)], drawnOutline(unsigned(slot))) << slot;
        ASSERT_EQ(c.w.cycles.size(), cycles.size());
        for (std::size_t k = 0; k < cycles.size(); ++k)
        {
            EXPECT_EQ(c.w.cycles[k].polylineIndex, cycles[k].polylineIndex);
            EXPECT_EQ(c.w.cycles[k].edgeIndex, cycles[k].edgeIndex);
        }
        ASSERT_EQ(c.w.trimLineManager.polylineCount(), network.size());
        for (std::size_t k = 0; k < network.size(); ++k)
            EXPECT_EQ(c.w.trimLineManager.getScheme(k).descriptor->controlPoints.size(),
                      network[k].controlPoints.size()) << k;
        EXPECT_EQ(c.w.trimLineManager.getEdgeVector().size(), edges);
        EXPECT_EQ(boxes[0].type, r.crown ? NOTICE : ERROR_NOTICE);
        EXPECT_TRUE(c.app.ownStates.changes.empty());
        EXPECT_FALSE(c.app.stateManager->busy.cV());
        EXPECT_EQ(c.app.stateManager->progress.value.cV(), 100.0f);
        EXPECT_TRUE(c.w.trimLineManager.enabled.cV());
        EXPECT_EQ(c.refreshes, 1);
        EXPECT_EQ(c.layerFills, island ? 1 : 0);
        EXPECT_EQ(c.set().setups[0].timeLine.stages.empty(), island);
        for (unsigned k = 0; k < 2; ++k)
            EXPECT_EQ(c.S().teeth.getModel(k)->fn(), 0u);
        EXPECT_TRUE(c.S().cycles.empty());
        EXPECT_TRUE(c.S().cutPolylines[7].controlPoints.empty());
        EXPECT_EQ(c.S().teeth.getFilename(0), "OLD_TOOTH.ply");
        EXPECT_TRUE(c.set().getFilenamesToDeleteAfterSave().empty());
        // W takes the cut outlines and default origins only once every tooth is cut.
        EXPECT_EQ(c.w.cutPolylines[unsigned(c.w.toothIds.back())].controlPoints.empty(), r.cause != NO_HOLE);
        EXPECT_EQ(c.w.localOrigoMatrices[7] == RIR::MATH::matrix4<float>::IDENTITY(), r.cause != NO_HOLE);
        EXPECT_EQ(c.w.teeth.getModel(0)->fn() == 0, r.cause != NO_HOLE);
    }
}

TEST(segmentationJob, itsNoticesStandInEveryLanguage)
{
    roveze_test::expectTextsInEveryLanguageTable(
        {segmentationJob::TEXT_CUT_FAILED, segmentationJob::TEXT_NO_CYCLE, segmentationJob::TEXT_TOOTH,
         segmentationJob::TEXT_HOLE_FILLING_FAILED, segmentationJob::TEXT_SAVE_CASE});
}

// Without a listed tooth nothing is cut: the whole arch is cleaned, the filling finds nothing to
// close and the job goes on to its end.
TEST(segmentationJob, withoutTeethTheArchIsTheGum)
{
    jobCase c;
    bumpyArch arch{40, 24, 0.25f, {point3<float>(3, 3, 0)}};
    const std::unique_ptr<editMeshNode> gum = stoodUp(arch.node);
    c.prepare(arch, *gum, {}, {});
    std::vector<messageBoxRecord> boxes;
    EXPECT_EQ(runOnWorker(c.app, c.job, boxes), SEGMENTATION_DONE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, QUESTION);
    EXPECT_EQ(liveFaces(*c.S().gingiva.getModel(0)), liveFaces(arch.node));
    EXPECT_EQ(c.S().teeth.getModel(0)->fn(), 0u);
    EXPECT_EQ(c.app.ownStates.changes, std::vector<unsigned long>{segmentationJob::LOCAL_ORIGIN_STATE});
}

// Outside check: the teeth, plugs and gum of a run written as STL; another program reads each tooth
// and each plug as one part.
TEST(segmentationJob, anOutsideReaderFindsOneTooth)
{
    jobCase c;
    bumpyArch arch{40, 24, 0.25f, {point3<float>(3, 3, 0), point3<float>(7, 3, 0)}};
    c.prepare(arch, *stoodUp(arch.node), {0, 1}, {7, 8});
    std::vector<messageBoxRecord> boxes;
    ASSERT_EQ(runOnWorker(c.app, c.job, boxes), SEGMENTATION_DONE);

    roveze_test::tempFolder dir;
    struct model
    {
        std::string name;
        editMeshNode* node;
        bool onePart;
    };
    const std::vector<model> models = {{"tooth0.stl", c.S().teeth.getModel(0), true},
                                       {"tooth1.stl", c.S().teeth.getModel(1), true},
                                       {"plug0.stl", c.S().plugs.getModel(0), true},
                                       {"plug1.stl", c.S().plugs.getModel(1), true},
                                       {"gum.stl", c.S().gingiva.getModel(0), false}};
    for (const model& m : models)
    {
        SCOPED_TRACE(m.name);
        const std::string path = dir.file(m.name);
        ASSERT_TRUE(m.node->writeStlToFile(path, true, nullptr));
        const std::string report = roveze_test::commandOutput("admesh '" + path + "'");
        ASSERT_NE(report.find("ADMesh"), std::string::npos)
            << "admesh is missing (scripts/install-deps installs it)";
        EXPECT_EQ(report.find("Number of facets                 :     0"), std::string::npos) << report;
        if (m.onePart)
        {
            EXPECT_EQ(partsIn(report), 1) << report;
        }
    }
}

} // namespace
