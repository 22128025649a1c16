#include "app/setup/gIle.h"

#include "app/setup/setupDescriptor.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/spatial/aabbtreeEditMesh.h"
#include "engine/system/delegate.h"
#include "engine/system/thread.h"
#include "engine/system/timer.h"
#include "platform/events.h"
#include "platform/kernelObjects.h"

#include <algorithm>
#include <iostream>

using RIR::MATH::point3;
using RIR::MESH::EDITING::editMeshNode;

namespace
{

// The closest-vertex search is asked without a distance limit.
const float NO_DISTANCE_LIMIT = 3.4028235e38f;
// How far a gum vertex may lie from the crown's foot vertex it meets (mm).
const float SEAM_TOLERANCE = 1e-3f;

// Holds the work mesh's render lock for a scope, so a frame never draws it half edited.
class renderLock
{
public:
    explicit renderLock(editMeshNode& node) : node(node) { node.lockRender(); }
    ~renderLock() { node.unlockRender(); }
    renderLock(const renderLock&) = delete;
    renderLock& operator=(const renderLock&) = delete;

private:
    editMeshNode& node;
};

} // namespace

const RIR::CORE::color gIle::FIXED_COLOUR(255, 0, 0, 255);

gIle::gIle()
    : doneEvent(RIR::PLATFORM::createEvent(true, false)), failedEvent(RIR::PLATFORM::createEvent(true, false))
{
    reset();
}

gIle::~gIle()
{
    reset();
    for (RIR::PLATFORM::HANDLE event : {doneEvent, failedEvent})
        if (event)
            RIR::PLATFORM::closeHandle(event);
}

void gIle::reset()
{
    surface.reset();
    deleteWorker();
    for (RIR::PLATFORM::HANDLE event : {doneEvent, failedEvent})
        if (event)
            RIR::PLATFORM::resetEvent(event);
    gingivaMesh = nullptr;
    setupData = nullptr;
    dirty = false;
    std::vector<point3<float>>().swap(treeShape);
    fittedTree = nullptr;
    for (std::vector<binding>& list : bindings)
        std::vector<binding>().swap(list);
    toothMatrices.fill(matrix4::IDENTITY());
}

void gIle::deleteWorker()
{
    // The thread object's destructor neither ends nor joins its thread: a started one is waited for.
    if (worker && worker->isCreate() && !worker->isSuspend())
        RIR::PLATFORM::waitForSingleObject(worker->getHandleThread(), RIR::PLATFORM::INFINITE);
    delete worker;
    worker = nullptr;
}

bool gIle::run(setupDescriptor* archData)
{
    setupData = archData;
    RIR::PLATFORM::resetEvent(doneEvent);
    RIR::PLATFORM::resetEvent(failedEvent);
    toothMatrices.fill(matrix4::IDENTITY());
    deleteWorker();
    worker = new RIR::SYSTEM::thread(RIR::SYSTEM::makeSharedDelegate<&gIle::runWorker>(this), true);
    if (worker->resume())
        RIR::PLATFORM::waitForSingleObject(worker->getHandleThread(), RIR::PLATFORM::INFINITE);
    const bool success = RIR::PLATFORM::waitForSingleObject(doneEvent, 0) == RIR::PLATFORM::WAIT_OBJECT_0;
    deleteWorker();
    return success;
}

void gIle::runWorker()
{
    surface.reset();
    if (!setupData || !setupData->segmentation.isComputed())
    {
        RIR::PLATFORM::setEvent(doneEvent);
        return;
    }
    surface.reset(new myLaplacianSurface());
    RIR::PLATFORM::setEvent(preCompute(*surface) ? doneEvent : failedEvent);
}

bool gIle::preCompute(myLaplacianSurface& target)
{
    editMeshNode* gum = setupData->segmentation.gingiva.getModel(0);
    if (!gum || !gingivaMesh)
        return false;
    gum->getEditMesh().computeEdges(false);
    gum->getEditMesh().computeVE(true);
    target.handleVertices.reserve(gum->vn());
    target.fixedVertices.reserve(gum->vn());
    if (!target.load())
        return false;
    {
        renderLock lock(*gingivaMesh);
        gingivaMesh->clear();
        gingivaMesh->clone(gum);
        target.setMesh(gingivaMesh, false);
        std::vector<point3<float>> centres;
        bindOutlinedTeeth(target, centres);
        fixFarVertices(target, centres);
    }
    std::cout << "start precompute2" << std::endl;
    RIR::SYSTEM::timer stopwatch;
    const bool prepared = target.run();
    std::cout << "PreCompute2: " << stopwatch.elapsed() << "   " << (prepared ? 1 : 0) << std::endl;
    return prepared;
}

