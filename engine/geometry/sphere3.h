// Sphere given by its centre and radius; a negative radius marks the empty sphere.
#pragma once

#include "engine/geometry/boundingVolume.h"
#include "engine/math/point3.h"
#include "engine/math/xmlForward.h"

#include <string>

namespace RIR
{
namespace MATH
{

template <class T> class sphere3 : public boundingVolume<T>
{
public:
    point3<T> center;
    T radius;

    // The empty sphere: centre (0, 0, 0), radius -1.
    sphere3();
    sphere3(const point3<T>& c, T r);
    sphere3(const sphere3&) = default;
    sphere3& operator=(const sphere3&) = default;

    // True when the radius is below 0.
    bool isNull() const { return radius < T(0); }
    point3<T> getCenter() const override { return center; }

    // The XML form (engine/io/xmlValueForms.cpp): an element named elementName,
    // the last child of parent, with the radius under radiusName and a child
    // centreElementName with "X", "Y", "Z", all written as doubles. False only
    // for a null parent.
    bool saveToXML(IO::XML::xmlNode* parent, const std::string& elementName,
                   const std::string& centreElementName, const std::string& radiusName) const;
    // False when the radius is missing (it keeps its value), the centre child
    // is missing, or the centre misses a coordinate.
    bool openFromXML(const IO::XML::xmlElement& element, const std::string& centreElementName,
                     const std::string& radiusName);
};

extern template class sphere3<int>;
extern template class sphere3<float>;
extern template class sphere3<double>;

} // namespace MATH
} // namespace RIR
