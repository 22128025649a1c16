// The mesh object of the whole system: a scene node that owns one editable mesh, offers it through
// the abstract mesh interface and carries the display settings the render pass draws it with.
#pragma once

#include "engine/core/color.h"
#include "engine/mesh/editMesh.h"
#include "engine/mesh/meshInterface.h"
#include "engine/meshnode/editableObject.h"
#include "engine/spatial/spatialFunctors.h"
#include "engine/system/mutex.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

namespace MODIFIER
{
struct polylineDescriptor;
}

enum EDIT_MESH_DISPLAY_MODE : std::int32_t
{
    OBJECT_MODE = 0,
    FACE_MODE = 1,
    VERTEX_MODE = 2,
    EDGE_MODE = 3
};

// Members are unsynchronised and run on the calling thread, except that rendering and discard hold
// the node's mutex: a worker that edits a displayed node's mesh holds it too (lockRender), so a
// frame never draws a mesh in the middle of an edit. Queries may build the face tree, so they must
// not run while another thread edits or draws the node.
class editMeshNode : public editableObject, public meshInterface
{
public:
    // Bit of the render flags that draws the selected faces.
    static constexpr int RENDER_SELECTED_FACES = 0x20;

    editMeshNode();
    explicit editMeshNode(RENDERING::renderer* r);
    // A copy has its own mutex and an empty render cache (it builds its own when drawn).
    editMeshNode(const editMeshNode& other);
    // The previous GPU data goes to the discard lists first; the render cache starts empty.
    editMeshNode& operator=(const editMeshNode& other);
    // discard first, so GPU data is released through the renderer.
    ~editMeshNode() override;

    // ---------------------------------------------------------------- the node's mutex
    // Waits without time-out for the mutex the render pass holds while it draws; a worker editing a
    // displayed mesh holds it for the edit.
    bool lockRender();
    bool unlockRender();
    // Set once the render pass drew the mesh (discard answers false before).
    bool wasDrawn() const { return drawn.load(); }

    // ---------------------------------------------------------------- scene node side
    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;
    void render(RENDERING::renderingContext* context) override;

    // ---------------------------------------------------------------- own virtual operations
    virtual bool readEm2FromFile(const std::string& path, SYSTEM::callBack* progress);
    virtual bool writeEm2ToFile(const std::string& path, bool vertexColours, bool faceColours, bool vertexFlags,
                                bool faceFlags, bool edgeFlags, SYSTEM::callBack* progress) const;
    virtual bool writeEm2ToFile(const std::string& path, SYSTEM::callBack* progress) const;
    virtual bool getRayIntersect(int x, int y, MATH::point3<float>& hit, unsigned& face);
    virtual bool getSphereIntersect(const MATH::sphere3<float>& sphere, meshInterface* out);
    virtual bool getSphereIntersect(const MATH::sphere3<float>& sphere, std::vector<unsigned>& faces);
    // The faces the face-list form of getSphereIntersect finds, in face order, by one pass over the faces
    // instead of a face tree: for a mesh searched once before it changes, where the tree would be built for one
    // query. False when there is none.
    bool getSphereIntersectWithoutTree(const MATH::sphere3<float>& sphere, std::vector<unsigned>& faces) const;
    virtual bool getClosestPoint(const MATH::point3<float>& p, float maxDistance, float& distance,
                                 MATH::point3<float>& closest, unsigned& face);
    virtual bool invalidateRenderData();
    // Covers each loop of border edges with one polygon face over its vertices (oriented like its
    // neighbours) and keeps those of at most maxCorners corners; larger ones are covered, then
    // flagged deleted again. Returns the holes kept closed. A walk that finds no further border
    // edge covers what it collected; a loop of fewer than 3 vertices ends the operation. The
    // edges are rebuilt on entry and after each face; wire edges are passed over.
    virtual unsigned holeFilling(unsigned maxCorners);
    // The first border edge with a face at the tail of e in e's first face, other than e;
    // the invalid index when there is none.
    unsigned nextBorderEdge(unsigned e) const;
    // V becomes the border walk from e0 (at most limit steps); returns its length.
    unsigned collectBorderLoop(unsigned e0, unsigned limit, std::vector<unsigned>& V) const;

    // The 19 bytes writeEm2ToFile (path, flags...) saves with.
    static editMesh::saveConfig em2Configuration(bool vertexColours, bool faceColours, bool vertexFlags,
                                                 bool faceFlags, bool edgeFlags);

