// Abstract base of the bounding volumes (sphere, axis-aligned box, oriented box).
#pragma once

#include "engine/math/point3.h"

namespace RIR
{
namespace MATH
{

template <class T> class boundingVolume
{
public:
    // Kind tags stored in `type`.
    enum
    {
        SPHERE = 0,
        AXIS_ALIGNED_BOX = 1,
        ORIENTED_BOX = 2
    };

    // The kind of the derived volume; set by each derived constructor.
    int type;

    virtual ~boundingVolume();
    virtual point3<T> getCenter() const = 0;

protected:
    explicit boundingVolume(int kind) : type(kind) {}
    // Volumes are copied only as their own class, so the kind is always that class's.
    boundingVolume(const boundingVolume&) = default;
    boundingVolume& operator=(const boundingVolume&) = default;
};

extern template class boundingVolume<int>;
extern template class boundingVolume<float>;
extern template class boundingVolume<double>;

} // namespace MATH
} // namespace RIR
