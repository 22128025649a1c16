// The sculpt brush: a manipulator that edits the meshes of a sculpt descriptor while the user drags
// over them. Every drag step pushes the vertices inside a sphere around the surface point under the
// mouse out or in, smooths them, or selects vertices or faces; each stroke (drag enter to drag
// leave) becomes state-snapshot undo records on the descriptor's stack. All geometry of a step is in
// the target mesh's own frame; only the arrow along the push is placed in world coordinates.
#pragma once

#include "engine/editing/manipulators/globalManipulatorArrow.h"
#include "engine/editing/manipulators/manipulator.h"
#include "engine/editing/modifiers/sculptDescriptor.h"
#include "engine/editing/modifiers/sculptUndoRedoRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RIR
{
namespace RENDERING
{
class renderer;
}
namespace MESH
{
class editMesh;
namespace EDITING
{
class editMeshNode;
namespace MODIFIER
{

// What one stroke changed on one target: masks of the touched faces and vertices and, per vertex,
// its position before the stroke's first change and after the latest one.
struct sculptStrokeRecord
{
    std::uint32_t touchedFaceCount = 0;
    std::vector<unsigned char> touchedFaceMask;
    std::uint32_t touchedVertexCount = 0;
    std::vector<unsigned char> touchedVertexMask;
    std::vector<MATH::point3<float>> oldPositions;
    std::vector<MATH::point3<float>> newPositions;
    // The selection of each touched face and vertex before the stroke's first change.
    std::vector<unsigned char> oldFaceSelection;
    std::vector<unsigned char> oldVertexSelection;
};

class sculptModifier : public MANIPULATOR::manipulator
{
public:
    enum SCULPT_OPERATION_TYPE : std::uint32_t
    {
        SCULPT_ADD_REMOVE = 0,
        SCULPT_SMOOTH = 1,
        SCULPT_SELECT_VERTICES = 2,
        SCULPT_SELECT_FACES = 3
    };
    // Values of directionMode.
    static constexpr unsigned long SCULPT_DIRECTION_VERTEX_NORMAL = 0;
    static constexpr unsigned long SCULPT_DIRECTION_AREA_NORMAL = 1;
    static constexpr unsigned long SCULPT_DIRECTION_FIELD = 3;

    // The last step (or the last record applied).
    struct outParam
    {
        editMeshNode* referenceNode = nullptr;
        editMeshNode* targetNode = nullptr;
        editMeshNode* mirrorNode = nullptr;
        float sign = 1.0f;
        MATH::point3<float> center{0.0f, 0.0f, 0.0f};
        // The area normal of the step, or zero.
        MATH::point3<float> normal{0.0f, 0.0f, 0.0f};
        // One byte per face and per vertex of the largest target, 1 where the step changed it.
        std::vector<unsigned char> touchedFaces;
        std::vector<unsigned char> touchedVertices;
    };

    sculptModifier();
    sculptModifier(const sculptModifier&) = delete;
    sculptModifier& operator=(const sculptModifier&) = delete;
    ~sculptModifier() override;

    std::string getManipType() const override { return "sculptModifier"; }

    // Null allowed: every handler then does nothing.
    void setSculptDescriptor(sculptDescriptor* d) { descriptor = d; }
    sculptDescriptor* getSculptDescriptor() const { return descriptor; }
    void setRender(RENDERING::renderer* r);
    const outParam& getOutParam() const { return out; }
    const editMeshNode& getBrushNode() const { return *brushNode; }
    const MANIPULATOR::globalManipulatorArrow& getArrow() const { return *arrow; }
    bool getHasHit() const { return hasHit; }

    // The manipulator's drawing, then (enabled and visible) the brush sphere on the surface point
    // under the mouse and, during a stroke that hit, the arrow.
    void render(RENDERING::renderingContext* context) override;
    // The pick ray is not used: the brush picks through the target nodes' own views.
    using manipulator::onMouseDragEnter;
    void onMouseDragEnter(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDrag;
    void onMouseDrag(int x, int y, MATH::ray3<float>& ray) override;
    using manipulator::onMouseDragLeave;
    void onMouseDragLeave(int x, int y, MATH::ray3<float>& ray) override;

    // 0: add material / select; 1: remove material / deselect.
    std::uint32_t invertOperation = 0;
    SCULPT_OPERATION_TYPE operation = SCULPT_ADD_REMOVE;
    SYSTEM::field<bool> updateRenderCache{true};
    SYSTEM::field<float> brushRadius{0.15f};
    // The largest displacement of a step, at the brush centre.
    SYSTEM::field<float> brushStep{0.005f};
    SYSTEM::field<float> smoothFactor{1.0f};
    SYSTEM::field<bool> useFalloff{true};
    SYSTEM::field<bool> smoothPenetrative{false};
    SYSTEM::field<unsigned long> directionMode{SCULPT_DIRECTION_AREA_NORMAL};
    // Keeps pushed vertices within the signed distance [minOffset, maxOffset] of the reference.
    SYSTEM::field<bool> clampToReference{false};
    SYSTEM::field<float> minOffset{0.0f};
    SYSTEM::field<float> maxOffset{0.05f};
    SYSTEM::field<CORE::color> brushColor{CORE::color(160, 160, 255, 255)};
    SYSTEM::field<bool> arrowVisible{true};
    SYSTEM::field<CORE::color> arrowColor{CORE::color(255, 0, 0, 255)};
    SYSTEM::field<float> arrowSize{1.0f};
    SYSTEM::field<bool> recordUndo{true};
    // Invoked after each entry of a record has been applied.
    SYSTEM::sharedPointer<SYSTEM::delegate> undoRedoDelegate;

protected:
    using leafList = std::vector<unsigned>;
    using faceTree = MATH::SPATIAL::spatialIndexingInterface<float>;

    // The index of the visible target nearest along the pick ray through the window point, its hit
    // in world coordinates; -1 when none is hit.
    int findMesh(int x, int y, MATH::point3<float>& hit);
    int findMesh(int x, int y);
    // The falloff, 1 at the centre and 0 from the radius on; k = 1 / R, d the distance from the
    // centre (s = R - d for the second form).
    static float smoothStep(float R, float k, float d);
    static float smoothStepOpt(float R, float k, float s);
    void getDisplacementVector(const MATH::point3<float>& direction, float scale, float distance,
                               float& amplitude, MATH::point3<float>& displacement) const;
    // The mean of the end points of v's live edges (v once per edge); zero without one.
    static void vertexNeighbourAverage(const editMesh& mesh, unsigned v, MATH::point3<float>& average);
    // The normalised sum of the normals of the distinct corners of the leaves' faces inside the brush.
    MATH::point3<float> computeAreaNormal(faceTree* tree, const leafList& leaves, const editMesh& mesh) const;
    // The passes of one step, in this order: vertices, faces (returns the faces it selected or
    // deselected), vertex normals, then the scratch flags cleared.
    void doOperatorStep1(faceTree* tree, const leafList& leaves, unsigned target);
    unsigned doOperatorStep2(faceTree* tree, const leafList& leaves, unsigned target);
    void clearFlagsAndUpdateVertexNormals(faceTree* tree, const leafList& leaves, unsigned target);
    void clearFaceFlag0(faceTree* tree, const leafList& leaves, editMesh& mesh);
    void clearVertexFlagModifier(faceTree* tree, const leafList& leaves, editMesh& mesh);
    // Applies a sculptUndoRedoRecord: the state it holds is restored.
    void delegateUndoRedo(void* record);
    void onChangeBrushRadius();
    void onChangeBrushColor();
    // The mouse in the viewport of the last draw, from the first registered window that still
    // exists; false without one.
    virtual bool mouseInViewport(int& x, int& y) const;

private:
    // Entry i of one of the descriptor's lists, or null past its end.
    template <class T> static T* entryOf(const std::vector<T*>& list, std::size_t i)
    {
        return i < list.size() ? list[i] : nullptr;
    }
    // Calls visit (f) for each face listed in the leaves.
    template <class Visit>
    static void forEachCandidate(faceTree* tree, const leafList& leaves, Visit&& visit);
    // Calls visit (f) for each face on a live or dead edge of v, once per edge side.
    template <class Visit> static void forEachFaceAround(const editMesh& mesh, unsigned v, Visit&& visit);
    // The new position of a pushed or smoothed vertex.
    MATH::point3<float> pushed(const editMesh& mesh, unsigned v, unsigned target, float d2) const;
    MATH::point3<float> smoothed(const editMesh& mesh, unsigned v) const;
    // Calls visit (v) once for each corner of the faces listed in the leaves.
    template <class Visit>
    void forEachCandidateVertex(faceTree* tree, const leafList& leaves, const editMesh& mesh,
                                Visit&& visit) const;
    // In the mesh and, when there is one and it holds the element, the mirror.
    static void setVertexSelection(editMesh& mesh, editMesh* mirror, unsigned v, bool on);
    static void setFaceSelection(editMesh& mesh, editMesh* mirror, unsigned f, bool on);
    void setMirrorVertexNormal(unsigned v);
    void stepTarget(int target, int x, int y);
    // The records of a stroke that touched something, pushed or merged into the newest.
    void recordStroke();
    void applyEntry(const sculptUndoRedoRecord& record, const sculptUndoRedoEntry& entry);
    void drawAt(RENDERING::renderingContext* context, const MATH::matrix4<float>& world, SG::node& what);

    sculptDescriptor* descriptor = nullptr;
    float inverseRadius = 1.0f / 0.15f;
    float radiusSquared = 0.15f * 0.15f;
    std::unique_ptr<editMeshNode> brushNode;
    MANIPULATOR::globalManipulatorArrow* arrow = nullptr;
    bool hasHit = false;
    std::vector<sculptStrokeRecord> strokeRecords;
    outParam out;
    // The faces of the current step, in the order the face pass met them.
    std::vector<unsigned> steppedFaces;
    // The targets whose surface the stroke moved: their face trees are built anew at its end.
    std::vector<editMeshNode*> reshaped;
    // The seen mask of a pass, one byte per vertex.
    mutable std::vector<unsigned char> seen;
};

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