    // ---------------------------------------------------------------- mesh interface
    void getvPos(unsigned v, float& x, float& y, float& z) const override;
    void setvPos(unsigned v, float x, float y, float z) override;
    unsigned& vE(unsigned v, unsigned k) override { return mesh.V2E(v, k); }
    const unsigned& vE(unsigned v, unsigned k) const override { return mesh.V2E(v, k); }
    unsigned vENum(unsigned v) const override { return mesh.V2ENUM(v); }
    unsigned& eV(unsigned e, unsigned i) override { return mesh.E2V(e, i); }
    const unsigned& eV(unsigned e, unsigned i) const override { return mesh.E2V(e, i); }
    unsigned eF(unsigned e, unsigned k) const override { return mesh.E2F(e, k).faceId(); }
    unsigned eFNum(unsigned e) const override { return mesh.E2FNUM(e); }
    unsigned fn() const override { return mesh.fn(); }
    unsigned vn() const override { return mesh.vn(); }
    bool hasVN() const override { return vn() && vertexNormalsAreUpdated; }
    bool hasFN() const override { return fn() && faceNormalsAreUpdated; }
    bool hasVC() const override { return vn() && vertexColorsSet; }
    bool hasFF() const override;
    unsigned f2fNum(unsigned f) const override { return ffCount[f]; }
    unsigned f2f(unsigned f, unsigned k) const override { return ffNeighbours[ffFirst[f] + k]; }
    unsigned& fV0(unsigned f) override { return mesh.F2V(f, 0); }
    const unsigned& fV0(unsigned f) const override { return mesh.F2V(f, 0); }
    unsigned& fV1(unsigned f) override { return mesh.F2V(f, 1); }
    const unsigned& fV1(unsigned f) const override { return mesh.F2V(f, 1); }
    unsigned& fV2(unsigned f) override { return mesh.F2V(f, 2); }
    const unsigned& fV2(unsigned f) const override { return mesh.F2V(f, 2); }
    unsigned& fV(unsigned f, unsigned k) override { return mesh.F2V(f, k); }
    const unsigned& fV(unsigned f, unsigned k) const override { return mesh.F2V(f, k); }
    unsigned f2vNum(unsigned f) const override { return mesh.F2VNUM(f); }
    bool hasFaceFlags() const override;
    bool hasVertFlags() const override;
    bool hasEdgeFlags() const override;
    bool hasVertexSpatial() const override;
    bool hasFaceSpatial() const override;
    void computeVABBTree(unsigned leafSize) override { mesh.computeVABBTree(leafSize); }
    void computeFABBTree(unsigned leafSize) override { mesh.computeFABBTree(leafSize); }
    void clearSpatialIndexing() override { mesh.clearSpatialIndexing(); }
    MATH::SPATIAL::spatialIndexingInterface<float>* getFaceSpatial() override { return mesh.getFaceSpatial(); }
    MATH::SPATIAL::spatialIndexingInterface<float>* getVertexSpatial() override
    {
        return mesh.getVertexSpatial();
    }
    void computeFaceFaceTopology() override;
    void clearFaceFaceTopology() override;
    bool clear() override;
    void vertexReserve(unsigned n) override { mesh.allocateVertexArray(n); }
    void vertexNormalResize(unsigned) override {}
    void vertexColorReserve(unsigned n) override { mesh.allocateVertexArray(n); }
    void facesReserve(unsigned n) override;
    void addTriFace(unsigned a, unsigned b, unsigned c) override;
    void addQuadFace(unsigned a, unsigned b, unsigned c, unsigned d) override;
    unsigned addVertex(const MATH::point3<float>& p) override;
    unsigned addVertex(float x, float y, float z) override;
    unsigned getSelFn() const override { return mesh.getSelFn(); }
    unsigned getSelVn() const override { return mesh.getSelVn(); }
    MATH::point3<float>& vPos(unsigned f, unsigned k) override { return mesh.vPos(mesh.F2V(f, k)); }
    const MATH::point3<float>& vPos(unsigned f, unsigned k) const override { return mesh.vPos(mesh.F2V(f, k)); }
    MATH::point3<float>& vPos(unsigned v) override { return mesh.vPos(v); }
    const MATH::point3<float>& vPos(unsigned v) const override { return mesh.vPos(v); }
    MATH::point3<float>& vNor(unsigned f, unsigned k) override { return mesh.vNor(mesh.F2V(f, k)); }
    const MATH::point3<float>& vNor(unsigned f, unsigned k) const override { return mesh.vNor(mesh.F2V(f, k)); }
    MATH::point3<float>& vNor(unsigned v) override { return mesh.vNor(v); }
    const MATH::point3<float>& vNor(unsigned v) const override { return mesh.vNor(v); }
    CORE::color& vCol(unsigned f, unsigned k) override { return mesh.vCol(mesh.F2V(f, k)); }
    const CORE::color& vCol(unsigned f, unsigned k) const override { return mesh.vCol(mesh.F2V(f, k)); }
    CORE::color& vCol(unsigned v) override { return mesh.vCol(v); }
    const CORE::color& vCol(unsigned v) const override { return mesh.vCol(v); }
    MATH::point3<float>& fNor(unsigned f) override { return mesh.fNor(f); }
    const MATH::point3<float>& fNor(unsigned f) const override { return mesh.fNor(f); }
    void clearVertexNormal() override { vertexNormalsAreUpdated = false; }
    void clearFaceNormal() override { faceNormalsAreUpdated = false; }
    void computeVertexFaceNormalizedNormals(bool force) override;
    void computeVertexFaceNormals(bool force) override;
    void setVertexColor(const CORE::color& c) override;
    using meshInterface::setVertexColor;
    const MATH::axisAlignedBox3<float>& computedBoundingBoxRef(bool force) override;
    const MATH::axisAlignedBox3<float>& computedBoundingBoxVert(bool force) override;
    void reverseFaceOrder(bool flipNormals) override;
    bool readPlyFromFile(const std::string& path, SYSTEM::callBack* progress) override;
    bool writePlyToFile(const std::string& path, bool colors, bool binary, SYSTEM::callBack* progress) const override;
    bool readStlFromFile(const std::string& path, bool mergeVertices, SYSTEM::callBack* progress) override;
    bool writeStlToFile(const std::string& path, bool binary, SYSTEM::callBack* progress) const override;
    bool isFaceSelected(unsigned f) const override { return mesh.isFaceSelected(f) != 0; }
    bool isFaceDeleted(unsigned f) const override { return mesh.isFaceDeleted(f); }
    bool isVertexSelected(unsigned v) const override { return mesh.isVertSelected(v) != 0; }
    bool isVertexDeleted(unsigned v) const override { return mesh.isVertDeleted(v); }
    bool getRayIntersect(int x, int y, MATH::point3<float>& hit) override;
    bool getRayIntersect(const MATH::ray3<float>& ray, MATH::point3<float>& hit, unsigned& face) override;
    bool getRayIntersect(const MATH::ray3<float>& ray, MATH::point3<float>& hit) override;
    bool getPlaneIntersect(const MATH::plane3<float>& plane,
                           std::vector<std::pair<MATH::point3<float>, MATH::point3<float>>>& segments) override;
    bool isABackFace(unsigned f, const RENDERING::RENDERSTATE::viewportstate& viewport,
                     const RENDERING::cameraState& camera, const RENDERING::transformState& transform) override;
    void draw(RENDERING::renderingContext* ctx) override { render(ctx); }
    bool discard() override;
    void resizeFvData(unsigned n) override { mesh.resizeFaceFlags(n); }
    void resizeFaceFlags(unsigned n) override { mesh.resizeFaceFlags(n); }
    void resizeVertFlags(unsigned n) override { mesh.resizeVertFlags(n); }
    void computeFaceFlags() override;
    void computeVertexFlags() override;
    void computeEdgeFlags() override;
    void updateRenderMatrix(RENDERING::renderingContext* ctx) override;
    bool isVisible() const override { return editableObject::isVisible(); }

