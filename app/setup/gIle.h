// The gingiva editor of one arch: the gum work mesh follows the teeth. Gum vertices bound to a tooth
// position move rigidly with that tooth's matrix; the smooth deformation of the rest is the
// surface-editing plug-in's. run prepares it once per display of the arch (bindings, fixed vertices,
// the plug-in's factorised solve); each movement then sets tooth matrices and updates the gum.
#pragma once

#include "app/setup/myLaplacianSurface.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/field.h"
#include "platform/winTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class applicationInterface;
class setupDescriptor;

namespace RIR
{
namespace SYSTEM
{
class thread;
}
} // namespace RIR

class gIle
{
public:
    using matrix4 = RIR::MATH::matrix4<float>;
    using myLaplacianSurface = RIR::THIRD_PARTY::ILE::myLaplacianSurface;

    static constexpr unsigned TOOTH_COUNT = 16;
    // Colour of a gum vertex too far from every tooth to move.
    static const RIR::CORE::color FIXED_COLOUR;

    // A gum vertex carried by a tooth, with its place in the unmoved gum.
    struct binding
    {
        std::uint32_t vertex = 0;
        RIR::MATH::point3<float> reference;
    };

    // Radius 15, nothing prepared, both events made unsignalled.
    gIle();
    gIle(const gIle&) = delete;
    gIle& operator=(const gIle&) = delete;
    // Owners call reset first.
    virtual ~gIle();

    // Releases the surface (and the plug-in) and any worker, resets both events; no mesh, no
    // set-up data, no bindings, identity matrices, not dirty.
    void reset();
    // Prepares the gum of archData's segmentation on a worker thread and waits for it: the work
    // mesh (gingivaMesh, set before) becomes a copy of the segmented gum, outline points bind their
    // closest gum vertices to their tooth, vertices no tooth centre is nearer to than the radius
    // are fixed and red, and the plug-in factorises its solve. True when that succeeded or when the
    // segmentation is not complete (nothing to prepare); false when the plug-in did not load or
    // failed, or without a work mesh.
    bool run(setupDescriptor* archData);
    // With markDirty the gum is marked for an update. A matrix that differs from the position's
    // stored one is stored, marks the gum and moves each vertex bound to the position to its
    // reference times the matrix (row vector).
    void setToothMatrix(unsigned position, const matrix4& matrix, bool markDirty);
    // Only when marked: one plug-in update for every tooth moved since the last, normals, the face
    // tree (leaf size 40) when rebuildTree, render data stale; then unmarked. The work mesh is
    // edited under its render lock.
    void applyChanges(bool rebuildTree);
    bool isDirty() const { return dirty; }

    applicationInterface* application = nullptr;
    // Millimetres.
    RIR::SYSTEM::field<float> influenceRadius{15.0f};
    // The arch's gum work mesh, owned by the set-up modifier.
    RIR::MESH::EDITING::editMeshNode* gingivaMesh = nullptr;
    setupDescriptor* setupData = nullptr;
    // The plug-in and its lists after run; null when none.
    std::unique_ptr<myLaplacianSurface> surface;
    // By tooth position: the matrix last applied to the gum.
    std::array<matrix4, TOOTH_COUNT> toothMatrices;
    std::array<std::vector<binding>, TOOTH_COUNT> bindings;

private:
    // The worker's body: a new surface prepared, then the done or the failed event.
    void runWorker();
    bool preCompute(myLaplacianSurface& target);
    // Step of preCompute: the centres of the outlined teeth, their bindings and handles.
    void bindOutlinedTeeth(myLaplacianSurface& target, std::vector<RIR::MATH::point3<float>>& centres);
    void bindCrownFoot(myLaplacianSurface& target, RIR::MESH::EDITING::editMeshNode& crown,
                       std::vector<binding>& bound);
    // Step of preCompute: vertices no centre is within the radius of are fixed and red.
    void fixFarVertices(myLaplacianSurface& target, const std::vector<RIR::MATH::point3<float>>& centres);
    void deleteWorker();
    // The gum's face tree brought up to date: its faces whose corners moved since the tree last fitted
    // them refitted (the gum's faces never change while the teeth move it), or a new tree (leaf size 40)
    // when there is none this editor fitted.
    void refreshFaceTree();

    RIR::SYSTEM::thread* worker = nullptr;
    RIR::PLATFORM::HANDLE doneEvent = nullptr;
    RIR::PLATFORM::HANDLE failedEvent = nullptr;
    bool dirty = false;
    // Where the face tree last fitted the gum's vertices, and that tree.
    std::vector<RIR::MATH::point3<float>> treeShape;
    const void* fittedTree = nullptr;
};
