#include "app/segmentation/segmentationJob.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/toothRoots.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "common/cadengine/borderStitching.h"
#include "common/cadengine/gumHoleFilling.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/guiMutex.h"
#include "engine/algo/unionFind.h"
#include "engine/system/parallelTasks.h"
#include "platform/largePages.h"
#include "platform/winTypes.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

using RIR::MATH::point3;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using outline = std::vector<point3<float>>;

namespace
{

// The cut polylines are spaced this finely along each cycle.
const float CYCLE_SPACING = 0.018f;
// Degrees of the default local origin per slot, about y.
const float DEFAULT_ORIGIN_DEGREES_PER_SLOT = 11.25f;
// Share of the progress the per-tooth cuts take.
const unsigned CUT_PROGRESS_SHARE = 90;
const float PROGRESS_START = 1, PROGRESS_GUM_DONE = 92, PROGRESS_TEETH_DONE = 95, PROGRESS_STORED = 98,
            PROGRESS_RESET = 99, PROGRESS_END = 100;
// The most threads the teeth are finished on.
const unsigned TOOTH_THREADS = 7;
const float HOLE_FILLING_SIZE = 0.2f, STITCH_REFINE_LENGTH = 0.2f, STITCH_SMOOTHING_RADIUS = 0.1f;

// What the job works on, found once at its start.
struct jobScene
{
    applicationInterface& app;
    applicationStateManagerInterface& states;
    orthoWorkSheet& sheet;
    orthoModelSet& set;
    unsigned arch;
    toothSegmentationDescriptor& w;
    toothSegmentationDescriptor& s;
    point3<float> up;
    RIR::CORE::color gum, tooth;
};

// The clean-up of the remaining gum and of each rooted tooth: the largest piece alone, nothing
// decimated, no hole filled.
void cleanUp(editMeshNode& node)
{
    modelSet::applyALotOfFilter(&node, UINT_MAX, true, false, 40, 80, 8, 1000, 5, nullptr);
}

// The clean-up of a plug and of the gum after the filling.
void tidy(editMeshNode& node)
{
    node.removeDegenerateFace();
    node.removeUnReferenceVertex();
    node.removeFaceOutOfRangeArea(0.0f, FLT_MAX);
    RIR::MESH::editMesh& m = node.getEditMesh();
    m.compactVertices();
    m.compactFaces();
    node.computeBBox();
    node.computeVertexFaceNormalizedNormals(true);
    node.checkState();
}

void setProgress(jobScene& scene, float value)
{
    scene.states.progress.setValue(value);
}

// Four times the summed squared areas of the live faces (the squared lengths of their unnormalised
// normals); a degenerate face adds nothing.
float sideSize(const editMeshNode& side)
{
    const RIR::MESH::editMesh& m = side.getEditMesh();
    float size = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f) || m.F2VNUM(f) < 3)
            continue;
        const point3<float>& a = m.vPos(m.F2V(f, 0));
        const point3<float> n = (m.vPos(m.F2V(f, 1)) - a).cross(m.vPos(m.F2V(f, 2)) - a);
        size += n * n;
    }
    return size;
}

// Whether the live faces of node are joined through shared edges into one piece (none counts as one),
// from the edges' face records. Edges out of date, or an edge holding as many face records as an edge
// keeps (it may have lost some): the pieces are counted as the engine counts them.
bool isOnePiece(editMeshNode& node)
{
    const RIR::MESH::editMesh& m = node.getEditMesh();
    auto countedByEngine = [&node]
    {
        std::vector<unsigned> sizes;
        return node.countIsolatePieces(sizes) <= 1;
    };
    if (m.getNeedUpdateEVEF())
        return countedByEngine();
    std::vector<unsigned> parent(m.fn());
    std::iota(parent.begin(), parent.end(), 0u);
    for (unsigned e = 0; e < m.en(); ++e)
    {
        const unsigned count = m.E2FNUM(e);
        if (count >= RIR::MESH::editMesh::MAX_EDGE_FACES)
            return countedByEngine();
        unsigned first = m.fn();
        for (unsigned k = 0; k < count; ++k)
        {
            const unsigned g = m.E2F(e, k).faceId();
            if (g >= m.fn() || m.isFaceDeleted(g))
                continue;
            if (first == m.fn())
            {
                first = g;
                continue;
            }
            RIR::MESH::ALGO::joinSets(parent, first, g);
        }
    }
    unsigned pieces = 0;
    for (unsigned f = 0; f < m.fn() && pieces < 2; ++f)
        if (!m.isFaceDeleted(f) && RIR::MESH::ALGO::findRoot(parent, f) == f)
            ++pieces;
    return pieces <= 1;
}

