// The gingiva editor of one arch: the gum work mesh follows the teeth. Gum vertices bound to a tooth
// position move rigidly with that tooth's matrix; the smooth deformation of the rest is the outside
// surface-editing solver's, run when the gum is updated. Here: the editor's state, its reset and the
// tooth matrices that the set-up's layers hand it.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/math/point3.h"
#include "engine/system/field.h"

#include <array>
#include <cstdint>
#include <vector>

class applicationInterface;
class setupDescriptor;

class gIle
{
public:
    using matrix4 = RIR::MATH::matrix4<float>;

    static constexpr unsigned TOOTH_COUNT = 16;

    // A gum vertex carried by a tooth, with its place in the unmoved gum.
    struct binding
    {
        std::uint32_t vertex = 0;
        RIR::MATH::point3<float> reference;
    };

    gIle();
    gIle(const gIle&) = delete;
    gIle& operator=(const gIle&) = delete;
    virtual ~gIle();

    // No mesh, no set-up data, no bindings, identity matrices, not dirty.
    void reset();
    // With markDirty the gum is marked for an update. A matrix that differs from the position's
    // stored one is stored, marks the gum and moves each vertex bound to the position to its
    // reference times the matrix.
    void setToothMatrix(unsigned position, const matrix4& matrix, bool markDirty);
    bool isDirty() const { return dirty; }

    applicationInterface* application = nullptr;
    // Millimetres.
    RIR::SYSTEM::field<float> influenceRadius{15.0f};
    // The arch's gum work mesh, owned by the set-up modifier.
    RIR::MESH::EDITING::editMeshNode* gingivaMesh = nullptr;
    setupDescriptor* setupData = nullptr;
    // By tooth position: the matrix last applied to the gum.
    std::array<matrix4, TOOTH_COUNT> toothMatrices;
    std::array<std::vector<binding>, TOOTH_COUNT> bindings;

private:
    bool dirty = false;
};
