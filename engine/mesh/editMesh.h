// The editable indexed polygon mesh that every tool, file format, node and export works on.
#pragma once

#include "engine/core/color.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/point3.h"
#include "engine/mesh/meshForward.h"
#include "engine/renderer/vertexBuffer.h"
#include "engine/system/field.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace RIR
{
namespace MESH
{

// Vertices, faces, edges and face corners live in flat arrays of plain records and are
// numbered from 0. Deleting an element only sets its deleted flag; the slot stays until a
// compaction renumbers the survivors. Adjacency (edges, edge-face and vertex-edge lists) is
// derived data: face insertion never touches it, the compute* members rebuild it.
//
//        v2                 A face lists its corners in winding order. Each side k -> k+1
//       /  \                is one edge record (smaller vertex id first). The edge-face
//   f0 /    \ f1            records of an edge name its faces and the corner (k+1) mod c
//     v0----v1              that ends the side in that face.
//
// The class is shared by several subsystems; each keeps its members in its own file:
//   engine/mesh/editMesh.cpp            lifetime, copy, counts and access, channels, diagnostics
//   engine/mesh/editMeshFlags.cpp       flag bytes and state tests
//   engine/mesh/editMeshBuild.cpp       building vertices, faces and edges; subset, cloneFace
//   engine/mesh/editMeshAdjacency.cpp   edges, edge-face and vertex-edge lists, stars and rings
//   engine/mesh/editMeshSelection.cpp   selection flags, counters and sums
//   engine/mesh/editMeshDeletion.cpp    deletion
//   engine/mesh/editMeshCompaction.cpp  compaction and vertex clean-up
//   engine/mesh/editMeshNormals.cpp     normals and the bounding box
//   engine/mesh/editMeshGeometry.cpp    geometry edits and smoothing
//   engine/mesh/editMeshTopology.cpp    topology and modelling operations
//   engine/mesh/editMeshRemesh.cpp      triangulation and subdivision
//   engine/mesh/editMeshPrimitives.cpp  primitives
//   engine/mesh/editMeshQueries.cpp     triangles, barycentres, picking
//   engine/mesh/editMeshSpatial.cpp     the vertex and face trees and the ray picks through them
//   engine/io/editMeshEm2.cpp           EM2
//   engine/io/editMeshLegacy.cpp        the older binary format
//   engine/io/editMeshArrays.cpp        meshes built from arrays in memory (STL and PLY loaders, bases)
//   engine/io/editMeshStl.cpp           STL
//   engine/io/editMeshObj.cpp           OBJ
//   engine/io/editMeshPly.cpp           PLY
//   engine/io/editMeshMemory.cpp        serialisation, the region blob and the dump
//   engine/io/editMeshFiles.cpp         what the file formats share
//   engine/algo/editMeshSolid.cpp       the solid shell (makeSolid)
//   engine/meshnode/editMeshRenderCache.cpp   render chunk record, switches, valid flags, requests
//   engine/meshnode/editMeshRenderMarks.cpp   single-element marks and the edit marks
//   engine/meshnode/editMeshRenderChunks.cpp  partition into chunks and the cache builders
//   engine/meshnode/editMeshRenderDraw.cpp    drawing and the in-place update of marked slots
// Members that are declared but not yet defined in one of these files are not built yet.
//
// Not safe for concurrent use, but meshes share nothing: different meshes may be edited on
// different threads at the same time.
class editMesh
{
public:
    // ---------------------------------------------------------------- constants
    static constexpr unsigned DEFAULT_INVALID_INDEX = 16000000u;
    // Packed words: a 26-bit index or face id below a 6-bit count or corner position.
    static constexpr std::uint32_t LOW26_MASK = 0x03FFFFFFu;
    static constexpr std::uint32_t HIGH6_MASK = 0x3Fu;
    static constexpr unsigned HIGH6_SHIFT = 26;
    // The most faces one edge record can count.
    static constexpr unsigned MAX_EDGE_FACES = 63;

    // Flag bits. The selected and deleted bits of vertices and faces are swapped on purpose
    // (the stored formats fix them); use the named tests, never raw masks.
    enum VERT_STATE_T : unsigned char
    {
        VERT_SCRATCH = 0x01, // sculpt brush mark
        VERT_SELECTED = 0x02,
        VERT_DELETED = 0x04,
        VERT_MARK = 0x10, // scratch mark, cleared again by its user
        VERT_TEMP = 0x80  // temporary mark (region blob)
    };
    enum FACE_STATE_T : unsigned char
    {
        FACE_SCRATCH = 0x01, // temporary mark, restored by its user
        FACE_DELETED = 0x02,
        FACE_SELECTED = 0x04,
        FACE_MARK = 0x10 // scratch mark, cleared again by its user (getFaceStar)
    };
    enum EDGE_STATE_T : unsigned char
    {
        EDGE_DELETED = 0x02,
        EDGE_SELECTED = 0x04,
        EDGE_PINNED = 0x08,
        EDGE_STATE = 0x80
    };

    // Bits of the status computeEVEF reports; 0 when every record was stored as built.
    enum EVEF_STATUS : int
    {
        EVEF_OK = 0,
        // An edge met by more than MAX_EDGE_FACES face sides keeps the first 63 of them.
        EVEF_FACE_COUNT_OVERFLOW = 0x1,
        // A face of more than 64 corners: its corner positions above 63 are stored masked;
        // readers needing them search the face instead.
        EVEF_CORNER_POSITION_OVERFLOW = 0x2,
        // A face id or an edge-face index beyond 26 bits (more than 67,108,863 faces or records).
        EVEF_INDEX_OVERFLOW = 0x4,
        // A live face names a vertex that does not exist; nothing was rebuilt.
        EVEF_VERTEX_OUT_OF_RANGE = 0x8
    };

    // Flat drawing colours: 1 takes the per-face colours, anything else the vertex colours.
    enum MESH_COLOR_DISPLAY_STATE : std::int32_t
    {
        COLOR_DISPLAY_VERTEX = 0,
        COLOR_DISPLAY_FACE = 1
    };

    // ---------------------------------------------------------------- records
    // Plain data, copied byte for byte by the file formats and the render cache.
    struct vert
    {
        MATH::point3<float> normal;
        MATH::point3<float> position;
        CORE::color col;       // red, green, blue, alpha
        std::uint32_t veFirst; // first entry of the vertex's slice of the vertex-edge list
        std::uint32_t veCount;
    };

    struct face
    {
        MATH::point3<float> normal;
        std::uint32_t firstCorner; // the corners are cornerCount consecutive corner records
        std::uint32_t cornerCount;
        std::uint16_t chunkId; // render chunk, written by the render cache
        std::uint16_t reserved16;
    };

    struct edge
    {
        std::uint32_t v[2];
        std::uint32_t efPacked; // low 26 bits: first edge-face record; high 6 bits: face count

        std::uint32_t efBase() const { return efPacked & LOW26_MASK; }
        // 0 wire edge, 1 border, 2 interior, 3 or more non-manifold.
        std::uint32_t faceCount() const { return efPacked >> HIGH6_SHIFT; }
        // Both setters keep the other field; out-of-range values are cut to their bits.
        void setEfBase(std::uint32_t base) { efPacked = (efPacked & ~LOW26_MASK) | (base & LOW26_MASK); }
        void setFaceCount(std::uint32_t n)
        {
            efPacked = (efPacked & LOW26_MASK) | ((n & HIGH6_MASK) << HIGH6_SHIFT);
        }
        void set(std::uint32_t base, std::uint32_t n)
        {
            efPacked = (base & LOW26_MASK) | ((n & HIGH6_MASK) << HIGH6_SHIFT);
        }
    };

    // A face corner.
    struct faceWEdgeRecord
    {
        std::uint32_t face;   // owner face
        std::uint32_t vertex; // vertex id
        std::uint32_t reserved32;
        std::uint16_t chunkSlot; // slot in the owner's render chunk, written by the render cache
        std::uint16_t reserved16;
    };

    // One face of an edge: the face id and the corner that ends the edge's side in that face.
    struct edgeFaceRecord
    {
        std::uint32_t packed; // low 26 bits: face id; high 6 bits: corner position

        std::uint32_t faceId() const { return packed & LOW26_MASK; }
        std::uint32_t cornerPosition() const { return packed >> HIGH6_SHIFT; }
        void set(std::uint32_t faceId, std::uint32_t corner)
        {
            packed = (faceId & LOW26_MASK) | ((corner & HIGH6_MASK) << HIGH6_SHIFT);
        }
        // The raw word, so that callers may mask it themselves.
        operator std::uint32_t() const { return packed; }
    };

    // A named channel of values beside the geometry. It need not hold one value per element
    // (a 16-value reference matrix is a float channel), so no topology edit touches it.
    template <class T> class memAuxData
    {
    public:
        memAuxData() = default;
        explicit memAuxData(const std::string& channelName) : name(channelName) {}
        virtual ~memAuxData() = default;

        std::vector<T> data;
        std::string name;
    };

    // What saveEm2 writes: 19 one-byte choices; the defaults are those of the plain saveEm2.
    struct saveConfig
    {
        bool faceFlags = true;
        bool edgeFlags = true;
        bool vertexFlags = true;
        bool reserved3 = true;
        bool faces = true;
        bool faceNormals = false;
        bool faceColors = false;
        bool reserved7 = false;
        bool reserved8 = false;
        bool reserved9 = true;
        bool vertexPositions = true;
        bool vertexNormals = false;
        bool vertexColors = false;
        bool reserved13 = true;
        bool reserved14 = false;
        bool uintChannels = true;
        bool ucharChannels = true;
        bool floatChannels = true;
        bool reserved18 = true;
    };

    // A batch of the render cache: at most chunkVertexLimit chunk vertices ("slots") with their
    // own buffers and 16-bit indices. The mesh owns its chunks; deleting one releases no GPU
    // object, so its buffers go to the renderer's discard lists first.
    class renderChunk
    {
    public:
        enum RENDER_VERT_STATE_T : unsigned char
        {
            RVS_NEEDS_UPDATE = 1,
            RVS_SELECTED = 2 // edge and vertex chunks: drawn in the selected colour
        };
        renderChunk();
        virtual ~renderChunk();
        renderChunk(const renderChunk&) = delete;
        renderChunk& operator=(const renderChunk&) = delete;

        // Filled and none of the three dirty states set.
        bool isClean() const { return cached && !positionDirty && !normalDirty && !colorDirty; }

        RENDERING::vertexDeclaration declaration;
        RENDERING::vertexBuffer vertices;
        RENDERING::indexBuffer indices;
        bool cached = false;
        bool positionDirty = false;
        bool normalDirty = false;
        bool colorDirty = false;
        // Surface and selected-face chunks: the corner record each slot was built from.
        std::vector<std::uint32_t> cornerOfSlot;
        // Per slot: RENDER_VERT_STATE_T bits.
        std::vector<std::uint8_t> vertexFlags;
        // Vertex and edge chunks: the first vertex or edge covered.
        std::uint32_t firstElement = 0;
        // Slots of a vertex, edge or selected-face chunk.
        std::uint32_t vertexCount = 0;
    };
    // The four chunk lists, and what a partition member last computed for a kind.
    enum RENDER_CHUNK_KIND : int
    {
        RCK_SURFACE = 0,
        RCK_EDGE = 1,
        RCK_VERTEX = 2,
        RCK_SELECTED = 3
    };
    struct chunkPartition
    {
        std::uint32_t count;
        std::uint32_t lastSize;
        std::uint32_t capacity;
    };
    // Chunk id of the faces that are in no surface chunk (more corners than a chunk holds).
    static constexpr std::uint16_t NO_RENDER_CHUNK = 0xFFFF;

    // ---------------------------------------------------------------- lifetime (editMesh.cpp)
    editMesh();
    // A copy owns its own records, flags, counters, colours and channels; it has no spatial
    // trees and no render chunks (both stale), so nothing is shared or freed twice.
    editMesh(const editMesh& other);
    editMesh& operator=(const editMesh& other);
    // The same as the copy, with other's records, flags, colours and channels taken over instead of
    // copied; other is left empty.
    editMesh& operator=(editMesh&& other);
    ~editMesh();

    // Empties every array, list, flag array, colour array and counter, deletes the channels
    // and the trees and resets the marks. releaseCapacity also frees the storage.
    void clear(bool releaseCapacity = true);
    // Lets go of the room the lists hold beyond their records, as a copy holds none.
    void fitCapacity();
    // This mesh becomes a deep copy of src (records, flags, counters, colours, channels); the
    // trees are not copied. False for a null source. Copying a mesh onto itself changes nothing.
    bool clone(const editMesh* src);
    bool clone(const editMesh& src);
    // The same without the edges and the vertex-edge lists, which are marked stale: a copy whose
    // vertices and faces alone are read needs a third less room.
    bool cloneWithoutAdjacency(const editMesh& src);

    // ---------------------------------------------------------------- building (editMeshBuild.cpp)
    // This mesh becomes the listed faces of src with the vertices they use, appended in
    // order of first use; vertex records, vertex and face flags and face normals come across,
    // the counters are recounted. An empty list gives an empty mesh. False (this mesh
    // unchanged) when a listed face or one of its corners does not exist or src is this mesh.
    bool subset(const editMesh& src, const std::vector<unsigned>& faces);
    // subset, then the edges and vertex-edge lists that computeEdges(false) and computeVE(true) give
    // it. Where src's edges are as computeEVEF built them and the list ascends, they are read from
    // src's (the kept sides of each of its edges) instead of being sorted out anew.
    bool subsetWithEdges(const editMesh& src, const std::vector<unsigned>& faces);
    // Appends to target one face with the corner vertex ids of source's face f (the ids are
    // not translated). False, target unchanged, when f does not exist in source.
    static bool cloneFace(editMesh& target, const editMesh& source, unsigned f, bool reserve);

    // Appends a vertex (zero normal and colour, no edges); its id is vn() before the call.
    vert& addVertex(const MATH::point3<float>& p);
    vert& addVertex(float x, float y, float z);
    // Append one face with these corners in order; corner ids are not checked. reserve only
    // asks for room for the corners first. Edge records are not touched; the edge data is
    // marked stale. addFace with count 0 appends a face without corners.
    face& addFace(const unsigned* ids, unsigned count, bool reserve);
    // An empty list appends nothing and returns the last face (a cleared scratch record of
    // this mesh when there is none).
    face& addPolyFace(const std::vector<unsigned>& ids, bool reserve);
    face& addTriFace(unsigned a, unsigned b, unsigned c, bool reserve);
    face& addQuadFace(unsigned a, unsigned b, unsigned c, unsigned d, bool reserve);
    // Remake the existing face f on new corner records appended at the end of the corner
    // list; its old records are counted as unused (getDelFvn). False when f does not exist.
    bool makeTriFace(unsigned i, unsigned j, unsigned k, unsigned f, bool reserve);
    bool makeQuadFace(unsigned a, unsigned b, unsigned c, unsigned d, unsigned f, bool reserve);
    bool makePolyFace(const unsigned* ids, unsigned count, unsigned f, bool reserve);
    // Appends an edge without faces (its edge-face base is the end of the edge-face list);
    // the vertex-edge lists are marked stale.
    edge& addEdge(unsigned a, unsigned b);

    // Capacity only; counts do not change. allocate*: room for n records in all (returns 0);
    // expand*: room for n more records.
    int allocateVertexArray(unsigned n);
    int allocateFaceArray(unsigned n);
    int allocateFVArray(unsigned n);
    int allocateEdgeArray(unsigned n);
    void expandVertexArray(unsigned n);
    void expandFaceArray(unsigned n);
    void expandFVArray(unsigned n);
    // Sets the vertex count; new vertex records are all zero. Shrinking also drops the flags
    // of the removed vertices and recounts the vertex counters.
    void resizeVertexData(unsigned n);

    // ---------------------------------------------------------------- counts and access (editMesh.cpp)
    // Slots, deleted ones included.
    unsigned vn() const { return unsigned(verts.size()); }
    unsigned fn() const { return unsigned(faces.size()); }
    unsigned en() const { return unsigned(edges.size()); }
    // Corner records, unused ones (getDelFvn) included.
    unsigned fvn() const { return unsigned(corners.size()); }

    // The invalid index returned by lookups that find nothing (16,000,000 unless set).
    // A mesh with that many elements of a kind needs a larger value.
    unsigned getMaxValue() const { return invalidIndex; }
    void setMaxValue(unsigned value) { invalidIndex = value; }

    // Element access; indices are not checked.
    MATH::point3<float>& vPos(unsigned v) { return verts[v].position; }
    const MATH::point3<float>& vPos(unsigned v) const { return verts[v].position; }
    MATH::point3<float>& vNor(unsigned v) { return verts[v].normal; }
    const MATH::point3<float>& vNor(unsigned v) const { return verts[v].normal; }
    CORE::color& vCol(unsigned v) { return verts[v].col; }
    const CORE::color& vCol(unsigned v) const { return verts[v].col; }
    MATH::point3<float>& fNor(unsigned f) { return faces[f].normal; }
    const MATH::point3<float>& fNor(unsigned f) const { return faces[f].normal; }

    unsigned F2VNUM(unsigned f) const { return faces[f].cornerCount; }
    unsigned& F2V(unsigned f, unsigned k) { return corners[faces[f].firstCorner + k].vertex; }
    const unsigned& F2V(unsigned f, unsigned k) const { return corners[faces[f].firstCorner + k].vertex; }
    unsigned& E2V(unsigned e, unsigned i) { return edges[e].v[i]; }
    const unsigned& E2V(unsigned e, unsigned i) const { return edges[e].v[i]; }
    unsigned E2FNUM(unsigned e) const { return edges[e].faceCount(); }
    edgeFaceRecord& E2F(unsigned e, unsigned k) { return edgeFaces[edges[e].efBase() + k]; }
    const edgeFaceRecord& E2F(unsigned e, unsigned k) const { return edgeFaces[edges[e].efBase() + k]; }
    // A vertex added since the last computeVE has no edges.
    unsigned V2ENUM(unsigned v) const { return verts[v].veCount; }
    unsigned& V2E(unsigned v, unsigned k) { return vertEdges[verts[v].veFirst + k]; }
    const unsigned& V2E(unsigned v, unsigned k) const { return vertEdges[verts[v].veFirst + k]; }

    vert& V(unsigned v) { return verts[v]; }
    const vert& V(unsigned v) const { return verts[v]; }
    face& F(unsigned f) { return faces[f]; }
    const face& F(unsigned f) const { return faces[f]; }
    edge& E(unsigned e) { return edges[e]; }
    const edge& E(unsigned e) const { return edges[e]; }
    faceWEdgeRecord& FV(unsigned k) { return corners[k]; }
    const faceWEdgeRecord& FV(unsigned k) const { return corners[k]; }

    // The raw arrays, for code that reads the records in bulk. Writers keep the counters and
    // marks right themselves.
    std::vector<vert>& vertArray() { return verts; }
    const std::vector<vert>& vertArray() const { return verts; }
    std::vector<face>& faceArray() { return faces; }
    const std::vector<face>& faceArray() const { return faces; }
    std::vector<edge>& edgeArray() { return edges; }
    const std::vector<edge>& edgeArray() const { return edges; }
    std::vector<faceWEdgeRecord>& cornerArray() { return corners; }
    const std::vector<faceWEdgeRecord>& cornerArray() const { return corners; }
    std::vector<std::uint32_t>& vertEdgeArray() { return vertEdges; }
    const std::vector<std::uint32_t>& vertEdgeArray() const { return vertEdges; }
    std::vector<edgeFaceRecord>& edgeFaceArray() { return edgeFaces; }
    const std::vector<edgeFaceRecord>& edgeFaceArray() const { return edgeFaces; }
    // The flag arrays may be shorter than their element arrays until checkMeshState.
    std::vector<unsigned char>& vertFlagArray() { return vFlags; }
    const std::vector<unsigned char>& vertFlagArray() const { return vFlags; }
    std::vector<unsigned char>& faceFlagArray() { return fFlags; }
    const std::vector<unsigned char>& faceFlagArray() const { return fFlags; }
    std::vector<unsigned char>& edgeFlagArray() { return eFlags; }
    const std::vector<unsigned char>& edgeFlagArray() const { return eFlags; }

    bool isVertexValid(unsigned v) const { return v < vn(); }
    bool isEdgeValid(unsigned e) const { return e < en(); }
    bool isFaceValid(unsigned f) const { return f < fn(); }

    // Per-face and per-edge colours, filled by their owners; they may be empty or shorter
    // than the face or edge array, and are used only when they hold one colour per element.
    std::vector<CORE::color> fCol;
    std::vector<CORE::color> eCol;

    // Colours the mesh is drawn with.
    CORE::color& faceColor() { return colFace; }
    const CORE::color& faceColor() const { return colFace; }
    CORE::color& selectedFaceColor() { return colSelectedFace; }
    const CORE::color& selectedFaceColor() const { return colSelectedFace; }
    CORE::color& edgeColor() { return colEdge; }
    const CORE::color& edgeColor() const { return colEdge; }
    CORE::color& selectedEdgeColor() { return colSelectedEdge; }
    const CORE::color& selectedEdgeColor() const { return colSelectedEdge; }
    CORE::color& vertexColor() { return colVertex; }
    const CORE::color& vertexColor() const { return colVertex; }
    CORE::color& selectedVertexColor() { return colSelectedVertex; }
    const CORE::color& selectedVertexColor() const { return colSelectedVertex; }
    CORE::color& ghostEdgeColor() { return colGhostEdge; }
    const CORE::color& ghostEdgeColor() const { return colGhostEdge; }
    void setFaceSelectionColor(const CORE::color& c) { colSelectedFace = c; }

    // ---------------------------------------------------------------- channels (editMesh.cpp)
    // Slot counts, names and values; a null slot reads as an empty name and no values.
    unsigned auxFloatDataNum() const { return unsigned(auxFloat.size()); }
    const std::string& auxFloatDataName(unsigned i) const;
    const std::vector<float>& auxFloatData(unsigned i) const;
    unsigned auxUIntDataNum() const { return unsigned(auxUInt.size()); }
    const std::string& auxUIntDataName(unsigned i) const;
    const std::vector<unsigned int>& auxUIntData(unsigned i) const;
    unsigned auxUCharDataNum() const { return unsigned(auxUChar.size()); }
    const std::string& auxUCharDataName(unsigned i) const;
    const std::vector<unsigned char>& auxUCharData(unsigned i) const;
    // The channel of slot i (null for a null slot or a slot that does not exist).
    memAuxData<float>* auxFloatChannel(unsigned i);
    memAuxData<unsigned int>* auxUIntChannel(unsigned i);
    memAuxData<unsigned char>* auxUCharChannel(unsigned i);
    // Append a new empty channel owned by the mesh and return it.
    memAuxData<float>& addAuxFloatData(const std::string& name);
    memAuxData<unsigned int>& addAuxUIntData(const std::string& name);
    memAuxData<unsigned char>& addAuxUCharData(const std::string& name);

    // ---------------------------------------------------------------- flags and state (editMeshFlags.cpp)
    // Grows the three flag arrays to the element counts with zero bytes; never shrinks them.
    void checkMeshState() const;

    // An element beyond a short flag array reads as 0.
    bool isVertDeleted(unsigned v) const { return (vertFlag(v) & VERT_DELETED) != 0; }
    unsigned char isVertSelected(unsigned v) const { return (vertFlag(v) & VERT_SELECTED) ? 1 : 0; }
    bool isFaceDeleted(unsigned f) const { return (faceFlag(f) & FACE_DELETED) != 0; }
    unsigned char isFaceSelected(unsigned f) const { return (faceFlag(f) & FACE_SELECTED) ? 1 : 0; }
    bool isEdgeDeleted(unsigned e) const { return (edgeFlag(e) & EDGE_DELETED) != 0; }
    unsigned char isEdgeSelected(unsigned e) const { return (edgeFlag(e) & EDGE_SELECTED) ? 1 : 0; }

    // Raw bit tests and writes: they keep no counter (use the selection and deletion members
    // for that). Writes to an element that does not exist do nothing.
    bool getVertFlag(unsigned v, unsigned char bits) const { return (vertFlag(v) & bits) != 0; }
    void setVertFlag(unsigned v, unsigned char bits);
    void unsetVertFlag(unsigned v, unsigned char bits);
    bool getFaceFlag(unsigned f, unsigned char bits) const { return (faceFlag(f) & bits) != 0; }
    void setFaceFlag(unsigned f, unsigned char bits);
    void unsetFaceFlag(unsigned f, unsigned char bits);
    bool getEdgeFlag(unsigned e, unsigned char bits) const { return (edgeFlag(e) & bits) != 0; }
    void setEdgeFlag(unsigned e, unsigned char bits);
    void unsetEdgeFlag(unsigned e, unsigned char bits);

    void resizeVertFlags(unsigned n) { vFlags.resize(n, 0); }
    void resizeFaceFlags(unsigned n) { fFlags.resize(n, 0); }
    void resizeEdgeFlags(unsigned n) { eFlags.resize(n, 0); }
    // The face flag array becomes exactly these count bytes (a later checkMeshState grows a
    // short one); the face counters are recounted. False for null bytes with a non-zero count.
    bool replaceAllFaceFlags(unsigned count, const unsigned char* bytes);
    // Copies count face flag bytes from face first on into buffer (bytes of faces beyond a
    // short flag array are 0). False, buffer untouched, when the range leaves the face array.
    bool cloneFaceFlags(unsigned char* buffer, unsigned first, unsigned count) const;

    // Drop every flag bit of that kind except the deleted bit, so that no deleted element
    // comes back before it is compacted; the selection counters of that kind (and the sums for
    // vertices) become 0. With releaseCapacity an array without deleted elements is freed.
    void clearVertFlags(bool releaseCapacity);
    void clearFaceFlags(bool releaseCapacity);
    void clearEdgeFlags(bool releaseCapacity);
    void clearAllFlags(bool releaseCapacity);

    // ---------------------------------------------------------------- counters
    unsigned getSelFn() const { return selFn; }
    unsigned getSelVn() const { return selVn; }
    unsigned getSelEn() const { return selEn; }
    // Corners of the selected faces.
    unsigned getSelFvn() const { return selFvn; }
    // The largest corner count among the faces selected since the selection was last emptied.
    unsigned getSelFaceMaxCorners() const { return selMaxCorners; }
    unsigned getDelFn() const { return delFn; }
    unsigned getDelVn() const { return delVn; }
    unsigned getDelEn() const { return delEn; }
    // Corner records no longer in use (deleted faces, remade faces), reclaimed by compactFaces.
    unsigned getDelFvn() const { return delFvn; }
    // Raw counter writes for undo records that restore flags and counters together.
    void setSelFn(unsigned n) { selFn = n; }
    void setSelVn(unsigned n) { selVn = n; }
    void setSelEn(unsigned n) { selEn = n; }
    void setSelFvn(unsigned n) { selFvn = n; }
    void setDelFn(unsigned n) { delFn = n; }
    // Running sums of the positions and normals of the selected vertices.
    const MATH::point3<float>& getSelPositionSum() const { return selPositionSum; }
    const MATH::point3<float>& getSelNormalSum() const { return selNormalSum; }
    void setSelPositionSum(const MATH::point3<float>& s) { selPositionSum = s; }
    void setSelNormalSum(const MATH::point3<float>& s) { selNormalSum = s; }

    bool getFaceSelectionChanged() const { return faceSelectionChanged; }
    void setFaceSelectionChanged(bool changed) { faceSelectionChanged = changed; }
    // Stale marks of the derived data: edges with their edge-face lists, vertex-edge lists.
    bool getNeedUpdateEVEF() const { return needUpdateEVEF; }
    void setNeedUpdateEVEF(bool stale) { needUpdateEVEF = stale; }
    bool getNeedUpdateVE() const { return needUpdateVE; }
    void setNeedUpdateVE(bool stale) { needUpdateVE = stale; }

    // ---------------------------------------------------------------- adjacency (editMeshAdjacency.cpp)
    // Rebuilds the edges and the edge-face lists from the live faces, walked in id order with
    // their sides k -> (k+1) mod c: one edge per unordered vertex pair, smaller id first,
    // numbered in the order the faces first reach them; edge-face bases consecutive in edge
    // order, records in face order, each (face, (k+1) mod c). Edges without faces are gone;
    // every edge flag is 0. status gets EVEF_STATUS bits (0 when all went well); with
    // EVEF_VERTEX_OUT_OF_RANGE nothing changed. A mesh without faces or vertices ends up with
    // no edges. Clears the edge stale mark and sets the vertex-edge one.
    void computeEVEF(int& status);
    void computeEVEF();
    // computeEVEF; with keepWireEdges the live edges without faces of the old array that no
    // face now covers are appended again with their flags.
    void computeEdges(bool keepWireEdges);
    // What computeEVEF builds for this mesh, src's subset of the ascending list faces, read from src's
    // edges: each keeps the records of its kept sides. False, nothing changed, unless src's edges are as
    // computeEVEF built them (slices in edge order, each below the cap and listing its sides in face
    // order, numbered by first reach) and every live face has at most 64 corners.
    bool edgesOfSubset(const editMesh& src, const std::vector<unsigned>& faces);
    // Rebuilds every vertex's vertex-edge slice from the edges (in vertex order, each slice
    // in edge id order, an edge on one vertex twice listed once), leaving out deleted edges
    // with skipDeleted. status 0 and an empty message on success; an edge naming a vertex
    // that does not exist makes status 1 with a message and changes nothing. Clears the
    // vertex-edge stale mark.
    void computeVE(int& status, std::string& message, bool skipDeleted);
    void computeVE(bool skipDeleted);
    // Brings edges, edge-face and vertex-edge lists that describe the live faces before firstFace
    // (faces deleted since then removed with deleteFaceUpdatingEdges) up to date for the live faces
    // from firstFace on, as a rebuild lists them: each side's record goes last on its edge, a new
    // pair becomes a new last edge (smaller id first, no flags) listed last by both ends. Edge ids
    // are kept, so an edge whose faces were all deleted stays as an edge without faces. Clears the
    // edge stale mark.
    void addEdgesOfFaces(unsigned firstFace);
    // Drops the edges, the edge-face list and the vertex-edge lists; both marks stale.
    void clearEVEF(bool releaseCapacity);
    // Drops the per-edge derived arrays: the edge flags and the edge colours.
    void clearEdgeBuffers(bool releaseCapacity);
    // Drops the per-face colours.
    void clearFaceColorArray(bool releaseCapacity);

    // The first edge of a's vertex-edge list joining a and b in either order; the invalid
    // index when there is none. Rebuilds the vertex-edge lists first (skipping deleted edges)
    // when they are stale or missing.
    unsigned findSharedEdgeFromVertices(unsigned a, unsigned b);
    // The other end of e seen from v; the invalid index when v is not on e.
    unsigned getOppositeVertexFromEdge(unsigned v, unsigned e) const;
    // Fewer than two faces.
    bool isEdgeBorder(unsigned e) const { return edges[e].faceCount() < 2; }
    bool isAWireEdge(unsigned e) const { return edges[e].faceCount() == 0; }
    // deleteEdge on every live edge without faces; returns how many.
    unsigned deleteWireEdges();
    // Appends every live face on one of v's edges, each once (face bit FACE_MARK as scratch,
    // cleared again).
    void getFaceStar(unsigned v, std::vector<unsigned>& out);
    // Appends, each once, the live faces on the edges of the corner vertices of the given
    // faces, leaving the given faces out.
    void computeRegionOneRing(const std::vector<unsigned>& faces, std::vector<unsigned>& out);
    // Face-face adjacency through shared edges: face f's neighbours are
    // neighbours[first[f] .. first[f] + count[f]), each live neighbour once. Deleted faces get
    // no neighbours. Rebuilds stale edges first (keeping live wire edges).
    void computeF2E2FAdj(std::vector<unsigned>& neighbours, std::vector<unsigned>& first,
                         std::vector<unsigned short>& count);

    // ---------------------------------------------------------------- selection (editMeshSelection.cpp)
    // After every member here the selection counters and sums equal a recount from the flags
    // (the sums up to rounding). Deleted elements are never selected.
    void selectFace(unsigned f);
    // Deselects the corners that no other selected face or edge uses.
    void deselectFace(unsigned f);
    void selectEdge(unsigned e);
    void deselectEdge(unsigned e);
    void selectVert(unsigned v);
    void deselectVert(unsigned v);
    void selectAllFaces();
    // Also deselects the corners of the live faces and every edge; vertices selected on their
    // own stay selected.
    void deselectAllFaces();
    // Deselects every vertex, face and edge.
    void deselectAllVertices();
    void deselectAllEdges();
    void selectAllVertices();
    void selectAllEdges();
    // Clears the vertex and edge selection, then deselects the selected faces and selects the
    // other live faces with their corners.
    void invertFaceSelection();
    // Flips the live vertices; clears the face and edge selection.
    void invertVertexSelection();
    // Adds the neighbours (through live edges) of the vertices selected before the call.
    void selectVertexOneRing();
    // Adds the live faces sharing a vertex with the faces selected before the call.
    void selectRegionOneRing();
    void selectAdiacentFaces();

    // ---------------------------------------------------------------- deletion (editMeshDeletion.cpp)
    // Marks f deleted and deselects it; its corners stay readable, no edge changes.
    void deleteFace(unsigned f);
    // Deletes every live face (with selectedOnly the selected ones); with keepWireEdges then
    // rebuilds the edges keeping the wire edges.
    void deleteFaces(bool selectedOnly, bool keepWireEdges);
    // deleteFace, and removes f from the edge-face lists of its live side edges.
    void deleteFaceUpdatingEdges(unsigned f);
    // Marks e deleted (it stays in the arrays and the vertex-edge lists) and deletes each of
    // its live faces once, updating edges.
    void deleteEdge(unsigned e);
    // Marks v deleted and deselects it, then deletes its edges with their faces and any other
    // live face that still uses v.
    void deleteVertex(unsigned v);

    // ---------------------------------------------------------------- compaction (editMeshCompaction.cpp)
    // Each drops the deleted elements of its kind and renumbers the survivors in order,
    // keeping every reference (corners, edge ends, edge-face records, vertex-edge lists,
    // flags, colours) consistent, in any order of calls. Channels are not touched.
    // compactVertices fails, changing nothing, when a live face or live edge names a deleted
    // or missing vertex; deleted faces and edges get the invalid index for removed vertices.
    // An edge that has lost its faces stays as a wire edge.
    bool compactVertices();
    bool compactFaces();
    bool compactEdges();
    // Removes the vertices no live face uses (with keepWireEdges, no live edge either; without
    // it the wire edges are deleted first). Every face's corners are renumbered, deleted faces
    // included; corners and edge ends of removed vertices get the invalid index (such edges are
    // deleted). Marks the edge data stale. Returns the number removed; oldToNew maps old ids (invalid for
    // removed ones).
    unsigned removeUnreferencedVertices(bool keepWireEdges);
    unsigned removeUnreferencedVertices(bool keepWireEdges, std::vector<unsigned>& oldToNew);
    // Merges live vertices with bitwise equal positions into the lowest id of each group
    // (corners and edge ends redirected), then removeUnreferencedVertices(false). Returns the
    // number of vertices merged away.
    unsigned removeDuplicateVertices();
    // Deletes (without compaction) the live vertices that no live face uses; returns how many.
    unsigned deleteUnreferencedVertices();

    // ---------------------------------------------------------------- normals and box (editMeshNormals.cpp)
    void computeFaceNormals();
    void computeNormalizedFaceNormals();
    void normalizeFaceNormals();
    void computeNormalizedFaceNormal(unsigned f);
    void computeVertexNormals();
    void computeNormalizedVertexNormals();
    void computeNormalizedVertexNormal(unsigned v);
    // The same for each listed vertex, the selection recounted once.
    void computeNormalizedVertexNormals(const std::vector<unsigned>& vertices);
    void computeNormalizedNormals();
    void smoothVertexNormals(unsigned iterations, bool selectedOnly, std::vector<MATH::point3<float>>& out);
    void flipFaceNormals();
    void flipVertexNormals();
    // Recomputes the box from the live vertices and clears its stale mark.
    void computeBBox();
    const MATH::axisAlignedBox3<float>& getBBox() const { return bbox; }
    bool isBBoxStale() const { return bboxStale; }
    void setBBoxStale() { bboxStale = true; }

    // ---------------------------------------------------------------- geometry edits (editMeshGeometry.cpp)
    void transform(const MATH::matrix4<float>& m);
    void translate(const MATH::point3<float>& t);
    void scale(float s);
    void scale(const MATH::point3<float>& s);
    void scale(const MATH::point3<float>& centre, const MATH::point3<float>& factors);
    // Angle in degrees, about the origin.
    void rotate(const MATH::point3<float>& axis, float angle);
    void moveInOrigin();
    void unitize(bool recomputeNormals);
    void setColor(const CORE::color& c);
    void translateSelectedVertices(const MATH::point3<float>& t);
    void smooth(bool selectedOnly);
    void smooth(const std::vector<unsigned>& edgeList, const std::vector<unsigned>& vertexList,
                std::vector<MATH::point3<float>>& sums, std::vector<unsigned>& counts,
                std::vector<unsigned char>& pins, bool selectedOnly, unsigned passes = 1);

    // ---------------------------------------------------------------- topology (editMeshTopology.cpp)
    //        v0                 splitEdge(e), e = (v0, v1): the new vertex w, the new last vertex,
    //       / | \               sits at the midpoint with the normalised sum of the ends' normals
    //     f0  w  f1             and becomes a corner of every live face on e, between v0 and v1.
    //       \ | /               e keeps its index and runs v0 -> w; the new last edge runs w -> v1.
    //        v1
    // The edges, edge-face and vertex-edge lists stay as consistent as they were, so the same
    // edge can be split again without a rebuild; the enlarged faces move to new corner records
    // (the old ones count in getDelFvn). The invalid index, nothing changed, when e does not
    // exist, is deleted or joins a vertex to itself.
    unsigned splitEdge(unsigned e);
    // Cuts face f along a new edge between its corners a and b: f keeps the corners from a to b
    // in winding order, the new last face (returned) the corners from b to a, with f's flags and
    // normal. The edge-face and vertex-edge lists are updated (a and b list the new edge last). The
    // invalid index, nothing changed, when f is not live or a and b are not two corners of f
    // with at least one corner between them on either side.
    unsigned splitFace(unsigned f, unsigned a, unsigned b);
    // Extrudes the listed live faces by one step. The vertices on the region's border (sides
    // used by one listed face only) are copied at the same positions, as new vertices in the
    // order the listed faces' corners first meet them; each listed face keeps its index and its
    // corner order, corner i naming the copy of its old corner i. Every border side a -> b gets
    // the side quad (a, b, b', a'), appended in the same order, so the winding stays consistent.
    // Copies of selected vertices are selected; an original stays selected only while a
    // selected face outside the region uses it. Edges and vertex-edge lists are marked stale.
    // False, nothing changed, for an empty list or a face that does not exist or is deleted.
    bool extrudeRegion(const std::vector<unsigned>& faceList);
    // extrudeRegion of the selected live faces; they keep their indices and their selection.
    bool extrudeFaces();
    // Each listed edge must be a border edge with one live face holding it as side a -> b. The
    // edges' vertices are copied once each (in list order, a before b) and every edge gets the
    // quad (b, a, a', b'), so a' -> b' is the new border. Edges and vertex-edge lists are marked
    // stale. False, nothing changed, for an empty list or an edge that is not such a border.
    bool extrudeEdges(const std::vector<unsigned>& borderEdges);
    // Reverses the corner order of every face, keeping corner 0; normals are not touched. The
    // edge-face records follow when the edge data is current, otherwise it stays marked stale.
    void reverseFaceOrder();
    // (engine/algo/editMeshSolid.cpp) The mesh becomes a closed shell of the live faces: the
    // surface as it is, an offset layer, and a wall quad on every border side between the two.
    // The offset layer is a copy smoothed by iterations Laplacian passes (borders held), moved by
    // thickness along its unit vertex normals: to the front side with flag, else behind. The
    // layer behind is turned round so that every face looks out. Vertices no live face uses are
    // dropped; flags, colours and channels are not kept. False, nothing changed, when replace is
    // false, thickness is 0 or not finite, or no live face has three corners.
    bool makeSolid(float thickness, unsigned iterations, bool flag, bool replace);

    // ---------------------------------------------------------------- re-meshing (editMeshRemesh.cpp)
    // Replaces the faces by triangles of the live faces, in face order (deleted faces and faces
    // of fewer than three corners are dropped; face indices change, vertex indices do not). A
    // convex quad is cut along its shorter diagonal, another convex face into a fan from corner
    // 0, a non-convex face by ear clipping in its plane, so that the area is kept. The pieces
    // take their face's flags, normal and colour. Then rebuilds edges, edge-face lists,
    // vertex-edge lists and the bounding box.
    void triangulate();
    // Splits every live face of more than three corners into triangles (corner k, corner k+1,
    // centre) around a new vertex at the mean of its corners; the face keeps its index for the
    // first triangle, the others are appended. The two flags change nothing. Edges and
    // vertex-edge lists are marked stale.
    void midpointTriangulate(bool first, bool second);
    // One Catmull-Clark step over the live faces (faces of fewer than three corners are
    // dropped): a face of c corners becomes c quads (corner, next edge point, face point,
    // previous edge point). Vertices keep their ids and move by the smooth rule; border edges
    // get their midpoint, a vertex with two border edges moves to 3/4 of itself plus 1/8 of
    // each border neighbour, other border and non-manifold vertices stay. Edge points follow
    // the old vertices in edge order, then the face points in face order; the quads of each
    // face follow in face order and take its flags. Rebuilds edges, vertex-edge lists and the
    // box. The flag changes nothing. False, nothing changed, when there is no live face or a
    // live face names a vertex that does not exist.
    bool catmullClarkSubdivideVE(bool flag);
    // The same step with the new vertices placed linearly (edge midpoints, face centroids) and
    // no vertex moved: a quad becomes four quads, a triangle three. With inheritSelection the
    // quads take their face's selection (and select their corners), otherwise none is selected.
    void refine(bool inheritSelection);

    // ---------------------------------------------------------------- primitives (editMeshPrimitives.cpp)
    // Each replaces the mesh, centred on the origin.
    void makeQuad(const MATH::point3<float>& p0, const MATH::point3<float>& p1, const MATH::point3<float>& p2,
                  const MATH::point3<float>& p3);
    void makeCube();
    void makeSphere(unsigned around, unsigned along);
    // False, mesh unchanged, for counts it cannot build.
    bool makeCylinder(unsigned segments, unsigned heightSegments);
    void makeCone(unsigned segments, float x, float y, float z);
    void makeCone(unsigned segments, int x, int y, int z);
    void makeTorus(const MATH::point3<float>& u, const MATH::point3<float>& v, const MATH::point3<float>& n,
                   unsigned ringSegments, unsigned tubeSegments, float ringRadius, float tubeRadius);
    void makeTorus(bool x, bool y, bool z, unsigned ringSegments, unsigned tubeSegments, float ringRadius,
                   float tubeRadius);
    void makeCircle(const MATH::point3<float>& a, const MATH::point3<float>& b,
                    const MATH::point3<float>& third, unsigned n, float radius, bool fan);

    // ---------------------------------------------------------------- queries (editMeshQueries.cpp)
    void getFaceTriangleIds(unsigned f, std::vector<unsigned>& out) const;
    // The same triangles as corner positions in face f.
    void getFaceTriangleCorners(unsigned f, std::vector<unsigned>& out) const;
    unsigned countNumTriangles() const;
    MATH::point3<float> getFaceBarycenter(unsigned f) const;
    MATH::axisAlignedBox3<float> getFaceBBox(unsigned f) const;
    void getBarycenter(MATH::point3<float>& out) const;
    unsigned getNearestVert(const MATH::point3<float>& p, unsigned f) const;
    bool intersect(const MATH::ray3<float>& ray, MATH::point3<float>& hit, unsigned& faceId) const;

    // ---------------------------------------------------------------- spatial trees (editMeshSpatial.cpp)
    // Each replaces its tree by a new one over this mesh (built when the mesh has an element of
    // that kind) and marks it valid; a mesh with a non-finite position keeps an empty, stale tree.
    void computeVABBTree(unsigned maxLeaf);
    void computeFABBTree(unsigned maxLeaf);
    // The trees' storage; an empty tree object is made when none exists.
    MATH::SPATIAL::bbtree<MATH::SPATIAL::editMeshVertWrap>& getVABBTree();
    MATH::SPATIAL::bbtree<MATH::SPATIAL::editMeshFaceWrap>& getFABBTree();
    // The trees behind the query interface; null when none exists.
    MATH::SPATIAL::spatialIndexingInterface<float>* getVertexSpatial();
    MATH::SPATIAL::spatialIndexingInterface<float>* getFaceSpatial();
    const MATH::SPATIAL::aabbtreeEditMeshVertWrap<float>* getVertexTree() const { return vertexTree; }
    const MATH::SPATIAL::aabbtreeEditMeshFaceWrap<float>* getFaceTree() const { return faceTree; }
    // Refits the vertex tree to the moved vertices; nothing without a vertex tree.
    void updateVABBTree(const std::vector<unsigned>& moved);
    // Refits the face tree to the faces whose corners moved; nothing without a face tree.
    void updateFABBTree(const std::vector<unsigned>& moved);
    // Deletes both trees and marks them stale.
    void clearSpatialIndexing(bool releaseCapacity = true);
    // The tree of the spatial mode exists and is not stale.
    bool isSpatialIndexingValid() const;
    // The nearest hit (by distance from the origin) of the ray's whole line with both sides of
    // the live faces. In spatial mode 1 the face tree is rebuilt with leaf size 40 when it is
    // missing or stale; otherwise it is used when valid and every face is tested when not.
    bool intersectOpt(const MATH::ray3<float>& ray, MATH::point3<float>& hit, unsigned& faceId);
    // 0 answers spatial queries from the vertex tree, 1 from the face tree.
    unsigned getSpatialMode() const { return spatialMode; }
    void setSpatialMode(unsigned mode) { spatialMode = mode; }
    bool isVertexTreeStale() const { return vertexTreeStale; }
    bool isFaceTreeStale() const { return faceTreeStale; }
    void setSpatialIndexingStale() { vertexTreeStale = faceTreeStale = true; }

    // ---------------------------------------------------------------- diagnostics (editMesh.cpp)
    // Counts to the standard output.
    void printStats() const;

    // ---------------------------------------------------------------- file formats
    // (engine/io/editMesh*.cpp)
    [[nodiscard]] bool saveEm2(const char* path, bool flag, SYSTEM::callBack* progress) const;
    [[nodiscard]] bool saveEm2(const char* path, const saveConfig& config, SYSTEM::callBack* progress) const;
    bool loadEm2(const char* path, SYSTEM::callBack* progress, bool skipMagic);
    static bool checkEm2Magic(const char* bytes);
    bool loadMeshFromStl(const std::string& path, bool merge, SYSTEM::callBack* progress,
                         bool computeEdgeData, bool computeVertexEdges, bool computeVertexTree);
    [[nodiscard]] bool saveMeshToStl(const std::string& path, bool computeNormals, bool binary,
                                     SYSTEM::callBack* progress) const;
    [[nodiscard]] bool save(const char* path, bool all);
    bool load(const char* path);
    bool loadMeshFromVerticesAndTriangles(const std::vector<MATH::point3<float>>& positions,
                                          const std::vector<unsigned>& triangles, bool computeEdgeData,
                                          bool computeVertexEdges, bool computeVertexTree);
    bool loadMeshFromVerticesAndTriangles(const std::vector<MATH::point3<float>>& positions,
                                          const std::vector<CORE::color>& colors,
                                          const std::vector<unsigned>& triangles, bool computeEdgeData,
                                          bool computeVertexEdges, bool computeVertexTree);
    bool loadMeshFromPointsAndPolygons(const std::vector<MATH::point3<float>>& positions,
                                       const std::vector<std::vector<unsigned>>& polygons);
    void serialize(const char* basePath);
    void deserialize(const char* basePath);
    unsigned getMemorySpaceRequirementsForSavingSelectedRegion() const;
    unsigned getMemorySpaceRequirementsForSavingSelectedRegion(const std::vector<unsigned>& faceList) const;
    unsigned saveSelectedRegionInMemory(std::vector<char>& blob, std::uint32_t& size);
    unsigned saveSelectedRegionInMemory(const std::vector<unsigned>& faceList, std::vector<char>& blob,
                                        std::uint32_t& size);
    unsigned loadRegionFromMemory(std::vector<char>& blob, std::uint32_t& size);
    [[nodiscard]] bool dump(bool a, bool b, bool c, const std::string& path) const;
    [[nodiscard]] bool saveMeshToObj(const std::string& path) const;
    void saveMeshToObjString(std::string& out) const;
    bool loadMeshFromObj(const std::string& path);
    bool loadMeshFromObjString(const std::string& text);
    bool readObjMesh(const char* text, std::uint32_t length, std::int32_t& position);
    [[nodiscard]] bool saveMeshToPly(const std::string& path, bool colors, bool normals, bool binary,
                                     SYSTEM::callBack* progress) const;
    bool loadMeshFromPly(const std::string& path, SYSTEM::callBack* progress, bool computeEdgeData,
                         bool computeVertexEdges, bool computeVertexTree);

    // ---------------------------------------------------------------- render side
    // The render cache (engine/meshnode/editMeshRender*.cpp). Chunk and slot indices reached
    // through faces, corners and slot maps are range-checked, so a cache left from an older
    // topology is never written out of range (the owner still asks for a rebuild).
    void setSurfaceDrawing(bool on);
    bool isSurfaceDrawingEnabled() const { return surfaceDrawing; }
    void setSmoothShadingDrawing(bool on);
    bool getSmoothShadingDrawing() const { return smoothShadingDrawing; }
    void setWireframeDrawing(bool on);
    bool isWireframeDrawingEnabled() const { return wireframeDrawing; }
    void setPointDrawing(bool on);
    bool isPointDrawingEnabled() const { return pointDrawing; }
    void setSelectedFacesDrawing(bool on);
    bool getSelectedFacesDrawing() const { return selectedFacesDrawing; }
    void setFaceSelectionAlwaysOnTop(bool on);
    bool isFaceSelectionAlwaysOnTop() const { return faceSelectionAlwaysOnTop; }
    // Edges drawn in their own colours (eCol, when it holds one per edge).
    void setUseEdgeColors(bool on) { useEdgeColors = on; }
    bool getUseEdgeColors() const { return useEdgeColors; }
    void setColorDisplayState(MESH_COLOR_DISPLAY_STATE state);
    void showAllFaces();
    void hideUnselectedFaces();
    void hideSelectedFaces();
    bool isVertexRenderStateValid() const { return vertexRenderStateValid; }
    bool isEdgeRenderStateValid() const { return edgeRenderStateValid; }
    bool isSmoothFaceRenderStateValid() const { return smoothFaceRenderStateValid; }
    bool isFlatFaceRenderStateValid() const { return flatFaceRenderStateValid; }
    bool isSelectedFaceRenderStateValid() const { return selectedFaceRenderStateValid; }
    void colorEdgesWithGhostColor();
    void colorEdgesWithDefaultColor();
    bool edgesAreColoredWithGhostColor() const;
    bool edgesAreColoredWithDefaultColor() const;
    unsigned getSelEdgeChunkId(unsigned e) const;
    bool checkEdgeRenderChunks() const;
    bool checkVertRenderChunks() const;

    // Clear the vertex, edge, smooth-face and flat-face valid flags (not the selected-face
    // one) unless lockRenderFlags is set.
    void invalidateAllRenderFlags();
    void invalidateEdgeFlags();
    void invalidateVertFlags();
    // The vertex render state stale and the vertex selection marked changed, unless locked.
    void invalidateSelectedVertFlags();
    void invalidateSelectedFaceFlags();
    void invalidateSelectedEdgeFlags(bool position, bool color);
    void updateFaceSelectionRenderState();
    void needDiscardRenderChunks();
    void needDeleteRenderChunks();
    void discardRenderChunks(RENDERING::renderer* r);

    void setVertRenderFlag(std::uint16_t chunk, std::uint32_t slot, unsigned char bit);
    void unsetVertRenderFlag(std::uint16_t chunk, std::uint32_t slot, unsigned char bit);
    bool getVertRenderFlag(std::uint16_t chunk, std::uint32_t slot, unsigned char bit) const;
    void setPositionBufferState(std::uint16_t chunk, bool dirty);
    void setNormalBufferState(std::uint16_t chunk, bool dirty);
    void setColorBufferState(std::uint16_t chunk, bool dirty);
    bool getPositionBufferState(std::uint16_t chunk) const;
    bool getNormalBufferState(std::uint16_t chunk) const;
    bool getColorBufferState(std::uint16_t chunk) const;
    void updateFaceRenderState(unsigned f);

    // Single-element marks and the edit marks (needs-update bits and dirty states for the next draw).
    void invalidateSelectedVertFlags(unsigned v, bool position, bool color);
    void invalidateSelectedEdgeFlags(unsigned e, bool position, bool color);
    void invalidateSurfaceRenderFlags(bool position, bool normal, bool color);
    void invalidateVertSurfaceRenderFlags(unsigned v, bool position, bool normal, bool color);
    void updateFace(unsigned f);
    void updateFacesByFlag(const std::vector<unsigned char>& mask);
    void updateFacesByIdx(const std::vector<unsigned>& faceList);
    void updateFaces(const std::vector<unsigned>& faceList, bool position, bool normal, bool color);
    void updateFaces(const std::vector<unsigned char>& mask, bool position, bool normal, bool color);
    void updateSelVertPosAndNorm(bool render);
    void updateVertexNormalAndRenderState(unsigned v, bool render);
    void invokeSelVertRenderUpdate(const std::vector<unsigned>& vertexList);
    void invokeSelVertRenderUpdate();
    void markForRenderingUpdateVerticesWith(VERT_STATE_T mask);
    void markForRenderingUpdateVerticesWith(const std::vector<unsigned>& vertexList, VERT_STATE_T mask);
    void accumulateRenderDataToUpdate(std::vector<std::vector<unsigned char>>& out);

    // Partition of the mesh into render chunks.
    void makeChunks();
    void makeChunksWithAABBTree();
    void computeSelectedRegionRenderData();
    void computeDeselectedRegionRenderData();
    void makeFlatChunks();
    void makeVertChunks();
    void makeEdgeChunks();
    void makeSelectedChunks();
    void deleteRenderChunks();
    void discardSelectedFacesChunks(RENDERING::renderingContext* ctx);

    // Drawing.
    void renderChunks(RENDERING::renderingContext* ctx);
    void renderUnshaded(RENDERING::renderingContext* ctx, CORE::color unused);

    // Read-only views of the cache.
    const std::vector<renderChunk*>& getRenderChunks(RENDER_CHUNK_KIND kind) const;
    chunkPartition getChunkPartition(RENDER_CHUNK_KIND kind) const;
    std::uint32_t getChunkVertexLimit() const { return chunkVertexLimit; }

    // Render holds: while set, chunks are not discarded or deleted, and the valid flags and
    // vertex marks are left as they are.
    SYSTEM::field<bool> lockRenderChunks{false};
    SYSTEM::field<bool> lockRenderFlags{false};

protected:
    // Cache builders of the render cache; true when the kind was already valid or was built.
    bool cacheChunks(RENDERING::renderingContext* ctx);
    bool cacheFlatChunks(RENDERING::renderingContext* ctx);
    bool cacheSelectedRegion(RENDERING::renderingContext* ctx);
    bool cacheDeselectedRegion(RENDERING::renderingContext* ctx);
    bool cacheSelectedChunks(RENDERING::renderingContext* ctx);
    bool cacheEdgeChunks(RENDERING::renderingContext* ctx);
    bool cacheVertChunks(RENDERING::renderingContext* ctx);
    void checkEdgeColorBuffer(RENDERING::renderingContext* ctx);
    void markFaceAroundEdge(const edgeFaceRecord& record);

private:
    // ---- file-format internals (engine/io/editMeshEm2.cpp, editMeshLegacy.cpp, editMeshFiles.cpp)
    bool writeMesh2(std::vector<char>& out, const saveConfig& config, SYSTEM::callBack* progress) const;
    // Changes nothing when it fails.
    bool readMesh2(const char* data, std::uint32_t length, std::int32_t& position, SYSTEM::callBack* progress,
                   bool skipMagic);
    bool writeMesh(std::vector<char>& out, bool all) const;
    // Reads at most length bytes; changes nothing when they do not hold a whole mesh.
    bool readMesh(const char* data, std::uint32_t length, std::int32_t& position);
    // After records were replaced from outside data: counters recounted from the flags, unused
    // corner records recounted, adjacency, box, trees and drawing cache marked stale.
    void afterRawLoad();
    // The rebuilds a loader chooses: edges with their edge-face lists, vertex-edge lists, the
    // vertex tree (leaf size 40) with the box; then the drawing cache is marked stale.
    void rebuildAfterLoad(bool edgeData, bool vertexEdges, bool vertexTree);

    // ---- kernel internals
    unsigned char vertFlag(unsigned v) const { return v < vFlags.size() ? vFlags[v] : 0; }
    unsigned char faceFlag(unsigned f) const { return f < fFlags.size() ? fFlags[f] : 0; }
    unsigned char edgeFlag(unsigned e) const { return e < eFlags.size() ? eFlags[e] : 0; }
    // Edges and edge-face lists describe the live faces (faces without any edge never do).
    bool edgeDataCurrent() const { return !needUpdateEVEF && (!edges.empty() || faces.empty()); }
    void copyKernelFrom(const editMesh& other, bool adjacency = true);
    void moveKernelFrom(editMesh& other);
    void copyKernelCounters(const editMesh& other);
    // The channels, the trees and the render cache, before the mesh takes other records or goes.
    void releaseOwned();
    void deleteChannels();
    face& appendFaceRecord();
    void appendCorners(const unsigned* ids, unsigned count, unsigned f, bool reserve);
    void rebuildVertexEdges(bool skipDeleted);
    // The edges and edge-face lists of the live faces from a grouping of their sides (in face
    // order): sideEdge[s] holds a class below classCount that exactly the sides of one vertex
    // pair share, and becomes the edge id. The edges are numbered by first reach and their
    // records laid out as computeEVEF lays them; status gets its overflow bits.
    void buildEdgesFromSideClasses(std::vector<std::uint32_t>& sideEdge, size_t classCount, int& status);
    // The same from edges made while a new face list was built in face order, every face live
    // with cornersPerFace corners: newEdges holds the edges numbered by first reach, each with
    // its ends and its number of sides in efPacked; the reserved word of corner record s holds
    // the edge of the side that starts there and is cleared again. newEdges is used up. The
    // vertex-edge lists are rebuilt with them (as computeVE(true) builds them).
    void adoptEdges(std::vector<edge>& newEdges, unsigned cornersPerFace, int& status);
    // When the edge data is exactly what computeEVEF builds for the live faces: true, and the
    // reserved word of each corner record of a live face holds the edge of the side that starts
    // there. The reserved words are overwritten either way, so only an edit that drops the
    // corner records afterwards calls this.
    bool edgesOfCorners();
    // edgesOfCorners in two halves, so that an edit walking the faces in order checks them as it
    // goes: the reserved words from the edge-face records (their slices in edge order, each
    // listing its sides in face order, every side with the edge's ends), then each live face in turn, with
    // the edge the first side not seen before must have in nextEdge; all is as computeEVEF builds it when
    // every face passes and nextEdge ends at en().
    bool edgeRecordsOfCorners();
    bool sidesReachedInOrder(unsigned f, std::uint32_t& nextEdge) const
    {
        const unsigned c = faces[f].cornerCount;
        if (size_t(faces[f].firstCorner) + c > corners.size())
            return false;
        const faceWEdgeRecord* side = corners.data() + faces[f].firstCorner;
        for (unsigned k = 0; k < c; ++k)
        {
            const std::uint32_t e = side[k].reserved32;
            if (e > nextEdge) // also the unset word ~0
                return false;
            if (e == nextEdge)
                ++nextEdge;
        }
        return true;
    }
    void ensureVertexEdges();
    // Lists edge e last in v's vertex-edge slice (e is the newest edge), moving the slice to the
    // end of the list first unless it is there already.
    void appendVertexEdge(unsigned v, unsigned e);
    // Adds the record (f, corner) last to e's edge-face slice, moving the slice to the end first.
    void appendEdgeFace(unsigned e, unsigned f, unsigned corner);
    void removeEdgeFaceRecords(unsigned e, unsigned f);
    void recountFaceSelection();
    void recountVertexSelection();
    void recountEdgeSelection();
    void recountDeleted();
    bool isVertexInSelectionUse(unsigned v, unsigned exceptFace, unsigned exceptEdge);
    void selectVertexQuietly(unsigned v);
    void deselectVertexQuietly(unsigned v);
    void deleteVertexEdges(unsigned v);
    void renumberVertices(const std::vector<unsigned>& oldToNew);
    // The face list, corners, face flags and colours become the given ones (colours only when
    // they hold one per face); deleted faces and unused corners are gone.
    void replaceFaceList(std::vector<face>& newFaces, std::vector<faceWEdgeRecord>& newCorners,
                         std::vector<unsigned char>& newFlags, std::vector<CORE::color>& newColours);
    bool subdivide(bool smooth, bool inheritSelection);

    // ---- render-side internals (engine/meshnode/editMeshRender*.cpp)
    void copyRenderSettingsFrom(const editMesh& other);
    // Deletes every chunk object (GPU objects must have gone to the discard lists before).
    void releaseRenderCache();
    std::vector<renderChunk*>& chunkList(RENDER_CHUNK_KIND kind);
    // The existing surface chunk of face f; null when f, its chunk id or the chunk is missing.
    renderChunk* surfaceChunkOf(unsigned f);
    // ORs needs-update into the slot of corner record k of chunk c (checked).
    void markCornerSlot(renderChunk* c, unsigned k);
    // Chunk and first slot of vertex v or edge e; false when the cache has none in range.
    bool findVertexSlot(unsigned v, renderChunk*& c, std::uint32_t& slot);
    bool findEdgeSlot(unsigned e, renderChunk*& c, std::uint32_t& slot);
    // The face's corner ending edge e's side (the stored position when it is exact, else searched).
    unsigned cornerAtEdge(unsigned e, const edgeFaceRecord& record) const;
    // markFaceAroundEdge through edge e, adding the given dirty states to the face's chunk.
    void markFaceAtEdge(unsigned e, const edgeFaceRecord& record, bool position, bool normal, bool color);
    // markFaceAtEdge on the faces of the edges of the vertices, then of every corner vertex of
    // those faces (live: only live edges and faces).
    void markTwoRings(const std::vector<unsigned>& vertices, bool live, bool skipDeletedCorners, bool position,
                      bool normal, bool color);
    void markVertexAndItsEdges(unsigned v, bool points, bool lines);
    // Normals of the faces around the marked vertices and of their corners, one selection recount.
    void recomputeNormalsAround(const std::vector<unsigned>& vertices, bool liveOnly);
    void setNormalizedVertexNormalQuietly(unsigned v, std::vector<unsigned>& star);
    // Surface partition over the faces accepted by take; shared by the smooth and region variants.
    template <class Take> void partitionShared(Take take, bool zeroOnEmpty);
    std::uint32_t chunkCapacityFor(std::uint64_t n) const;
    // Releases the GPU objects of the chunks of a list directly and fits the list to count entries.
    void resetChunkList(RENDERING::renderer* r, std::vector<renderChunk*>& list, std::uint32_t count);
    // Fills chunk c with the given arrays (indices 16-bit); false when a renderer call fails.
    bool uploadChunk(RENDERING::renderer* r, renderChunk*& c, int mask, std::uint32_t slots,
                     const std::vector<MATH::point3<float>>& positions,
                     const std::vector<MATH::point3<float>>* normals, const std::vector<CORE::color>& colors,
                     const std::vector<std::uint16_t>& indexList);
    CORE::color edgeDrawColor(unsigned e, bool selected) const;
    // The colour of a flat slot: the face's colour when flat drawing takes per-face colours and
    // there is one per face, else the vertex colour.
    CORE::color flatSlotColor(unsigned f, unsigned v) const;
    template <class Take> bool cacheSurface(RENDERING::renderingContext* ctx, bool flat, Take take);
    void updateSurfaceChunk(RENDERING::renderer* r, renderChunk& c);
    void updateVertexChunk(RENDERING::renderer* r, renderChunk& c);
    void updateEdgeChunk(RENDERING::renderer* r, renderChunk& c);
    void updateSelectedChunkPositions(RENDERING::renderer* r, renderChunk& c);
    void drawChunk(RENDERING::renderer* r, const renderChunk& c, int mode, unsigned count);

    // ---- records and lists
    std::vector<vert> verts;
    std::vector<face> faces;
    std::vector<edge> edges;
    std::vector<faceWEdgeRecord> corners;
    std::vector<std::uint32_t> vertEdges;
    std::vector<edgeFaceRecord> edgeFaces;
    // Grown by checkMeshState; const reads take a missing flag as 0 and never grow them, so that
    // threads may read one mesh at once.
    mutable std::vector<unsigned char> vFlags, fFlags, eFlags;
    // Owned; slots may be null.
    std::vector<memAuxData<float>*> auxFloat;
    std::vector<memAuxData<unsigned int>*> auxUInt;
    std::vector<memAuxData<unsigned char>*> auxUChar;
    // Returned by addPolyFace when there is no face to return.
    face scratchFace;

    // ---- counters, sums and marks
    unsigned invalidIndex = DEFAULT_INVALID_INDEX;
    std::uint32_t selFn = 0, selVn = 0, selEn = 0, selFvn = 0, selMaxCorners = 0;
    std::uint32_t delFn = 0, delVn = 0, delEn = 0, delFvn = 0;
    MATH::point3<float> selPositionSum{0, 0, 0};
    MATH::point3<float> selNormalSum{0, 0, 0};
    bool faceSelectionChanged = false;
    bool needUpdateEVEF = false;
    bool needUpdateVE = false;
    MATH::axisAlignedBox3<float> bbox;
    bool bboxStale = true;

    // ---- colours
    CORE::color colFace{255, 255, 255, 255};
    CORE::color colSelectedFace{228, 172, 121, 70};
    CORE::color colEdge{127, 255, 127, 255};
    CORE::color colSelectedEdge{255, 127, 255, 255};
    CORE::color colVertex{0, 0, 255, 255};
    CORE::color colSelectedVertex{255, 255, 127, 255};
    CORE::color colGhostEdge{200, 127, 200, 255};

    // ---- spatial trees (owned)
    MATH::SPATIAL::aabbtreeEditMeshVertWrap<float>* vertexTree = nullptr;
    MATH::SPATIAL::aabbtreeEditMeshFaceWrap<float>* faceTree = nullptr;
    bool vertexTreeStale = true;
    bool faceTreeStale = true;
    std::uint32_t spatialMode = 0;

    // ---- render side
    bool renderEnabled = true;
    std::vector<renderChunk*> surfaceChunks, edgeChunks, selectedChunks,
        vertexChunks; // owned, may hold nulls
    bool useEdgeColors = false;
    std::uint32_t surfaceChunkCount = 0, lastSurfaceChunkSize = 0, surfaceChunkCapacity = 0;
    std::uint32_t edgeChunkCount = 0, lastEdgeChunkSize = 0, edgeChunkCapacity = 0;
    std::uint32_t vertexChunkCount = 0, lastVertexChunkSize = 0, vertexChunkCapacity = 0;
    std::uint32_t selectedChunkCount = 0, lastSelectedChunkSize = 0, selectedChunkCapacity = 0;
    std::uint32_t chunkVertexLimit = 20000;
    bool vertexRenderStateValid = false;
    bool edgeRenderStateValid = false;
    bool smoothFaceRenderStateValid = false; // also the two region variants
    bool flatFaceRenderStateValid = false;
    bool selectedFaceRenderStateValid = false;
    bool smoothShadingDrawing = true;
    bool wireframeDrawing = false;
    bool surfaceDrawing = true;
    bool unselectedFacesHidden = false;
    bool selectedFacesHidden = false;
    bool selectedFacesDrawing = true;
    bool pointDrawing = false;
    bool faceSelectionAlwaysOnTop = false;
    bool drawSelectionThisFrame = false;
    bool faceSelectionUpdate = false;
    bool edgeSelectionChanged = false;
    bool vertexSelectionChanged = false;
    bool edgeColorDirty = false;
    CORE::color currentEdgeColor{127, 255, 127, 255};
    MESH_COLOR_DISPLAY_STATE colorDisplayState = COLOR_DISPLAY_VERTEX;
    bool needDiscard = false;
    bool needDelete = false;
    // Present only while the mesh has deleted vertices or edges.
    std::vector<std::uint16_t> vertexChunkOfVertex;
    std::vector<std::uint32_t> vertexSlotOfVertex;
    std::vector<std::uint16_t> edgeChunkOfEdge;
    std::vector<std::uint32_t> edgeSlotOfEdge;
};

static_assert(sizeof(editMesh::vert) == 36 && std::is_trivially_copyable<editMesh::vert>::value,
              "vertex records are 36 plain bytes");
static_assert(sizeof(editMesh::face) == 24 && std::is_trivially_copyable<editMesh::face>::value,
              "face records are 24 plain bytes");
static_assert(sizeof(editMesh::edge) == 12 && std::is_trivially_copyable<editMesh::edge>::value,
              "edge records are 12 plain bytes");
static_assert(sizeof(editMesh::faceWEdgeRecord) == 16 &&
                  std::is_trivially_copyable<editMesh::faceWEdgeRecord>::value,
              "corner records are 16 plain bytes");
static_assert(sizeof(editMesh::edgeFaceRecord) == 4 &&
                  std::is_trivially_copyable<editMesh::edgeFaceRecord>::value,
              "edge-face records are 4 plain bytes");
static_assert(sizeof(editMesh::saveConfig) == 19, "the save choices are 19 one-byte booleans");

} // namespace MESH
} // namespace RIR
