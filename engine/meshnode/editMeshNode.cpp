// The edit-mesh node: lifetime, the forwarders to the editable mesh, files, display modes, normals,
// boxes, copying, merging and transforming. Rendering is in editMeshNodeRender.cpp, the queries in
// editMeshNodeQueries.cpp.
#include "engine/meshnode/editMeshNode.h"

#include "engine/spatial/aabbtreeEditMesh.h"
#include "engine/system/delegate.h"

#include <limits>
#include <memory>
#include <utility>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

// ---------------------------------------------------------------- lifetime

editMeshNode::editMeshNode() : meshInterface()
{
    construct();
}

editMeshNode::editMeshNode(RENDERING::renderer* r) : meshInterface(r)
{
    construct();
}

void editMeshNode::construct()
{
    type = 1;
    mesh.edgeColor() = wireframeColor.cV();
    mesh.colorEdgesWithDefaultColor();
    previousShading = shading.cV();
    faceSelectionColor.registerEventOnChangeValue(
        SYSTEM::makeSharedDelegate<&editMeshNode::faceSelectionColorValueChangeDelegate>(this));
}

editMeshNode::editMeshNode(const editMeshNode& other)
    : editableObject(other), meshInterface(other), faceSelectionColor(other.faceSelectionColor),
      movedVertices(other.movedVertices), autoComputeNormals(other.autoComputeNormals), mesh(other.mesh)
{
    copyFrom(other);
    faceSelectionColor.registerEventOnChangeValue(
        SYSTEM::makeSharedDelegate<&editMeshNode::faceSelectionColorValueChangeDelegate>(this));
}

editMeshNode& editMeshNode::operator=(const editMeshNode& other)
{
    if (this == &other)
        return *this;
    discard();
    lockRender();
    editableObject::operator=(other);
    meshInterface::operator=(other);
    faceSelectionColor.setValue(other.faceSelectionColor.cV());
    movedVertices = other.movedVertices;
    autoComputeNormals = other.autoComputeNormals;
    mesh = other.mesh;
    copyFrom(other);
    unlockRender();
    return *this;
}

void editMeshNode::copyFrom(const editMeshNode& o)
{
    meshName = o.meshName;
    selectedFaces = o.selectedFaces;
    center = o.center;
    vertexSelectionCenter = o.vertexSelectionCenter;
    edgeSelectionCenter = o.edgeSelectionCenter;
    faceSelectionCenter = o.faceSelectionCenter;
    ABBTreeVisible = o.ABBTreeVisible;
    pointsInFaceMode = o.pointsInFaceMode;
    pointsInEdgeMode = o.pointsInEdgeMode;
    wireframeInVertexMode = o.wireframeInVertexMode;
    wireframeInFaceMode = o.wireframeInFaceMode;
    pointsInObjectMode = o.pointsInObjectMode;
    wireframeInObjectMode = o.wireframeInObjectMode;
    selected = o.selected;
    xRayMode = o.xRayMode;
    transparentMode = o.transparentMode;
    faceNormalsAreUpdated = o.faceNormalsAreUpdated;
    vertexColorsSet = o.vertexColorsSet;
    vertexNormalsAreUpdated = o.vertexNormalsAreUpdated;
    displayMode = o.displayMode;
    ffNeighbours = o.ffNeighbours;
    ffFirst = o.ffFirst;
    ffCount = o.ffCount;
    previousShading = o.previousShading;
}

editMeshNode::~editMeshNode()
{
    discard();
}

bool editMeshNode::lockRender()
{
    const unsigned long result = renderMutex.wait(0xFFFFFFFFul);
    return result == 0 || result == 0x80;
}

bool editMeshNode::unlockRender()
{
    return renderMutex.release();
}

void editMeshNode::update(RENDERING::renderingContext*, SYSTEM::updateContext*) {}

// ---------------------------------------------------------------- forwarders

void editMeshNode::getvPos(unsigned v, float& x, float& y, float& z) const
{
    const MATH::point3<float>& p = mesh.vPos(v);
    x = p.x;
    y = p.y;
    z = p.z;
}