    // Members of the mesh-interface table that belong to the selection, cleaning, smoothing and
    // builder operations of the node (each described with its operation below). decimate
    // (editMeshNodeDecimate.cpp) goes through the scan-mesh decimator.
    // The smoothings (editMeshNodeSmoothing.cpp) move every vertex by the face sides of the live
    // faces (a side shared by two faces counts twice), every new position computed from those of
    // the previous iteration; border vertices move too and nothing is pinned. Also for 0
    // iterations the boxes, normals and trees are refreshed and the drawing is marked stale.
    // Plain: each vertex becomes the mean of itself and its side neighbours.
    void laplacianSmoothing(unsigned iterations) override;
    // HC: the mean of the side neighbours is pulled halfway back towards the old position and
    // corrected by the mean difference of the neighbours' means; a side whose two ends are
    // boundary-marked exactly 1 (markBoundaryVertex) counts twice more. A vertex without a live
    // face stays where it is.
    void hCLaplacianSmoothing(unsigned iterations) override;
    unsigned removeUnReferenceVertex() override;
    unsigned removeIsolatePieces(unsigned maxFaces) override;
    unsigned removeDegenerateFace() override;
    unsigned removeZeroAreaFace() override;
    unsigned removeFaceOutOfRangeArea(float minArea, float maxArea) override;
    bool decimate(unsigned targetFaces, SYSTEM::callBack* progress) override;
    unsigned removeDuplicateVertices() override;
    // Shapes (editMeshNodeBuilders.cpp): the mesh becomes the editable mesh's shape of the same
    // name, then the node's boxes, normals, face-face lists and trees are made again for it and
    // its drawing is refreshed; the vertex colours count as not set.
    void makeQuad(const MATH::point3<float>& p0, const MATH::point3<float>& p1, const MATH::point3<float>& p2,
                  const MATH::point3<float>& p3) override;
    using meshInterface::makeQuad;
    void makeCube() override;
    // Radius 0.5 round the origin, poles on y.
    void makeSphere(unsigned slices, unsigned stacks) override;
    void makeCone(unsigned segments, float x, float y, float z) override;
    // The closed cylinder of radius 0.5 and height 1, centred on the origin and turned so that
    // its axis runs along (x, y, z) (a zero or non-finite direction leaves it on y).
    void makeCylinder(unsigned heightSegments, unsigned segments, float x, float y, float z) override;
    void selectFace(unsigned f) override;
    void selectAllFaces() override;
    void deselectAllFaces() override;
    void invertSelectedFaces() override;
    unsigned eraseSelectedFaces() override;
    unsigned selectFacesWithRect(float x1, float y1, float x2, float y2, bool skipBackFaces) override;
    unsigned selectFacesWithSphere(const MATH::sphere3<float>& sphere, bool flag) override;
    unsigned removeDuplicateFaces() override;
    unsigned removeNotManifoldFlagFaces() override;
    unsigned removeNotManifoldVertices() override;