// Keeps the largest piece when node has more than one; whether it had.
bool keepLargestPieceOf(editMeshNode& node)
{
    if (isOnePiece(node))
        return false;
    node.keepLargestPiece();
    return true;
}

// The first vertex of node that is not deleted; the engine's "none" when it has none.
// Where a cut's flood starts: the gum's first vertex on a live face that lies outside the sphere round the
// cycle's lines, so on neither the tooth's wall nor a corner that no face holds (a scan's cleaning leaves
// such corners, and a flood from one reaches nothing); the first vertex on a live face when none lies
// outside.
std::uint32_t floodSeed(const editMeshNode& gum, const std::vector<polylineDescriptor*>& lines)
{
    const RIR::MESH::editMesh& m = gum.getEditMesh();
    std::vector<unsigned char> used(m.vn(), 0);
    for (unsigned f = 0; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f))
            for (unsigned k = 0; k < m.F2VNUM(f); ++k)
                used[m.F2V(f, k)] = 1;
    RIR::MATH::axisAlignedBox3<float> box;
    for (const polylineDescriptor* line : lines)
        box.add(line->computeAxisAlignedBox3f());
    const point3<float> centre = box.getCenter();
    const float reach = box.getRadius();
    std::uint32_t first = 0xFFFFFFFFu;
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        if (!used[v] || m.isVertDeleted(v))
            continue;
        if ((m.vPos(v) - centre).length() > reach)
            return v;
        first = std::min(first, std::uint32_t(v));
    }
    return first;
}

// Whether the first cycle holding piece k consists of that piece alone (a tooth outlined on its own).
bool isClosedPiece(const std::vector<toothSegmentationDescriptor::cycle>& cycles, std::uint32_t k)
{
    for (const toothSegmentationDescriptor::cycle& c : cycles)
        for (std::uint32_t index : c.polylineIndex)
            if (index == k)
                return c.polylineIndex.size() == 1;
    return false;
}

void fillLayerLists(const segmentationJob& job)
{
    underGuiMutex(job.gui,
                  [&job]
                  {
                      if (job.fillLayerComboboxes)
                          job.fillLayerComboboxes();
                  });
}

void refresh(const segmentationJob& job)
{
    if (job.refreshStep)
        job.refreshStep();
}

// The cut of the tooth at position d left a side empty, or it has no cycle (text): the user is told
// which tooth and may adjust the network and try again; W and S are as they were.
SEGMENTATION_RESULT cutFailed(const segmentationJob& job, jobScene& scene, std::size_t d, unsigned text)
{
    const unsigned slot = unsigned(scene.w.toothIds[d]);
    const unsigned long numeration = scene.app.settings ? scene.app.settings->CrownNumeration.cV() : 0ul;
    const std::wstring notice = scene.app.getTranslation(text) + L"\n" +
                                scene.app.getTranslation(segmentationJob::TEXT_TOOTH) + L" " +
                                std::to_wstring(workSheet::getCrownNumber(scene.arch, numeration, slot));
    scene.app.postMessageBoxText(notice, RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION);
    scene.states.setBusy(false);
    scene.w.trimLineManager.enabled.setValue(true);
    setProgress(scene, PROGRESS_END);
    refresh(job);
    return SEGMENTATION_CUT_FAILED;
}

SEGMENTATION_RESULT holeFillingFailed(const segmentationJob& job, jobScene& scene)
{
    setProgress(scene, PROGRESS_RESET);
    scene.set.setups[scene.arch].timeLine.reset();
    fillLayerLists(job);
    scene.app.postMessageBox(segmentationJob::TEXT_HOLE_FILLING_FAILED,
                             RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR);
    scene.w.trimLineManager.enabled.setValue(true);
    setProgress(scene, PROGRESS_END);
    scene.states.setBusy(false);
    refresh(job);
    return SEGMENTATION_HOLE_FILLING_FAILED;
}

// The manager's polylines, in manager order.
std::vector<polylineDescriptor*> networkPieces(const toothSegmentationDescriptor& w)
{
    std::vector<polylineDescriptor*> pieces;
    for (std::size_t k = 0; k < w.trimLineManager.polylineCount(); ++k)
        pieces.push_back(w.trimLineManager.getScheme(k).descriptor);
    return pieces;
}