void editMeshNode::setvPos(unsigned v, float x, float y, float z)
{
    mesh.vPos(v) = MATH::point3<float>(x, y, z);
}

bool editMeshNode::hasFF() const
{
    return ffCount.size() == 1 && ffFirst.size() == fn();
}

bool editMeshNode::hasFaceFlags() const
{
    return !mesh.faceFlagArray().empty() && mesh.faceFlagArray().size() == fn();
}

bool editMeshNode::hasVertFlags() const
{
    return !mesh.vertFlagArray().empty() && mesh.vertFlagArray().size() == vn();
}

bool editMeshNode::hasEdgeFlags() const
{
    return !mesh.edgeFlagArray().empty() && mesh.edgeFlagArray().size() == mesh.en();
}

void editMeshNode::computeFaceFlags()
{
    if (mesh.faceFlagArray().size() < fn())
        mesh.resizeFaceFlags(fn());
}

void editMeshNode::computeVertexFlags()
{
    if (mesh.vertFlagArray().size() < vn())
        mesh.resizeVertFlags(vn());
}

void editMeshNode::computeEdgeFlags()
{
    if (mesh.edgeFlagArray().size() < mesh.en())
        mesh.resizeEdgeFlags(mesh.en());
}

bool editMeshNode::hasVertexSpatial() const
{
    return mesh.getVertexTree() && mesh.getVertexTree()->tree.root && !mesh.isVertexTreeStale();
}

bool editMeshNode::hasFaceSpatial() const
{
    return mesh.getFaceTree() && mesh.getFaceTree()->tree.root && !mesh.isFaceTreeStale();
}

void editMeshNode::updateVABBTree()
{
    if (movedVertices.empty())
        mesh.computeVABBTree(40);
    else
        mesh.updateVABBTree(movedVertices);
}

void editMeshNode::computeFaceFaceTopology()
{
    if (hasFF() || fn() == 0)
        return;
    mesh.computeF2E2FAdj(ffNeighbours, ffFirst, ffCount);
}

void editMeshNode::clearFaceFaceTopology()
{
    std::vector<unsigned>().swap(ffNeighbours);
    std::vector<unsigned>().swap(ffFirst);
    std::vector<unsigned short>().swap(ffCount);
}

void editMeshNode::facesReserve(unsigned n)
{
    mesh.allocateFaceArray(n);
    mesh.allocateFVArray(3 * n);
}

void editMeshNode::addTriFace(unsigned a, unsigned b, unsigned c)
{
    mesh.addTriFace(a, b, c, true);
    faceNormalsAreUpdated = vertexNormalsAreUpdated = false;
}

void editMeshNode::addQuadFace(unsigned a, unsigned b, unsigned c, unsigned d)
{
    mesh.addQuadFace(a, b, c, d, true);
}

unsigned editMeshNode::addVertex(const MATH::point3<float>& p)
{
    mesh.addVertex(p);
    faceNormalsAreUpdated = vertexNormalsAreUpdated = false;
    return vn() - 1;
}

unsigned editMeshNode::addVertex(float x, float y, float z)
{
    return addVertex(MATH::point3<float>(x, y, z));
}

void editMeshNode::setVertexColor(const CORE::color& c)
{
    mesh.setColor(c);
    vertexColorsSet = true;
}

void editMeshNode::reverseFaceOrder(bool flipNormals)
{
    mesh.reverseFaceOrder();
    if (flipNormals)
    {
        mesh.flipFaceNormals();
        mesh.flipVertexNormals();
    }
}

void editMeshNode::activateTransparentMode(bool on)
{
    transparentMode = on;
    mesh.setSurfaceDrawing(!on);
}

// ---------------------------------------------------------------- files