void gIle::bindOutlinedTeeth(myLaplacianSurface& target, std::vector<point3<float>>& centres)
{
    toothSegmentationDescriptor& segmentation = setupData->segmentation;
    const std::size_t positions = std::min<std::size_t>(segmentation.toothIds.size(), TOOTH_COUNT);
    for (unsigned p = 0; p < positions; ++p)
    {
        const int slot = segmentation.toothIds[p];
        if (slot < 0 || std::size_t(slot) >= segmentation.cutPolylines.size())
            continue;
        const auto& outline = segmentation.cutPolylines[slot].controlPoints;
        editMeshNode* crown = segmentation.teeth.getModel(p);
        if (outline.empty() || !crown)
            continue;
        centres.push_back(crown->computedBoundingBoxRef(false).getCenter());
        if (editMeshNode* rooted = segmentation.rootedTeeth.getModel(p))
        {
            rooted->getEditMesh().computeEdges(false);
            rooted->getEditMesh().computeVE(true);
        }
        std::vector<binding>& bound = bindings[p];
        bound.clear();
        bound.reserve(outline.size());
        for (const auto& point : outline)
        {
            float distance = 0;
            point3<float> position;
            unsigned vertex = 0;
            if (!gingivaMesh->getClosestVertex(point.position, NO_DISTANCE_LIMIT, distance, position, vertex))
                continue;
            bound.push_back({vertex, position});
            target.handleVertices.push_back(vertex);
        }
        bindCrownFoot(target, *crown, bound);
    }
}

void gIle::bindCrownFoot(myLaplacianSurface& target, editMeshNode& crown, std::vector<binding>& bound)
{
    // The gum's hole meets the crown's open foot vertex for vertex: each gum vertex there follows the tooth
    // as the crown's own does, so that gum and crown stay one closed surface in every stage.
    RIR::MESH::editMesh& mesh = crown.getEditMesh();
    mesh.computeEdges(false);
    std::vector<unsigned> foot;
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (mesh.isEdgeBorder(e))
            foot.insert(foot.end(), {mesh.E2V(e, 0), mesh.E2V(e, 1)});
    std::sort(foot.begin(), foot.end());
    foot.erase(std::unique(foot.begin(), foot.end()), foot.end());
    for (unsigned v : foot)
    {
        const point3<float> q = mesh.vPos(v);
        float distance = 0;
        point3<float> position;
        unsigned vertex = 0;
        if (!gingivaMesh->getClosestVertex(q, SEAM_TOLERANCE, distance, position, vertex) || distance > SEAM_TOLERANCE)
            continue;
        gingivaMesh->setvPos(vertex, q.x, q.y, q.z);
        const auto known = std::find_if(bound.begin(), bound.end(), [&](const binding& b) { return b.vertex == vertex; });
        if (known != bound.end())
        {
            known->reference = q;
            continue;
        }
        bound.push_back({vertex, q});
        target.handleVertices.push_back(vertex);
    }
}

void gIle::fixFarVertices(myLaplacianSurface& target, const std::vector<point3<float>>& centres)
{
    const float radius = influenceRadius.cV();
    for (unsigned v = 0; v < gingivaMesh->vn(); ++v)
    {
        const point3<float>& p = gingivaMesh->vPos(v);
        bool near = false;
        for (const point3<float>& centre : centres)
            near = near || (p - centre).norm() < radius;
        if (near)
            continue;
        gingivaMesh->vCol(v) = FIXED_COLOUR;
        target.fixedVertices.push_back(v);
    }
}

void gIle::setToothMatrix(unsigned position, const matrix4& matrix, bool markDirty)
{
    if (markDirty)
        dirty = true;
    if (position >= TOOTH_COUNT || toothMatrices[position] == matrix)
        return;
    toothMatrices[position] = matrix;
    dirty = true;
    if (!gingivaMesh || bindings[position].empty())
        return;
    renderLock lock(*gingivaMesh);
    for (const binding& b : bindings[position])
        if (b.vertex < gingivaMesh->vn())
        {
            const point3<float> p = b.reference * matrix;
            gingivaMesh->setvPos(b.vertex, p.x, p.y, p.z);
        }
}

void gIle::applyChanges(bool rebuildTree)
{
    if (!dirty)
        return;
    if (gingivaMesh)
    {
        renderLock lock(*gingivaMesh);
        if (surface)
            surface->query(0);
        gingivaMesh->computeVertexFaceNormalizedNormals(true);
        gingivaMesh->renderData = 1;
        if (rebuildTree)
            refreshFaceTree();
        gingivaMesh->getEditMesh().invalidateAllRenderFlags();
    }
    dirty = false;
}

void gIle::refreshFaceTree()
{
    RIR::MESH::editMesh& mesh = gingivaMesh->getEditMesh();
    const auto* tree = mesh.getFaceTree();
    const bool fitted = tree && tree == fittedTree && !mesh.isFaceTreeStale() && tree->tree.root &&
                        tree->tree.indices.size() == mesh.fn() && treeShape.size() == mesh.vn();
    if (!fitted)
    {
        gingivaMesh->computeFABBTree(40);
        fittedTree = mesh.getFaceTree();
        treeShape.resize(mesh.vn());
        for (unsigned v = 0; v < mesh.vn(); ++v)
            treeShape[v] = mesh.vPos(v);
        return;
    }
    std::vector<unsigned char> moved(mesh.vn(), 0);
    bool any = false;
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (!(mesh.vPos(v) == treeShape[v]))
        {
            moved[v] = 1;
            treeShape[v] = mesh.vPos(v);
            any = true;
        }
    if (!any)
        return;
    std::vector<unsigned> faces;
    for (unsigned f = 0; f < mesh.fn(); ++f)
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
        {
            const unsigned v = mesh.F2V(f, k);
            if (v < moved.size() && moved[v])
            {
                faces.push_back(f);
                break;
            }
        }
    mesh.updateFABBTree(faces);
}