    // ---------------------------------------------------------------- selection (editMeshNodeSelection.cpp)
    // The projection of the screen selections: world × view × projection of the states, to pixels
    // of the viewport from its bottom-left corner (its pixel offsets are not added).
    using projectorFunctor = MATH::SPATIAL::screenProjection;
    static projectorFunctor makeProjector(const RENDERING::transformState& transform,
                                          const RENDERING::cameraState& camera,
                                          const RENDERING::RENDERSTATE::viewportstate& viewport);

    // The mesh's vertex selection (bit, counter and sums); deleted vertices are never selected.
    void selectVert(unsigned v) { mesh.selectVert(v); }
    void deselectVert(unsigned v) { mesh.deselectVert(v); }
    void deselectAllVertices() { mesh.deselectAllVertices(); }
    void invertVertexSelection() { mesh.invertVertexSelection(); }
    bool isSelected() const { return selected; }
    void select(bool on) { selected = on; }
    void deselect() { selected = false; }
    const std::vector<unsigned>& getSelectedFaces() const { return selectedFaces; }
    const MATH::point3<float>& getVertexSelectionCenter() const { return vertexSelectionCenter; }
    const MATH::point3<float>& getEdgeSelectionCenter() const { return edgeSelectionCenter; }
    const MATH::point3<float>& getFaceSelectionCenter() const { return faceSelectionCenter; }
    // Writes the property's value without notifying, then the mesh's colour.
    void setFaceSelectionColor(const CORE::color& c);

