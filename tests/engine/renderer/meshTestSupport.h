// Render meshes cached into client memory by an OpenGL renderer without a context, and read back.
#pragma once

#include "engine/renderer/mesh.h"
#include "engine/renderer/renderGL.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace roveze_test
{

struct clientRenderer
{
    clientRenderer()
    {
        render.setCurrentVertexProcessingType(RIR::RENDERING::renderer::VERTEXPROCESSING_CLIENT_MEMORY);
    }
    RIR::RENDERING::renderGL render;
};

// The values the renderer holds for a component of the buffer.
template <class T>
std::vector<T> cachedArray(const RIR::RENDERING::vertexBuffer& b,
                           RIR::RENDERING::vertexDeclaration::VERTEX_COMPONENTS c)
{
    const int position = b.getVertexDeclaration().getVertexComponentPosition(c);
    if (position < 0 || unsigned(position) >= b.clientData.size())
        return {};
    const std::vector<std::uint8_t>& bytes = b.clientData[unsigned(position)];
    std::vector<T> out(bytes.size() / sizeof(T));
    if (!out.empty())
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
    return out;
}

inline std::vector<std::uint32_t> cachedIndices(const RIR::RENDERING::indexBuffer& b)
{
    std::vector<std::uint32_t> out(b.clientData.size() / 4);
    if (!out.empty())
        std::memcpy(out.data(), b.clientData.data(), out.size() * 4);
    return out;
}

// Equal values up to 1e-5 (signed zeros alike).
template <template <class> class V, class T>::testing::AssertionResult close(const V<T>& a, const V<T>& b)
{
    if (RIR::MATH::maxDifference(a, b) <= 1e-5)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(a) << " is not " << ::testing::PrintToString(b);
}

} // namespace roveze_test