// One cut outline per listed tooth from its cycle, and the hole each leaves in the gum.
void cutOutlinesFromCycles(jobScene& scene, std::vector<polylineDescriptor>& cut, std::vector<outline>& holes)
{
    toothSegmentationDescriptor& w = scene.w;
    RIR::CADENGINE::computePolylineFromCycle(w.gingiva.getModel(0), w.cycles, networkPieces(w),
                                             w.trimLineManager.getEdgeVector(), cut, CYCLE_SPACING);
    cut.resize(w.toothIds.size());
    holes.assign(w.toothIds.size(), outline());
    for (std::size_t i = 0; i < w.toothIds.size(); ++i)
        for (const polylineDescriptor::polylineControlPoint& cp : cut[i].controlPoints)
            holes[i].push_back(cp.position);
}

// Slots whose local origin was never set get the default turn of their slot.
void setDefaultLocalOrigins(toothSegmentationDescriptor& w)
{
    for (int slot : w.toothIds)
    {
        RIR::MATH::matrix4<float>& matrix = w.localOrigoMatrices[unsigned(slot)];
        if (matrix != RIR::MATH::matrix4<float>::IDENTITY())
            continue;
        w.localOrigoStates[unsigned(slot)].referenceShape.clear();
        w.localOrigoStates[unsigned(slot)].manipShape.clear();
        matrix.setRotateDeg(float(slot) * DEFAULT_ORIGIN_DEGREES_PER_SLOT, 0, 1, 0);
    }
}

void emptyModels(modelDataBase& store)
{
    for (unsigned k = 0; k < store.modelCount(); ++k)
        store.getModel(k)->clear();
}

// Cuts the tooth of position d off the gum into tooth; false when a side came out empty. gumBuilt tells
// whether the gum's edges and normals are those of its faces, before the cut and after it.
bool cutTooth(jobScene& scene, std::size_t d, editMeshNode& gum, editMeshNode& toothOut, bool& gumBuilt)
{
    toothSegmentationDescriptor& w = scene.w;
    const unsigned q = unsigned(d + 1) * CUT_PROGRESS_SHARE / unsigned(w.cycles.size());
    if (float(q) != scene.states.progress.value.cV())
        setProgress(scene, float(q));

    const toothSegmentationDescriptor::cycle& c = w.cycles[d];
    RIR::CADENGINE::cadEngine::teethDijkstraSegmentationParam param;
    param.mesh = &gum;
    param.adjacencyBuilt = gumBuilt;
    const toothSegmentationDescriptor::trimLineManagerType& network = w.trimLineManager;
    // An index naming no piece or edge is passed over, as the cut outlines pass it over.
    for (std::uint32_t k : c.polylineIndex)
    {
        if (k >= network.polylineCount())
            continue;
        param.polylines.push_back(network.getScheme(k).descriptor);
        param.closedPolylines.push_back(isClosedPiece(w.cycles, k));
    }
    // The edges' connectors from their polylines' ends: a network that was never drawn has none.
    std::vector<polylineDescriptor> connectors;
    connectors.reserve(c.edgeIndex.size());
    for (std::uint32_t e : c.edgeIndex)
    {
        if (e >= network.getEdgeVector().size())
            continue;
        connectors.push_back(network.connectorOf(e));
        param.polylines.push_back(&connectors.back());
        param.closedPolylines.push_back(false);
    }
    param.seedVertex = floodSeed(gum, param.polylines);
    editMeshNode* tooth = &toothOut;
    tooth->clear();
    editMeshNode rest;
    param.toothMesh = tooth;
    param.archMesh = &rest;
    param.progress = nullptr;
    param.debugDump = false;
    RIR::CADENGINE::cadEngine::teethDijkstraSegmentation(param);

    const float toothSize = sideSize(*tooth), restSize = sideSize(rest);
    // The smaller side gets its normals in a pass; the larger one, the gum next, from the gum's.
    const bool swapped = toothSize > restSize;
    (swapped ? rest : *tooth).computeVertexFaceNormalizedNormals(true);
    editMeshNode& larger = swapped ? *tooth : rest;
    if (!gumBuilt ||
        !RIR::CADENGINE::renewCutSideNormals(larger, gum, swapped ? param.toothFaces : param.archFaces,
                                             swapped ? param.archFaces : param.toothFaces))
        larger.computeVertexFaceNormalizedNormals(true);
    gumBuilt = false;
    if (restSize == 0 || toothSize == 0)
        return false;
    // Both sides come with the edges of their faces, which a piece removed would change. The sides are not
    // used again: their meshes are taken, not copied.
    if (swapped)
    {
        // The sides came out swapped: the tooth is always the smaller one.
        gumBuilt = !keepLargestPieceOf(*tooth);
        gum.take(*tooth);
        tooth->take(rest);
    }
    else
    {
        gumBuilt = !keepLargestPieceOf(rest);
        gum.take(rest);
    }
    return true;
}

