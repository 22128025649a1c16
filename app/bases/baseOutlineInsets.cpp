#include "app/bases/baseDescriptor.h"
#include "app/bases/virtualBaseModel.h"

#include "engine/editing/modifiers/cadSketch.h"

namespace RIR
{
namespace ORTHOENGINE
{

using P3 = MATH::point3<float>;

namespace
{

const float INSET_DISTANCE = 1.5f;
const char* const INSET_PREFIX = "inset01f.";

// The inset's file beside the outline's: the prefix goes on the file name, not on its folder.
std::string insetPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, name) + INSET_PREFIX + path.substr(name);
}

// The inset of the sketch's last polygon, as new positions (no cadPoints) and a plain polygon over
// them; the new polygon is the last one afterwards.
const cadPolygon& appendInset(cadRep& sketch)
{
    std::vector<P3> inset;
    sketch.polygons.back()->inset(INSET_DISTANCE, inset);
    auto* polygon = new cadPolygon(&sketch);
    polygon->indices.reserve(inset.size());
    sketch.positions.reserve(sketch.positions.size() + inset.size());
    for (const P3& p : inset)
    {
        polygon->indices.push_back(unsigned(sketch.positions.size()));
        sketch.positions.push_back(new P3(p));
    }
    sketch.polygons.push_back(polygon);
    return *polygon;
}

// The upper sketch's outline, the one polygon its builder appends.
const virtualBaseModel* lastOutline(const cadRep& sketch)
{
    return sketch.polygons.empty() ? nullptr : dynamic_cast<const virtualBaseModel*>(sketch.polygons.back());
}

std::vector<P3> offsetsPerCorner(const cadPolygon& outline, const P3& offset)
{
    return std::vector<P3>(outline.indices.size(), offset);
}

} // namespace

int baseDescriptor::buildUpperInsetSketch(cadRep& sketch, const std::vector<P3>& offsets,
                                          std::string& out) const
{
    const int valid = buildUpperSketch(sketch);
    if (const virtualBaseModel* outline = lastOutline(sketch))
        outline->writeObjText(out, offsets, 1, 0);
    appendInset(sketch);
    return valid;
}

int baseDescriptor::buildUpperInsetSketchDown(cadRep& sketch, std::string& out) const
{
    const std::size_t before = sketch.positions.size();
    buildUpperSketch(sketch);
    // One offset per position that build added: one per corner of the outline built again below.
    const std::vector<P3> offsets(sketch.positions.size() - before, P3(0, 0, -200));
    return buildUpperInsetSketch(sketch, offsets, out);
}

int baseDescriptor::dumpUpperOutline(cadRep& sketch, const std::string& path) const
{
    const int valid = buildUpperSketch(sketch);
    if (const virtualBaseModel* outline = lastOutline(sketch))
        outline->writeObjFileWith(path.c_str(), offsetsPerCorner(*outline, P3(0, 0, -45)), 1, 0);
    appendInset(sketch).saveObj(insetPath(path).c_str());
    return valid;
}

int baseDescriptor::dumpUpperOutlineFiles(const std::string& path) const
{
    cadRep sketch;
    return dumpUpperOutline(sketch, path);
}

int baseDescriptor::dumpLowerOutline(cadRep& sketch, const std::string& path, unsigned arcPoints) const
{
    const int valid = buildLowerSketch(sketch, arcPoints);
    sketch.polygons.back()->saveObj(path.c_str());
    appendInset(sketch).saveObj(insetPath(path).c_str());
    return valid;
}

int baseDescriptor::dumpLowerOutlineFiles(const std::string& path, unsigned arcPoints) const
{
    cadRep sketch;
    return dumpLowerOutline(sketch, path, arcPoints);
}

} // namespace ORTHOENGINE
} // namespace RIR