editMesh::saveConfig editMeshNode::em2Configuration(bool vertexColours, bool faceColours, bool vertexFlags,
                                                    bool faceFlags, bool edgeFlags)
{
    const bool bytes[19] = {faceFlags, edgeFlags, vertexFlags, true, true, false, faceColours, false, false, true,
                            true, false, vertexColours, false, false, true, true, true, true};
    editMesh::saveConfig c;
    bool* out = reinterpret_cast<bool*>(&c);
    for (int i = 0; i < 19; ++i)
        out[i] = bytes[i];
    return c;
}

// A read that fails leaves the node empty, never a partly filled mesh that a caller might keep.
#define RIR_NODE_READ(call)                                                                                  \
    clear();                                                                                               \
    if (call)                                                                                              \
        return true;                                                                                       \
    clear();                                                                                               \
    return false

bool editMeshNode::readEm2FromFile(const std::string& path, SYSTEM::callBack* progress)
{
    clear();
    const bool ok = mesh.loadEm2(path.c_str(), progress, false);
    mesh.checkMeshState();
    if (!ok)
        clear();
    return ok;
}

bool editMeshNode::readStlFromFile(const std::string& path, bool mergeVertices, SYSTEM::callBack* progress)
{
    RIR_NODE_READ(mesh.loadMeshFromStl(path, mergeVertices, progress, false, false, false));
}

bool editMeshNode::readPlyFromFile(const std::string& path, SYSTEM::callBack* progress)
{
    RIR_NODE_READ(mesh.loadMeshFromPly(path, progress, false, false, false));
}

bool editMeshNode::load(const std::string& path)
{
    RIR_NODE_READ(mesh.load(path.c_str()));
}

#undef RIR_NODE_READ

bool editMeshNode::writeEm2ToFile(const std::string& path, SYSTEM::callBack* progress) const
{
    return mesh.saveEm2(path.c_str(), editMesh::saveConfig(), progress);
}

bool editMeshNode::writeEm2ToFile(const std::string& path, bool vertexColours, bool faceColours,
                                  bool vertexFlags, bool faceFlags, bool edgeFlags,
                                  SYSTEM::callBack* progress) const
{
    return mesh.saveEm2(path.c_str(), em2Configuration(vertexColours, faceColours, vertexFlags, faceFlags, edgeFlags),
                        progress);
}

bool editMeshNode::writeStlToFile(const std::string& path, bool binary, SYSTEM::callBack* progress) const
{
    return mesh.saveMeshToStl(path, true, binary, progress);
}

bool editMeshNode::writePlyToFile(const std::string& path, bool colors, bool binary,
                                  SYSTEM::callBack* progress) const
{
    return mesh.saveMeshToPly(path, colors, false, binary, progress);
}

// ---------------------------------------------------------------- display modes

void editMeshNode::enterMode(EDIT_MESH_DISPLAY_MODE mode, bool points, bool edges)
{
    displayMode = mode;
    SYSTEM::flags<int>& bits = renderFlags.V();
    bits.setFlag(RENDER_POINTS, points);
    bits.setFlag(RENDER_EDGES, edges);
    mesh.setPointDrawing(points);
    mesh.setWireframeDrawing(edges);
}

void editMeshNode::enableObjectModeDisplay()
{
    enterMode(OBJECT_MODE, pointsInObjectMode, wireframeInObjectMode);
}

void editMeshNode::enableFaceModeDisplay()
{
    enterMode(FACE_MODE, pointsInFaceMode, wireframeInFaceMode);
}

void editMeshNode::enableVertexModeDisplay()
{
    enterMode(VERTEX_MODE, true, wireframeInVertexMode);
}

void editMeshNode::enableEdgeModeDisplay()
{
    enterMode(EDGE_MODE, pointsInEdgeMode, true);
}

void editMeshNode::setDisplayMode(int mode)
{
    switch (mode)
    {
    case OBJECT_MODE:
        enableObjectModeDisplay();
        break;
    case FACE_MODE:
        enableFaceModeDisplay();
        break;
    case VERTEX_MODE:
        enableVertexModeDisplay();
        break;
    case EDGE_MODE:
        enableEdgeModeDisplay();
        break;
    default:
        break;
    }
}