    // Screen selections. Rectangles are a corner and signed sizes, inclusive on every side;
    // circles are inclusive too. Only vertices in front of the eye are tested: one at or behind
    // it is never inside. The elements reached are those around each inside vertex through its
    // edges; with skipBackFaces the faces isABackFace reports are passed over. Lists are appended
    // to. Every form but selectFaceWithRect2D needs the vertex tree and current vertex-edge and
    // edge-face lists; without the tree they change nothing.
    // Both face forms return how many faces changed; with record every face acted on is listed,
    // once per edge of an inside vertex that reaches it.
    unsigned selectFaceWithRect2D(float x, float y, float width, float height,
                                  const RENDERING::RENDERSTATE::viewportstate& viewport,
                                  const RENDERING::cameraState& camera, const RENDERING::transformState& transform,
                                  std::vector<unsigned>& list, bool skipBackFaces, bool record);
    unsigned deselectFaceWithRect2D(float x, float y, float width, float height,
                                    const RENDERING::RENDERSTATE::viewportstate& viewport,
                                    const RENDERING::cameraState& camera, const RENDERING::transformState& transform,
                                    std::vector<unsigned>& list, bool skipBackFaces, bool record);
    // An inside vertex changes once one of its faces (deleted ones too) passes the back-face
    // rule; it is listed once per such face.
    void selectVertWithRect2D(float x, float y, float width, float height,
                              const RENDERING::RENDERSTATE::viewportstate& viewport,
                              const RENDERING::cameraState& camera, const RENDERING::transformState& transform,
                              std::vector<unsigned>& list, bool skipBackFaces);
    void deselectVertWithRect2D(float x, float y, float width, float height,
                                const RENDERING::RENDERSTATE::viewportstate& viewport,
                                const RENDERING::cameraState& camera, const RENDERING::transformState& transform,
                                std::vector<unsigned>& list, bool skipBackFaces);
    // Every edge of an inside vertex with a face passing the back-face rule, listed once per vertex.
    void selectEdgeWithRect2D(float x, float y, float width, float height,
                              const RENDERING::RENDERSTATE::viewportstate& viewport,
                              const RENDERING::cameraState& camera, const RENDERING::transformState& transform,
                              std::vector<unsigned>& list, bool skipBackFaces);
    void deselectEdgeWithRect2D(float x, float y, float width, float height,
                                const RENDERING::RENDERSTATE::viewportstate& viewport,
                                const RENDERING::cameraState& camera, const RENDERING::transformState& transform,
                                std::vector<unsigned>& list, bool skipBackFaces);
    // The live faces around the inside vertices.
    void selectFaceWithCircle(float cx, float cy, float radius, const RENDERING::RENDERSTATE::viewportstate& viewport,
                              const RENDERING::cameraState& camera, const RENDERING::transformState& transform,
                              bool skipBackFaces);
    void deselectFaceWithCircle(float cx, float cy, float radius,
                                const RENDERING::RENDERSTATE::viewportstate& viewport,
                                const RENDERING::cameraState& camera, const RENDERING::transformState& transform,
                                bool skipBackFaces);
    // The node becomes selected (deselected) when any vertex of the mesh is inside.
    void selectObjectWithRect2D(float x, float y, float width, float height,
                                const RENDERING::RENDERSTATE::viewportstate& viewport,
                                const RENDERING::cameraState& camera, const RENDERING::transformState& transform);
    void deselectObjectWithRect2D(float x, float y, float width, float height,
                                  const RENDERING::RENDERSTATE::viewportstate& viewport,
                                  const RENDERING::cameraState& camera, const RENDERING::transformState& transform);

    // ---------------------------------------------------------------- cleaning (editMeshNodeCleaning.cpp)
    // Pieces are maximal sets of live faces joined through shared sides (one shared vertex does
    // not join). The searches clear marks to one entry per face record and set marked to the
    // faces marked; an empty mesh leaves both untouched and answers 0.
    // Pieces of at most maxFaces faces: their number; their faces are marked.
    unsigned getIsolatePieces(unsigned maxFaces, std::vector<bool>& marks, unsigned& marked);
    // Pieces of at most maxArea area (of the first three corners of each face).
    unsigned getIsolatePiecesArea(float maxArea, std::vector<bool>& marks, unsigned& marked);
    // Appends each piece's face count to sizes, then sorts all of sizes largest first.
    unsigned countIsolatePieces(std::vector<unsigned>& sizes);
    // Removes every piece but one of the largest: of equally large ones, the piece holding the
    // lowest face index stays. Returns the pieces removed.
    unsigned keepLargestPiece();
    unsigned removeIsolatePiecesArea(float maxArea);
    // Deletes the marked faces (count 0: counted from marks), compacting faces when asked, then
    // drops the trees, face-face arrays and box. 0, nothing done, when marks is shorter than fn().
    unsigned removeFace(const std::vector<bool>& marks, unsigned count, bool compact);

