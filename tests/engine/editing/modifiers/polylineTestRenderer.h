// A renderer that holds geometry and records the bound buffers and line draws, and what a polyline
// node draws with it.
#pragma once

#include "engine/editing/modifiers/polylineNode.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace roveze_test
{

// Holds geometry and records the bound buffers and the line draws.
class lineRenderer : public roveze_test::recordingRenderer
{
public:
    lineRenderer() { holdGeometry = true; }
    bool setVertexDeclaration(const vertexDeclaration*) override { return true; }
    bool setVertexBuffer(const vertexBuffer* buffer) override
    {
        bound.push_back(buffer);
        return true;
    }
    bool draw(DRAW_MODE mode, unsigned first, unsigned count) override
    {
        EXPECT_EQ(mode, DM_LINES);
        lines.emplace_back(first, count);
        return true;
    }
    std::vector<const vertexBuffer*> bound;
    std::vector<std::pair<unsigned, unsigned>> lines;
};

template <class T> inline std::vector<T> contents(const RIR::RENDERING::vertexBuffer* b)
{
    std::vector<T> out(b->clientData[0].size() / sizeof(T));
    if (!out.empty())
        std::memcpy(out.data(), b->clientData[0].data(), out.size() * sizeof(T));
    return out;
}

struct drawn
{
    std::vector<RIR::MATH::point3<float>> ends;
    std::vector<RIR::CORE::color> colours;
    std::vector<std::pair<unsigned, unsigned>> lines;
};

inline drawn draw(RIR::MESH::EDITING::polylineNode& node, const std::vector<unsigned char>& drawMask = {})
{
    lineRenderer r;
    RIR::RENDERING::renderingContext ctx(&r, nullptr);
    node.render(&ctx, drawMask);
    drawn d;
    d.lines = r.lines;
    if (r.bound.size() == 2)
    {
        d.ends = contents<RIR::MATH::point3<float>>(r.bound[0]);
        d.colours = contents<RIR::CORE::color>(r.bound[1]);
    }
    return d;
}

} // namespace roveze_test