void editMeshNode::enableWireframeDisplay(bool on)
{
    switch (displayMode)
    {
    case OBJECT_MODE:
        wireframeInObjectMode = on;
        break;
    case FACE_MODE:
        wireframeInFaceMode = on;
        break;
    case VERTEX_MODE:
        wireframeInVertexMode = on;
        break;
    default:
        return;
    }
    setDisplayMode(displayMode);
}

void editMeshNode::enablePointDisplay(bool on)
{
    switch (displayMode)
    {
    case OBJECT_MODE:
        pointsInObjectMode = on;
        break;
    case FACE_MODE:
        pointsInFaceMode = on;
        break;
    case EDGE_MODE:
        pointsInEdgeMode = on;
        break;
    default:
        return;
    }
    setDisplayMode(displayMode);
}

bool editMeshNode::isWireframeDisplayEnabled() const
{
    return displayMode == EDGE_MODE || wireframeInVertexMode || wireframeInFaceMode || wireframeInObjectMode;
}

bool editMeshNode::isPointDisplayEnabled() const
{
    return displayMode == VERTEX_MODE || pointsInEdgeMode || pointsInFaceMode || pointsInObjectMode;
}

void editMeshNode::afterShadingChange(unsigned long before)
{
    if (shading.cV() != before)
        mesh.invalidateAllRenderFlags();
}

void editMeshNode::enableFlatSurfaceDisplay()
{
    previousShading = shading.cV();
    shading.setValue(FLAT_SHADING);
    afterShadingChange(previousShading);
}

void editMeshNode::enableSmoothSurfaceDisplay()
{
    previousShading = shading.cV();
    shading.setValue(SMOOTH_SHADING);
    afterShadingChange(previousShading);
}

void editMeshNode::setSurfaceDisplayMode(unsigned long mode)
{
    previousShading = shading.cV();
    shading.V() = mode;
    afterShadingChange(previousShading);
}

void editMeshNode::checkMeshShading()
{
    mesh.setSmoothShadingDrawing(shading.cV() == SMOOTH_SHADING);
}

void editMeshNode::setDefaultMaterial()
{
    const CORE::color emissive(0, 0, 0, 50), ambient(150, 150, 150, 155), diffuse(150, 150, 150, 155),
        specular(0, 0, 0, 127);
    material.set(emissive, ambient, diffuse, specular, 0.0f, emissive, ambient, diffuse, specular, 0.0f);
}

// ---------------------------------------------------------------- normals and boxes

void editMeshNode::computeNormals()
{
    mesh.computeNormalizedFaceNormals();
    mesh.computeNormalizedVertexNormals();
    faceNormalsAreUpdated = vertexNormalsAreUpdated = true;
}

void editMeshNode::clearBoxes()
{
    clearAxisAlignedBoundingBoxRef();
    clearAxisAlignedBoundingBoxVert();
}

void editMeshNode::computeVertexFaceNormalizedNormals(bool force)
{
    if (force || !faceNormalsAreUpdated || !vertexNormalsAreUpdated)
    {
        clearBoxes();
        mesh.computeFaceNormals();
        mesh.computeNormalizedVertexNormals();
        mesh.normalizeFaceNormals();
        computedBoundingBoxRef(false);
        computedBoundingBoxVert(false);
    }
    faceNormalsAreUpdated = vertexNormalsAreUpdated = true;
}

void editMeshNode::computeVertexFaceNormals(bool force)
{
    if (force || !faceNormalsAreUpdated || !vertexNormalsAreUpdated)
    {
        clearBoxes();
        mesh.computeFaceNormals();
        mesh.computeVertexNormals();
        computedBoundingBoxRef(false);
        computedBoundingBoxVert(false);
    }
    faceNormalsAreUpdated = vertexNormalsAreUpdated = true;
}