// Each tooth stitched to its hole's new border, rooted and coloured; the teeth are independent and done
// on the task threads.
void finishTeeth(jobScene& scene, const std::vector<outline>& holes, const std::vector<outline>& newHoles)
{
    toothSegmentationDescriptor& w = scene.w;
    const std::size_t n = w.toothIds.size();
    std::vector<editMeshNode*> teeth(n), rootedTeeth(n);
    std::vector<float> lengths(n);
    for (std::size_t l = 0; l < n; ++l)
    {
        teeth[l] = w.teeth.getModel(unsigned(l));
        rootedTeeth[l] = w.rootedTeeth.getModel(unsigned(l));
        // The root length is the case's: the working copy's roots are not the job's to change.
        lengths[l] = scene.s.roots[unsigned(w.toothIds[l])].length.cV();
    }
    auto finish = [&](std::size_t l)
    {
        const unsigned slot = unsigned(w.toothIds[l]);
        editMeshNode *tooth = teeth[l], *rooted = rootedTeeth[l];
        editMeshNode stitched;
        std::vector<unsigned> added;
        RIR::CADENGINE::borderStitching(*tooth, holes[l], newHoles[l], STITCH_REFINE_LENGTH, stitched, added,
                                        STITCH_SMOOTHING_RADIUS, "", false);
        tooth->take(stitched);
        buildToothRoot(scene.app, *tooth, scene.up, w.localOrigoMatrices[slot], lengths[l], *rooted);
        cleanUp(*rooted);
        tooth->setVertexColor(scene.tooth);
        rooted->setVertexColor(scene.tooth);
    };
    RIR::SYSTEM::runTasksInOrder(n, RIR::SYSTEM::taskThreads(TOOTH_THREADS), finish, [](std::size_t) {});
}

// The results into S; the names of the models S had wait for the next save.
void storeIntoCase(jobScene& scene)
{
    toothSegmentationDescriptor &w = scene.w, &s = scene.s;
    setProgress(scene, PROGRESS_TEETH_DONE);
    for (unsigned slot = 0; slot < toothSegmentationDescriptor::SLOT_COUNT; ++slot)
    {
        s.cutPolylines[slot] = w.cutPolylines[slot];
        s.localOrigoStates[slot].referenceShape = w.localOrigoStates[slot].referenceShape;
        s.localOrigoStates[slot].manipShape = w.localOrigoStates[slot].manipShape;
        s.localOrigoMatrices[slot] = w.localOrigoMatrices[slot];
    }
    s.cycles = w.cycles;

    setProgress(scene, PROGRESS_STORED);
    // W is reset next: its models are taken, not copied.
    std::vector<std::string> oldFiles;
    w.teeth.moveTo(s.teeth, oldFiles);
    w.rootedTeeth.moveTo(s.rootedTeeth, oldFiles);
    w.plugs.moveTo(s.plugs, oldFiles);
    w.gingiva.moveTo(s.gingiva, oldFiles);
    scene.set.addFilenameToDeleteAfterSave(oldFiles);
}

