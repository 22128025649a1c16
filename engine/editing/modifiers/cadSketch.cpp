#include "engine/editing/modifiers/cadSketch.h"

#include "engine/editing/modifiers/cadConstraints.h"
#include "engine/io/safeFile.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using P3 = RIR::MATH::point3<float>;

P3& cadPoint::getPos() const
{
    return *rep->positions[index];
}

P3& cadSegment::getPos0() const
{
    return *rep->positions[index0];
}

P3& cadSegment::getPos1() const
{
    return *rep->positions[index1];
}

P3& cadArc::getPos0() const
{
    return *rep->positions[index0];
}

P3& cadArc::getPos1() const
{
    return *rep->positions[index1];
}

void cadArc::getPoints(unsigned count, std::vector<P3>& out) const
{
    out.clear();
    const P3 a = cadUnit(getPos0() - center), b = cadUnit(getPos1() - center);
    // Rounding may carry the cosine of unit vectors past 1; that is an angle of 0, not a NaN.
    const float step = std::acos(std::clamp(a.dot(b), -1.0f, 1.0f)) / float(count + 1);
    for (unsigned k = 1; k <= count; ++k)
    {
        const float c = std::cos(float(k) * step), s = std::sin(float(k) * step);
        out.emplace_back(center.x + radius * (c * a.x - s * a.y), center.y + radius * (s * a.x + c * a.y), center.z);
    }
}

bool cadPolygon::saveObj(std::ostream& out) const
{
    const std::size_t n = indices.size();
    for (float lift : {0.0f, 100.0f})
        for (unsigned i : indices)
        {
            const P3& p = *rep->positions[i];
            out << "v " << p.x << " " << p.y << " " << p.z + lift << "\n";
        }
    for (std::size_t i = 1; i <= n; ++i)
    {
        const std::size_t j = i % n + 1;
        out << "f " << n + i << " " << n + j << " " << j << " " << i << "\n";
    }
    out << "f ";
    for (std::size_t i = 1; i <= n; ++i)
        out << i << " ";
    out << "\n";
    return bool(out);
}

bool cadPolygon::saveObj(const char* path) const
{
    std::ostringstream text;
    saveObj(text);
    const std::string content = text.str();
    return path != nullptr && RIR::IO::saveFileSafely(path, content.data(), content.size());
}

void cadPolygon::inset(float distance, std::vector<P3>& out) const
{
    out.clear();
    for (unsigned i : indices)
        out.push_back(*rep->positions[i]);
    const std::size_t n = out.size();
    std::vector<P3> moves;
    for (std::size_t k = 0; k < n; ++k)
    {
        const P3& corner = out[k];
        const P3 toNext = cadUnit(out[(k + 1) % n] - corner), toPrev = cadUnit(out[(k + n - 1) % n] - corner);
        moves.push_back(cadUnit(toNext + toPrev) * distance);
    }
    for (std::size_t k = 0; k < n; ++k)
        out[k] += moves[k];
}

namespace
{
template <class T> void deleteAll(std::vector<T*>& list)
{
    for (T* p : list)
        delete p;
    list.clear();
}
} // namespace

cadRep::~cadRep()
{
    deleteAll(positions);
    deleteAll(extraRecords);
    deleteAll(points);
    deleteAll(segments);
    deleteAll(extraElements);
    deleteAll(sketchLines);
    deleteAll(arcs);
    deleteAll(constraints);
    deleteAll(polygons);
}