const MATH::axisAlignedBox3<float>& editMeshNode::computedBoundingBoxRef(bool force)
{
    if (hasBBRef() && !force)
        return boxRef.cV();
    MATH::axisAlignedBox3<float> box;
    if (mesh.faceFlagArray().size() != fn())
        mesh.checkMeshState();
    for (unsigned f = 0; f < fn(); ++f)
        if (!mesh.isFaceDeleted(f))
            for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
                box.add(mesh.vPos(mesh.F2V(f, k)));
    boxRef.setValue(box);
    return boxRef.cV();
}

const MATH::axisAlignedBox3<float>& editMeshNode::computedBoundingBoxVert(bool force)
{
    if (hasBBVert() && !force)
        return boxVert.cV();
    MATH::axisAlignedBox3<float> box;
    if (mesh.vertFlagArray().size() != vn())
        mesh.checkMeshState();
    for (unsigned v = 0; v < vn(); ++v)
        if (!mesh.isVertDeleted(v))
            box.add(mesh.vPos(v));
    boxVert.setValue(box);
    return boxVert.cV();
}

void editMeshNode::getMeshBBoxSize(MATH::point3<float>& out)
{
    out = MATH::point3<float>(0, 0, 0);
    if (!mesh.isSpatialIndexingValid())
        return;
    if (mesh.getSpatialMode() == 0 && mesh.getVertexTree() && mesh.getVertexTree()->tree.root)
        out = mesh.getVertexTree()->tree.root->box.max - mesh.getVertexTree()->tree.root->box.min;
    else if (mesh.getSpatialMode() == 1 && mesh.getFaceTree() && mesh.getFaceTree()->tree.root)
        out = mesh.getFaceTree()->tree.root->box.max - mesh.getFaceTree()->tree.root->box.min;
}

void editMeshNode::getMeshBBoxCenter(MATH::point3<float>& out)
{
    out = MATH::point3<float>(0, 0, 0);
    if (!mesh.isSpatialIndexingValid())
        return;
    if (mesh.getSpatialMode() == 0 && mesh.getVertexTree() && mesh.getVertexTree()->tree.root)
        out = (mesh.getVertexTree()->tree.root->box.max + mesh.getVertexTree()->tree.root->box.min) * 0.5f;
    else if (mesh.getSpatialMode() == 1 && mesh.getFaceTree() && mesh.getFaceTree()->tree.root)
        out = (mesh.getFaceTree()->tree.root->box.max + mesh.getFaceTree()->tree.root->box.min) * 0.5f;
}

// ---------------------------------------------------------------- copying, merging, transforming

bool editMeshNode::clone(const editMeshNode* source)
{
    if (!source)
        return false;
    if (source == this)
        return true;
    clear();
    transformMatrix = source->transformMatrix;
    return mesh.clone(source->mesh);
}

void editMeshNode::take(editMeshNode& source)
{
    if (&source == this)
        return;
    clear();
    transformMatrix = source.transformMatrix;
    mesh = std::move(source.mesh);
    mesh.invalidateAllRenderFlags();
    mesh.invalidateSelectedFaceFlags();
    source.clear();
}

bool editMeshNode::clear()
{
    discard();
    mesh.clear(true);
    clearFaceFaceTopology();
    clearBoxes();
    clearSpatialIndexing();
    worldMatrix.setValue(MATH::matrix4<float>());
    faceNormalsAreUpdated = vertexColorsSet = vertexNormalsAreUpdated = false;
    return true;
}

void editMeshNode::buildFrom(const std::vector<const editMeshNode*>& nodes)
{
    appendNodes(nodes, nullptr);
}

void editMeshNode::buildFrom(const std::vector<const editMeshNode*>& nodes,
                             const std::vector<MATH::matrix4<float>>& matrices)
{
    appendNodes(nodes, &matrices);
}

