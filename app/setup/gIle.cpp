#include "app/setup/gIle.h"

#include "engine/meshnode/editMeshNode.h"

gIle::gIle()
{
    reset();
}

gIle::~gIle() = default;

void gIle::reset()
{
    gingivaMesh = nullptr;
    setupData = nullptr;
    dirty = false;
    for (std::vector<binding>& list : bindings)
        std::vector<binding>().swap(list);
    toothMatrices.fill(matrix4::IDENTITY());
}

void gIle::setToothMatrix(unsigned position, const matrix4& matrix, bool markDirty)
{
    if (markDirty)
        dirty = true;
    if (position >= TOOTH_COUNT || toothMatrices[position] == matrix)
        return;
    toothMatrices[position] = matrix;
    dirty = true;
    if (!gingivaMesh)
        return;
    for (const binding& b : bindings[position])
        if (b.vertex < gingivaMesh->vn())
        {
            const RIR::MATH::point3<float> p = b.reference * matrix;
            gingivaMesh->setvPos(b.vertex, p.x, p.y, p.z);
        }
}