    // ---------------------------------------------------------------- forwarders
    const editMesh& getEditMesh() const { return mesh; }
    editMesh& getEditMesh() { return mesh; }
    void deleteFace(unsigned f) { mesh.deleteFace(f); }
    void getFaceStar(unsigned f, std::vector<unsigned>& out) { mesh.getFaceStar(f, out); }
    // Vertex tree: rebuilt with leaf size 40 when no vertex was listed as moved, refitted otherwise.
    void updateVABBTree();
    void setFaceNormalsAreUpdated(bool b) { faceNormalsAreUpdated = b; }
    void setVertexNormalsAreUpdated(bool b) { vertexNormalsAreUpdated = b; }
    void computeBBox() { mesh.computeBBox(); }
    void checkState() const { mesh.checkMeshState(); }
    void printStats() const { mesh.printStats(); }
    void setMaterial(const RENDERING::RENDERSTATE::materialstate& m) { m.clone(material); }
    RENDERING::RENDERSTATE::materialstate& getMaterial() { return material; }
    void setMeshName(const std::string& n) { meshName = n; }
    const std::string& getMeshName() const { return meshName; }
    bool isCullingActive() const { return cullState.enable.cV(); }
    void activateCulling(bool on) { cullState.enable.setValue(on); }
    void activateXRayMode(bool on) { xRayMode = on; }
    bool isXRayModeActive() const { return xRayMode; }
    void activateTransparentMode(bool on);
    bool isTransparentModeActive() const { return transparentMode; }
    EDIT_MESH_DISPLAY_MODE getDisplayMode() const { return displayMode; }
    unsigned long getSurfaceDisplayMode() const { return shading.cV(); }
    void setABBTreeVisible(bool on) { ABBTreeVisible = on; }
    bool getABBTreeVisible() const { return ABBTreeVisible; }
    bool save(const std::string& path) { return mesh.save(path.c_str(), true); }
    bool load(const std::string& path);
    MATH::point3<float>& getCenter() { return center; }
    MATH::point3<float>& getVertexSelectionCenter() { return vertexSelectionCenter; }
    MATH::point3<float>& getEdgeSelectionCenter() { return edgeSelectionCenter; }
    MATH::point3<float>& getFaceSelectionCenter() { return faceSelectionCenter; }

    // ---------------------------------------------------------------- display modes
    void enableObjectModeDisplay();
    void enableFaceModeDisplay();
    void enableVertexModeDisplay();
    void enableEdgeModeDisplay();
    // 0 object, 1 face, 2 vertex, 3 edge; other values do nothing.
    void setDisplayMode(int mode);
    void enableWireframeDisplay(bool on);
    void enablePointDisplay(bool on);
    bool isWireframeDisplayEnabled() const;
    bool isPointDisplayEnabled() const;
    void enableFlatSurfaceDisplay();
    void enableSmoothSurfaceDisplay();
    void setSurfaceDisplayMode(unsigned long mode);
    void setDefaultMaterial();

    // ---------------------------------------------------------------- normals, boxes
    void computeNormals();
    void getMeshBBoxSize(MATH::point3<float>& out);
    void getMeshBBoxCenter(MATH::point3<float>& out);

    // ---------------------------------------------------------------- copying, merging, transforming
    // False for a null source; otherwise the mesh and the transform of source (not the display
    // settings, material or name).
    bool clone(const editMeshNode* source);
    // What clone(&source) makes, the mesh taken from source instead of copied; source is left empty.
    void take(editMeshNode& source);
    // The mesh becomes the non-null nodes' meshes one after the other, with their flags.
    void buildFrom(const std::vector<const editMeshNode*>& nodes);
    // The same, each node's vertex positions transformed by the matrix of the same index.
    void buildFrom(const std::vector<const editMeshNode*>& nodes, const std::vector<MATH::matrix4<float>>& matrices);
    static void meshInterfaceToeditMeshNode(const meshInterface& source, editMeshNode& target);
    // Moves every vertex by m (row vectors), then makes the boxes, normals and trees again and
    // refreshes the drawing.
    void transform(const MATH::matrix4<float>& m);
    void setCenter(const MATH::point3<float>& p);

    // ---------------------------------------------------------------- shapes and display meshes
    // (editMeshNodeBuilders.cpp; the polyline builders in engine/editing/modifiers/editMeshNodePolyline.cpp)
    // The editable mesh's solid of the surface (its own operation), with the node's derived data
    // refreshed; false, mesh unchanged, when the mesh does not build it.
    bool makeSolid(float thickness, unsigned iterations, bool flag);
    // One Catmull-Clark step of the editable mesh, then boxes, normals, face-face lists and trees
    // made again; false, mesh unchanged, when the mesh has no live face to subdivide.
    bool catmullClarkSubdivide();