void editMeshNode::appendNodes(const std::vector<const editMeshNode*>& nodes,
                               const std::vector<MATH::matrix4<float>>* matrices)
{
    // This node among the sources is read from a copy: it is cleared before the sources are read.
    std::unique_ptr<editMesh> self;
    std::vector<const editMesh*> sources;
    for (const editMeshNode* n : nodes)
        if (n == this)
        {
            if (!self)
                self.reset(new editMesh(mesh));
            sources.push_back(self.get());
        }
        else if (n)
            sources.push_back(&n->mesh);
    std::vector<const MATH::matrix4<float>*> transforms;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i])
            transforms.push_back(matrices && i < matrices->size() ? &(*matrices)[i] : nullptr);
    clear();
    std::size_t nv = 0, nf = 0, nc = 0;
    for (const editMesh* s : sources)
    {
        nv += s->vn();
        nf += s->fn();
        nc += s->fvn();
    }
    mesh.allocateVertexArray(unsigned(nv));
    mesh.allocateFaceArray(unsigned(nf));
    mesh.allocateFVArray(unsigned(nc));
    mesh.resizeFaceFlags(unsigned(nf));
    mesh.resizeVertFlags(unsigned(nv));
    std::vector<unsigned> ids;
    for (std::size_t i = 0; i < sources.size(); ++i)
    {
        const editMesh& s = *sources[i];
        const unsigned vertexBase = mesh.vn(), faceBase = mesh.fn();
        const bool faceFlags = s.faceFlagArray().size() == s.fn();
        const bool vertFlags = s.vertFlagArray().size() == s.vn();
        for (unsigned f = 0; f < s.fn(); ++f)
        {
            ids.clear();
            for (unsigned k = 0; k < s.F2VNUM(f); ++k)
                ids.push_back(s.F2V(f, k) + vertexBase);
            editMesh::face& added = mesh.addFace(ids.data(), unsigned(ids.size()), false);
            added.normal = s.fNor(f);
            if (faceFlags)
                mesh.faceFlagArray()[faceBase + f] = s.faceFlagArray()[f];
        }
        for (unsigned v = 0; v < s.vn(); ++v)
        {
            editMesh::vert record = s.V(v);
            record.veFirst = record.veCount = 0;
            if (transforms[i])
                record.position = record.position * *transforms[i];
            mesh.vertArray().push_back(record);
            if (vertFlags)
                mesh.vertFlagArray()[vertexBase + v] = s.vertFlagArray()[v];
        }
    }
    // The face counters are recounted from the copied flags.
    const std::vector<unsigned char> faceFlags = mesh.faceFlagArray();
    mesh.replaceAllFaceFlags(unsigned(faceFlags.size()), faceFlags.data());
    mesh.checkMeshState();
}

void editMeshNode::meshInterfaceToeditMeshNode(const meshInterface& source, editMeshNode& target)
{
    target.clear();
    target.facesReserve(source.fn());
    target.vertexReserve(source.vn());
    for (unsigned v = 0; v < source.vn(); ++v)
        target.addVertex(source.vPos(v));
    for (unsigned f = 0; f < source.fn(); ++f)
        target.addTriFace(source.fV0(f), source.fV1(f), source.fV2(f));
}

void editMeshNode::transform(const MATH::matrix4<float>& m)
{
    mesh.transform(m);
    refreshGeometry();
}

void editMeshNode::refreshGeometry()
{
    mesh.setBBoxStale();
    discard();
    clearBoxes();
    faceNormalsAreUpdated = vertexNormalsAreUpdated = false;
    computeVertexFaceNormalizedNormals(false);
    clearSpatialIndexing();
}

void editMeshNode::setCenter(const MATH::point3<float>& p)
{
    mesh.checkMeshState();
    MATH::point3<float> sum(0, 0, 0);
    unsigned live = 0;
    for (unsigned v = 0; v < vn(); ++v)
        if (!mesh.isVertDeleted(v))
        {
            sum = sum + mesh.vPos(v);
            ++live;
        }
    if (live)
    {
        const MATH::point3<float> shift = p - sum / float(live);
        for (unsigned v = 0; v < vn(); ++v)
            if (!mesh.isVertDeleted(v))
                mesh.vPos(v) = mesh.vPos(v) + shift;
    }
    mesh.invalidateAllRenderFlags();
}

// ---------------------------------------------------------------- not built yet


} // namespace EDITING
} // namespace MESH
} // namespace RIR