SEGMENTATION_RESULT runJob(const segmentationJob& job, jobScene& scene)
{
    toothSegmentationDescriptor& w = scene.w;
    setProgress(scene, PROGRESS_START);
    const std::size_t n = w.toothIds.size();
    // Every tooth needs its cycle: stop before cutting at the first tooth without one.
    if (w.cycles.size() < n)
        return cutFailed(job, scene, w.cycles.size(), segmentationJob::TEXT_NO_CYCLE);
    // The cuts go into the job's own copies: W takes nothing until every tooth is cut.
    std::vector<polylineDescriptor> cut;
    std::vector<outline> holes;
    cutOutlinesFromCycles(scene, cut, holes);
    std::vector<editMeshNode> teeth(n);
    editMeshNode gum;
    gum.clone(w.gingiva.getModel(0));
    bool gumBuilt = false;
    for (std::size_t d = 0; d < n; ++d)
        if (!cutTooth(scene, d, gum, teeth[d], gumBuilt))
            return cutFailed(job, scene, d, segmentationJob::TEXT_CUT_FAILED);
    cleanUp(gum);

    for (polylineDescriptor& p : w.cutPolylines)
        p.clear();
    for (std::size_t i = 0; i < n; ++i)
        w.cutPolylines[unsigned(w.toothIds[i])] = cut[i];
    setDefaultLocalOrigins(w);
    emptyModels(w.teeth);
    emptyModels(w.rootedTeeth);
    emptyModels(w.plugs);
    // The job's copies are not used again: W takes them.
    for (std::size_t d = 0; d < n; ++d)
        w.teeth.getModel(unsigned(d))->take(teeth[d]);
    std::vector<editMeshNode>().swap(teeth);

    editMeshNode closedGum, openGum;
    std::vector<editMeshNode> plugs;
    std::vector<outline> newHoles;
    // Only the counts are examined: what the filling made is used as it is. The gum is given over: it goes
    // once it was sewn, before the plugs and the clean-up need their room.
    (void)RIR::CADENGINE::gumHoleFilling(std::move(gum), holes, -scene.up, *scene.set.getMesh(scene.arch, true),
                                         closedGum, openGum, plugs, newHoles, HOLE_FILLING_SIZE, nullptr);
    // Not read again; the network's store into S at the end needs its room.
    closedGum.clear();
    if (plugs.size() != newHoles.size() || holes.size() != plugs.size())
        return holeFillingFailed(job, scene);
    for (std::size_t l = 0; l < plugs.size(); ++l)
    {
        tidy(plugs[l]);
        editMeshNode* plug = w.plugs.getModel(unsigned(l));
        plug->take(plugs[l]);
        plug->setVertexColor(scene.gum);
    }
    for (polylineDescriptor& p : w.cutPolylines)
        p.clear();
    for (std::size_t i = 0; i < n; ++i)
    {
        polylineDescriptor& cut = w.cutPolylines[unsigned(w.toothIds[i])];
        for (const point3<float>& p : newHoles[i])
            cut.controlPoints.emplace_back(p, 0u, 0u);
    }
    tidy(openGum);
    setProgress(scene, PROGRESS_GUM_DONE);
    w.gingiva.getModel(0)->take(openGum);
    w.gingiva.getModel(0)->setVertexColor(scene.gum);

    // The teeth are finished on task threads, which allocate from lists of their own: what the cuts and the
    // filling freed goes back to the system first, or it would stay with this thread beside their room.
    RIR::PLATFORM::returnFreedPages();
    finishTeeth(scene, holes, newHoles);
    storeIntoCase(scene);

    setProgress(scene, PROGRESS_RESET);
    // W's drawn outlines are inputs of the wizard's Next rule, which the main thread reads, and its network
    // is drawn there. The network then goes to S as a copy would put it there, its pieces moved, not copied.
    toothSegmentationDescriptor::trimLineManagerType network;
    underGuiMutex(job.gui,
                  [&w, &network]
                  {
                      network.swapPolylines(w.trimLineManager);
                      w.reset();
                  });
    scene.s.trimLineManager.set(nullptr);
    scene.s.trimLineManager.take(network);
    scene.set.setups[scene.arch].timeLine.reset();
    fillLayerLists(job);
    const int answer = scene.app.askMessageBox(segmentationJob::TEXT_SAVE_CASE,
                                               RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION |
                                                   RIR::PLATFORM::MB_DEFBUTTON2);
    if (answer == RIR::PLATFORM::IDYES)
        scene.sheet.saveCaseXml();
    scene.states.setBusy(false);
    setProgress(scene, PROGRESS_END);
    scene.states.changeTo(segmentationJob::LOCAL_ORIGIN_STATE, nullptr);
    refresh(job);
    return SEGMENTATION_DONE;
}

} // namespace

SEGMENTATION_RESULT segmentTeeth(const segmentationJob& job)
{
    applicationStateManagerInterface* states = job.app ? job.app->stateManager : nullptr;
    orthoWorkSheet* sheet = openOrthoCase(job.app);
    orthoModelSet* set = sheet ? sheet->getOrthoModelSet(sheet->currentModelSet.cV()) : nullptr;
    const unsigned long arch = sheet ? sheet->crownSet.cV() : 0ul;
    if (!states || !set || !job.working || arch > workSheet::CROWN_SET_LOWER ||
        !set->getMesh(unsigned(arch), true))
    {
        if (states)
            states->setBusy(false);
        refresh(job);
        return SEGMENTATION_NOTHING_TO_CUT;
    }
    const applicationSettingsInterface* settings = job.app->settings;
    jobScene scene{*job.app,
                   *states,
                   *sheet,
                   *set,
                   unsigned(arch),
                   *job.working,
                   set->setups[arch].segmentation,
                   point3<float>(0, arch == workSheet::CROWN_SET_UPPER ? 1.0f : -1.0f, 0),
                   settings ? settings->FaceMaterialGengiva.frontAmbient.cV() : RIR::CORE::color(),
                   settings ? settings->FaceMaterialTooth.frontAmbient.cV()
                            : RIR::CORE::color(200, 200, 200, 255)};
    return runJob(job, scene);
}