    // The display builders below make their parts from spheres of 8 by 8 segments and merge them
    // with buildFrom: a marker is a sphere whose diameter is the marker size, centred on its
    // point; a segment from a to b is a sphere stretched from a to b with a diameter equal to the
    // thickness. Every vertex carries the colour of its part. The forms that write a file write
    // binary PLY with vertex colours and no normals and return whether the file was written.
    //
    //   makeMeshPlane: a square patch in the plane, centred on its point nearest the origin, with
    //   a half size of ceil(half the box diagonal), and a grid of wire edges 5 units apart over it
    //   (every fifth line grey in a, all white in b); a and b are cleared first and both get it,
    //   drawn with blending, no culling, edges and vertex colours. A zero or non-finite plane
    //   normal leaves both empty.
    static void makeMeshPlane(const MATH::axisAlignedBox3<float>& box, editMeshNode& a, editMeshNode& b,
                              const MATH::plane3<float>& plane, const CORE::color& c);
    // One marker per point; target is replaced.
    static void makeMeshFromPoints(const std::vector<MATH::point3<float>>& points, const CORE::color& c,
                                   editMeshNode& target, float markerSize);
    static bool makeMeshFromPoints(const std::vector<MATH::point3<float>>& points, const CORE::color& c,
                                   const std::string& path, float markerSize);
    // The points at the listed indices, in list order; indices beyond the list are passed over.
    static bool makeMeshFromPoints(const std::vector<unsigned>& indices, const std::vector<MATH::point3<float>>& points,
                                   const CORE::color& c, const std::string& path, float markerSize);
    // The positions of the listed vertices of node; indices beyond its vertices are passed over.
    static bool makeMeshFromPoints(const std::vector<unsigned>& indices, const editMeshNode& node,
                                   const CORE::color& c, const std::string& path, float markerSize);
    // A marker on every control point (in stored order) and a segment to the next one; with
    // closed the last joins the first; with dashed only every second segment (the first, the
    // third, ...) is built. A polyline of one point is one marker. target is replaced.
    static void makeMeshFromPolyline(const MODIFIER::polylineDescriptor& polyline, bool closed, bool dashed,
                                     const CORE::color& markerColor, const CORE::color& segmentColor,
                                     editMeshNode& target, float markerSize, float thickness);
    static bool makeMeshFromPolyline(const MODIFIER::polylineDescriptor& polyline, bool closed, bool dashed,
                                     const CORE::color& markerColor, const CORE::color& segmentColor,
                                     const std::string& path, float markerSize, float thickness);
    // One segment per live edge of node (only the selected ones with selectedOnly).
    static bool makeMeshFromEdges(const editMeshNode& node, const CORE::color& c, const std::string& path,
                                  bool selectedOnly, float thickness);
    // One segment per side of the closed polygon through the points.
    static bool makeMeshFromEdges(const std::vector<MATH::point3<float>>& points, const CORE::color& c,
                                  const std::string& path, float thickness);
    // A marker of size radius on every selected live vertex of source, in index order.
    static bool makeMeshFromSelectedVertex(const editMeshNode& source, const CORE::color& c,
                                           const std::string& fileName, float radius);

    // ---------------------------------------------------------------- render side
    void updateFaces(const std::vector<unsigned>& faces, bool positions, bool normals, bool colors);
    void drawVABBtree(RENDERING::renderingContext* ctx);
    void drawFABBtree(RENDERING::renderingContext* ctx);

    SYSTEM::field<CORE::color> faceSelectionColor{CORE::color(0, 0, 0, 0)};
    std::vector<unsigned> movedVertices;
    bool autoComputeNormals = true;

protected:
    void checkRenderFlags();
    void checkMeshShading();
    // target becomes a copy of this mesh with the live faces farthest first from the eye point.
    void meshDepthOrdering(RENDERING::renderingContext* ctx, editMeshNode& target);
    bool getRayIntersectImpl(const MATH::ray3<float>& ray, MATH::point3<float>& hit, unsigned& face,
                             bool transformRay);
    // The face tree of the region queries, built with leaf size fn() / 16 when missing; null when
    // the mesh has no face or no tree can be had.
    MATH::SPATIAL::spatialIndexingInterface<float>* faceTreeOnDemand();

