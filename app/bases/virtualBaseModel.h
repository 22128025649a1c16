// A base outline as a polygon of its sketch that also writes itself as layered OBJ text: the
// outline extruded in equal steps along one offset per corner. The sketch owns it.
#pragma once

#include "engine/editing/modifiers/cadSketch.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RIR
{
namespace ORTHOENGINE
{

struct virtualBaseModel : cadPolygon
{
    explicit virtualBaseModel(cadRep* sketch, std::uint64_t layers = 0)
        : cadPolygon(sketch), layerCount(layers)
    {
    }

    // The text of the own offsets and layer count, no y shift, saved safely at path; a file that
    // cannot be written stays as it was.
    virtual bool writeObjFile(const char* path) const;
    // out = the OBJ text: layer 0 (the corners, y + yShift), then per step its vertex lines and the
    // quadrilaterals joining it to the layer before, last the cap over layer 0, each index followed
    // by a blank. Empty when offsets does not hold one entry per corner.
    virtual void writeObjText(std::string& out, const std::vector<MATH::point3<float>>& offsets,
                              std::uint64_t steps, float yShift) const;
    // That text saved safely at path.
    virtual bool writeObjFileWith(const char* path, const std::vector<MATH::point3<float>>& offsets,
                                  std::uint64_t steps, float yShift) const;

    // One offset per corner.
    std::vector<MATH::point3<float>> layerOffsets;
    std::uint64_t layerCount = 0;
};

} // namespace ORTHOENGINE
} // namespace RIR
