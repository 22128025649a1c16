// A fixed reference grid in the plane z = 0 of its parent's space: a 20 by 20 square with dark lines at
// every unit, light lines at every fifth of a unit and the red, green and blue axes from the origin,
// drawn unlit as one line list from a vertex buffer built at the first draw that succeeds.
#pragma once

#include "engine/editing/manipulators/manipulatorWidget.h"
#include "engine/renderer/vertexBuffer.h"
#include "engine/renderer/vertexDeclaration.h"

#include <vector>

namespace RIR
{
namespace RENDERING
{
class renderer;
}
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

class referenceGrid : public manipulatorWidget
{
public:
    referenceGrid() = default;
    referenceGrid(const referenceGrid&) = delete;
    referenceGrid& operator=(const referenceGrid&) = delete;
    // Hands the buffers to the discard list of the renderer they were built on.
    ~referenceGrid() override;

    // The line list, two vertices per line: unit lines parallel to Y, then to X (the centre lines stop
    // at the origin), fine lines parallel to Y, then to X, then the three axes 20 long.
    static void gridLines(std::vector<MATH::point3<float>>& positions, std::vector<CORE::color>& colours);
    // Builds and uploads the line list unless built; whether the buffers hold it.
    bool buildGrid(RENDERING::renderingContext* context);
    // Builds first when needed (nothing is drawn when that fails; the next draw tries again), then
    // draws the lines unlit in the transform in force: neither visible nor localTransform is read.
    void render(RENDERING::renderingContext* context) override;

    RENDERING::vertexDeclaration vertexDeclaration;
    RENDERING::vertexBuffer vertexBuffer;
    bool built = false;
    int vertexCount = 0;

private:
    // Not owned.
    RENDERING::renderer* builtOn = nullptr;
};

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