    editMesh mesh;
    std::string meshName;
    std::vector<unsigned> selectedFaces;
    MATH::point3<float> center{0, 0, 0}, vertexSelectionCenter{0, 0, 0}, edgeSelectionCenter{0, 0, 0},
        faceSelectionCenter{0, 0, 0};
    bool ABBTreeVisible = false;
    bool pointsInFaceMode = false;
    bool pointsInEdgeMode = false;
    bool wireframeInVertexMode = true;
    bool wireframeInFaceMode = true;
    bool pointsInObjectMode = false;
    bool wireframeInObjectMode = false;
    bool selected = false;
    bool xRayMode = false;
    bool transparentMode = false;
    bool faceNormalsAreUpdated = false;
    bool vertexColorsSet = false;
    bool vertexNormalsAreUpdated = false;
    EDIT_MESH_DISPLAY_MODE displayMode = OBJECT_MODE;
    std::vector<unsigned> ffNeighbours;
    std::vector<unsigned> ffFirst;
    std::vector<unsigned short> ffCount;
    unsigned long previousShading = 0;

private:
    // A live face of three or more corners whose first triangle meets the sphere (one of the candidates the
    // face tree gives: a corner in the closed ball).
    bool faceMeetsSphere(unsigned f, const MATH::sphere3<float>& sphere) const;
    void construct();
    void faceSelectionColorValueChangeDelegate();
    // Labels the pieces and hands each one's faces to onPiece; false for a mesh without faces.
    template <class OnPiece> bool walkPieces(OnPiece&& onPiece);
    float faceArea(unsigned f) const;
    // The tail and head of edge e in its first face.
    void edgeEndsInFirstFace(unsigned e, unsigned& tail, unsigned& head) const;
    // Marks the faces of the pieces accept (piece faces) takes; their number.
    template <class Accept> unsigned markPieces(Accept&& accept, std::vector<bool>& marks, unsigned& marked);
    unsigned removePieces(unsigned pieces, const std::vector<bool>& marks, unsigned marked);
    // Projects the vertices of the tree leaves the node test passes and calls onVertex (v) for
    // each one in front of the eye that the shape holds, until it answers false. The number of
    // leaves met; 0 without a vertex tree.
    template <class Shape, class NodeTest, class OnVertex>
    unsigned scanVertices(const projectorFunctor& projector, const Shape& shape, const NodeTest& test,
                          OnVertex&& onVertex);
    // Calls onFace (f) for each face of each edge of v that passes the back-face rule.
    template <class OnFace>
    void forFacesOfVertex(unsigned v, bool skipBackFaces, bool skipDeleted,
                          const RENDERING::RENDERSTATE::viewportstate& viewport, const RENDERING::cameraState& camera,
                          const RENDERING::transformState& transform, OnFace&& onFace);
    unsigned faceRect(bool on, float x, float y, float width, float height,
                      const RENDERING::RENDERSTATE::viewportstate& viewport, const RENDERING::cameraState& camera,
                      const RENDERING::transformState& transform, std::vector<unsigned>& list, bool skipBackFaces,
                      bool record);
    void vertRect(bool on, float x, float y, float width, float height,
                  const RENDERING::RENDERSTATE::viewportstate& viewport, const RENDERING::cameraState& camera,
                  const RENDERING::transformState& transform, std::vector<unsigned>& list, bool skipBackFaces);
    void edgeRect(bool on, float x, float y, float width, float height,
                  const RENDERING::RENDERSTATE::viewportstate& viewport, const RENDERING::cameraState& camera,
                  const RENDERING::transformState& transform, std::vector<unsigned>& list, bool skipBackFaces);
    void faceCircle(bool on, float cx, float cy, float radius, const RENDERING::RENDERSTATE::viewportstate& viewport,
                    const RENDERING::cameraState& camera, const RENDERING::transformState& transform,
                    bool skipBackFaces);
    void copyFrom(const editMeshNode& other);
    void checkDisplayMode();
    void renderWireFrame(RENDERING::renderingContext* ctx);
    // Sets displayMode and the point and edge bits from the mode's two switches.
    void enterMode(EDIT_MESH_DISPLAY_MODE mode, bool points, bool edges);
    void afterShadingChange(unsigned long before);
    void appendNodes(const std::vector<const editMeshNode*>& nodes, const std::vector<MATH::matrix4<float>>* matrices);
    void clearBoxes();
    // After the positions changed: the drawing refreshed (GPU data discarded), boxes and normals
    // made again, trees dropped.
    void refreshGeometry();
    // After the mesh was replaced by a shape: refreshGeometry, face-face lists dropped, vertex colours unset.
    void afterShape();
    // This node becomes one part of the display builders (markers and segments, described above).
    void makeMarker(const MATH::point3<float>& p, float size, const CORE::color& c);
    void makeSegment(const MATH::point3<float>& a, const MATH::point3<float>& b, float thickness,
                     const CORE::color& c);
    // target becomes the parts merged in order, its vertex colours set.
    static void mergeParts(const std::vector<editMeshNode>& parts, editMeshNode& target);
    bool writeDisplayPly(const std::string& path) const;

    SYSTEM::mutex renderMutex{true};
    std::atomic<bool> drawn{false};
};

} // namespace EDITING

} // namespace MESH
} // namespace RIR
