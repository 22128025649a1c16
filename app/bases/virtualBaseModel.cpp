#include "app/bases/virtualBaseModel.h"

#include "engine/io/safeFile.h"

#include <sstream>

namespace RIR
{
namespace ORTHOENGINE
{

using P3 = MATH::point3<float>;

bool virtualBaseModel::writeObjFile(const char* path) const
{
    return writeObjFileWith(path, layerOffsets, layerCount, 0);
}

void virtualBaseModel::writeObjText(std::string& out, const std::vector<P3>& offsets, std::uint64_t steps,
                                    float yShift) const
{
    out.clear();
    const std::size_t n = indices.size();
    if (offsets.size() != n)
        return;
    std::ostringstream text;
    const auto writeLayer = [&](std::uint64_t layer)
    {
        const float along = float(layer);
        for (std::size_t k = 0; k < n; ++k)
        {
            const P3& p = *rep->positions[indices[k]];
            const float s = float(steps);
            const P3 step =
                steps > 0 ? P3(offsets[k].x / s, offsets[k].y / s, offsets[k].z / s) : P3(0, 0, 0);
            text << "v " << p.x + along * step.x << " " << p.y + along * step.y + yShift << " "
                 << p.z + along * step.z << "\n";
        }
    };
    writeLayer(0);
    for (std::uint64_t layer = 1; layer <= steps; ++layer)
    {
        writeLayer(layer);
        const std::uint64_t top = layer * n + 1, bottom = (layer - 1) * n + 1;
        for (std::uint64_t j = 0; j < n; ++j)
        {
            const std::uint64_t next = (j + 1) % n;
            text << "f " << top + j << " " << top + next << " " << bottom + next << " " << bottom + j << "\n";
        }
    }
    text << "f ";
    for (std::uint64_t k = 1; k <= n; ++k)
        text << k << " ";
    text << "\n";
    out = text.str();
}

bool virtualBaseModel::writeObjFileWith(const char* path, const std::vector<P3>& offsets, std::uint64_t steps,
                                        float yShift) const
{
    if (path == nullptr)
        return false;
    std::string text;
    writeObjText(text, offsets, steps, yShift);
    return IO::saveFileSafely(path, text.data(), text.size());
}

} // namespace ORTHOENGINE
} // namespace RIR
