// The XML forms of points, matrices, planes, spheres and colours: the XML
// members of those value types live here, beside the XML tree they use.
#include "engine/core/color.h"
#include "engine/geometry/plane3.h"
#include "engine/geometry/sphere3.h"
#include "engine/io/xmlDocument.h"
#include "engine/math/matrix4.h"
#include "engine/math/point2.h"
#include "engine/math/point3.h"
#include "engine/math/point4.h"

#include <cfloat>
#include <cmath>
#include <type_traits>

namespace RIR
{

using IO::XML::xmlDocument;
using IO::XML::xmlElement;
using IO::XML::xmlNode;

namespace
{

// A double as T: int truncates toward zero, float rounds to the nearest.
// False for a number T cannot hold (out of range, or not a number for int).
// A float holds every finite number that rounds to at most the largest float,
// so "3.4028235e38" is the largest float, not out of range.
template <class T> bool fitted(double d, T& out)
{
    if (std::is_same<T, int>::value)
    {
        if (!(d > -2147483649.0 && d < 2147483648.0))
            return false;
    }
    else if (std::is_same<T, float>::value)
    {
        // Half a unit in the last place above the largest float, which rounds to infinity.
        const double beyond = double(FLT_MAX) + std::ldexp(1.0, 103);
        if (std::isfinite(d) && std::fabs(d) >= beyond)
            return false;
        if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX))
            d = std::copysign(double(FLT_MAX), d);
    }
    out = static_cast<T>(d);
    return true;
}

// The components under their names, each read as a double. A missing or
// unfitting component becomes 0 and makes the result false.
template <class T>
bool readComponents(const xmlElement& element, T* values, const std::string* const* names, int count)
{
    bool all = true;
    for (int i = 0; i < count; ++i)
    {
        double d = 0;
        if (!element.queryDoubleValue(*names[i], d) || !fitted(d, values[i]))
        {
            values[i] = T(0);
            all = false;
        }
    }
    return all;
}

// A new element under parent; null for a null parent.
xmlElement* newElement(xmlNode* parent, const std::string& name)
{
    return parent ? xmlElement(name).connect(parent, true) : nullptr;
}

// Every component as a double.
template <class T>
bool writeAsDouble(xmlNode* parent, const std::string& elementName, const T* values,
                   const std::string* const* names, int count)
{
    xmlElement* e = newElement(parent, elementName);
    if (!e)
        return false;
    for (int i = 0; i < count; ++i)
        e->setAttribute(*names[i], static_cast<double>(values[i]));
    return true;
}

// The engine's own file around one value: banner, declaration, root.
template <class Write> bool writeFile(const std::string& fileName, const std::string& rootName, Write write)
{
    xmlDocument doc;
    IO::XML::xmlComment(IO::XML::ENGINE_BANNER).connect(&doc, true);
    IO::XML::xmlDeclaration("1.0", "", "").connect(&doc, true);
    write(xmlElement(rootName).connect(&doc, true));
    return doc.writeToFile(fileName);
}

// The first elementName child of the first top-level rootName node of the file.
template <class Read>
bool readFile(const std::string& fileName, const std::string& rootName, const std::string& elementName,
              Read read)
{
    xmlDocument doc;
    if (!doc.readFromFile(fileName))
        return false;
    const xmlNode* root = doc.findNode(rootName);
    const xmlElement* value = root ? dynamic_cast<const xmlElement*>(root->findNode(elementName)) : nullptr;
    return value && read(*value);
}

const xmlElement* childElement(const xmlElement& element, const std::string& name)
{
    return dynamic_cast<const xmlElement*>(element.findNode(name));
}

const std::string X_NAME = "X", Y_NAME = "Y", Z_NAME = "Z";
const std::string* const XYZ[3] = {&X_NAME, &Y_NAME, &Z_NAME};

} // namespace

namespace MATH
{

// --- points ---

template <class T>
bool point2<T>::saveToXML(xmlNode* parent, const std::string& elementName, const std::string& xName,
                          const std::string& yName) const
{
    const std::string* names[2] = {&xName, &yName};
    return writeAsDouble(parent, elementName, &x, names, 2);
}

template <class T>
bool point2<T>::openFromXML(const xmlElement& element, const std::string& xName, const std::string& yName)
{
    const std::string* names[2] = {&xName, &yName};
    return readComponents(element, &x, names, 2);
}

template <class T>
bool point3<T>::saveToXML(xmlNode* parent, const std::string& elementName, const std::string& xName,
                          const std::string& yName, const std::string& zName) const
{
    const std::string* names[3] = {&xName, &yName, &zName};
    return writeAsDouble(parent, elementName, &x, names, 3);
}

template <class T>
bool point3<T>::openFromXML(const xmlElement& element, const std::string& xName, const std::string& yName,
                            const std::string& zName)
{
    const std::string* names[3] = {&xName, &yName, &zName};
    return readComponents(element, &x, names, 3);
}

template <class T>
bool point3<T>::saveToXML(const std::string& fileName, const std::string& rootName,
                          const std::string& elementName, const std::string& xName, const std::string& yName,
                          const std::string& zName) const
{
    return writeFile(fileName, rootName,
                     [&](xmlElement* root) { return saveToXML(root, elementName, xName, yName, zName); });
}

template <class T>
bool point3<T>::openFromXML(const std::string& fileName, const std::string& rootName,
                            const std::string& elementName, const std::string& xName,
                            const std::string& yName, const std::string& zName)
{
    return readFile(fileName, rootName, elementName,
                    [&](const xmlElement& e) { return openFromXML(e, xName, yName, zName); });
}

template <class T>
bool point4<T>::saveToXML(xmlNode* parent, const std::string& elementName, const std::string& xName,
                          const std::string& yName, const std::string& zName, const std::string& wName) const
{
    const std::string* names[4] = {&xName, &yName, &zName, &wName};
    return writeAsDouble(parent, elementName, &x, names, 4);
}

template <class T>
bool point4<T>::openFromXML(const xmlElement& element, const std::string& xName, const std::string& yName,
                            const std::string& zName, const std::string& wName)
{
    const std::string* names[4] = {&xName, &yName, &zName, &wName};
    return readComponents(element, &x, names, 4);
}

// --- matrices ---

template <class T>
bool matrix4<T>::saveToXML(xmlNode* parent, const std::string& elementName, const std::string& m00,
                           const std::string& m01, const std::string& m02, const std::string& m03,
                           const std::string& m10, const std::string& m11, const std::string& m12,
                           const std::string& m13, const std::string& m20, const std::string& m21,
                           const std::string& m22, const std::string& m23, const std::string& m30,
                           const std::string& m31, const std::string& m32, const std::string& m33) const
{
    const std::string* names[16] = {&m00, &m01, &m02, &m03, &m10, &m11, &m12, &m13,
                                    &m20, &m21, &m22, &m23, &m30, &m31, &m32, &m33};
    xmlElement* e = newElement(parent, elementName);
    if (!e)
        return false;
    // float matrices keep the float texts, double ones the double texts.
    for (int i = 0; i < 16; ++i)
        e->setAttribute(*names[i], m[i]);
    return true;
}

template <class T>
bool matrix4<T>::openFromXML(const xmlElement& element, const std::string& m00, const std::string& m01,
                             const std::string& m02, const std::string& m03, const std::string& m10,
                             const std::string& m11, const std::string& m12, const std::string& m13,
                             const std::string& m20, const std::string& m21, const std::string& m22,
                             const std::string& m23, const std::string& m30, const std::string& m31,
                             const std::string& m32, const std::string& m33)
{
    const std::string* names[16] = {&m00, &m01, &m02, &m03, &m10, &m11, &m12, &m13,
                                    &m20, &m21, &m22, &m23, &m30, &m31, &m32, &m33};
    return readComponents(element, m, names, 16);
}

template <class T>
bool matrix4<T>::saveToXML(const std::string& fileName, const std::string& rootName,
                           const std::string& elementName, const std::string& m00, const std::string& m01,
                           const std::string& m02, const std::string& m03, const std::string& m10,
                           const std::string& m11, const std::string& m12, const std::string& m13,
                           const std::string& m20, const std::string& m21, const std::string& m22,
                           const std::string& m23, const std::string& m30, const std::string& m31,
                           const std::string& m32, const std::string& m33) const
{
    return writeFile(fileName, rootName,
                     [&](xmlElement* root)
                     {
                         return saveToXML(root, elementName, m00, m01, m02, m03, m10, m11, m12, m13, m20, m21,
                                          m22, m23, m30, m31, m32, m33);
                     });
}

template <class T>
bool matrix4<T>::openFromXML(const std::string& fileName, const std::string& rootName,
                             const std::string& elementName, const std::string& m00, const std::string& m01,
                             const std::string& m02, const std::string& m03, const std::string& m10,
                             const std::string& m11, const std::string& m12, const std::string& m13,
                             const std::string& m20, const std::string& m21, const std::string& m22,
                             const std::string& m23, const std::string& m30, const std::string& m31,
                             const std::string& m32, const std::string& m33)
{
    return readFile(fileName, rootName, elementName,
                    [&](const xmlElement& e) {
                        return openFromXML(e, m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30,
                                           m31, m32, m33);
                    });
}

// --- planes and spheres ---

template <class T>
bool plane3<T>::saveToXML(xmlNode* parent, const std::string& elementName,
                          const std::string& normalElementName, const std::string& constantName) const
{
    xmlElement* e = newElement(parent, elementName);
    if (!e)
        return false;
    // The constant in the plane's own number type.
    e->setAttribute(constantName, d);
    return normal.saveToXML(e, normalElementName, X_NAME, Y_NAME, Z_NAME);
}

template <class T>
bool plane3<T>::openFromXML(const xmlElement& element, const std::string& normalElementName,
                            const std::string& constantName)
{
    const std::string* names[1] = {&constantName};
    if (!element.isAttribute(constantName) || !readComponents(element, &d, names, 1))
        return false;
    const xmlElement* n = childElement(element, normalElementName);
    if (!n)
        return false;
    // A normal missing a coordinate is taken as it comes.
    normal.openFromXML(*n, X_NAME, Y_NAME, Z_NAME);
    return true;
}

namespace
{
const std::string PLANE_ROOT = "myPlane3", PLANE_ELEMENT = "PLANE3", PLANE_NORMAL = "Normal",
                  PLANE_CONSTANT = "Constant";
}

template <class T> bool plane3<T>::saveToXML(const std::string& fileName) const
{
    xmlDocument doc;
    IO::XML::xmlDeclaration("1.0", "", "").connect(&doc, true);
    saveToXML(xmlElement(PLANE_ROOT).connect(&doc, true), PLANE_ELEMENT, PLANE_NORMAL, PLANE_CONSTANT);
    return doc.writeToFile(fileName);
}

template <class T> bool plane3<T>::openFromXML(const std::string& fileName)
{
    return readFile(fileName, PLANE_ROOT, PLANE_ELEMENT,
                    [&](const xmlElement& e) { return openFromXML(e, PLANE_NORMAL, PLANE_CONSTANT); });
}

template <class T>
bool sphere3<T>::saveToXML(xmlNode* parent, const std::string& elementName,
                           const std::string& centreElementName, const std::string& radiusName) const
{
    xmlElement* e = newElement(parent, elementName);
    if (!e)
        return false;
    e->setAttribute(radiusName, static_cast<double>(radius));
    return center.saveToXML(e, centreElementName, X_NAME, Y_NAME, Z_NAME);
}

template <class T>
bool sphere3<T>::openFromXML(const xmlElement& element, const std::string& centreElementName,
                             const std::string& radiusName)
{
    double r = 0;
    if (!element.queryDoubleValue(radiusName, r) || !fitted(r, radius))
        return false;
    const xmlElement* c = childElement(element, centreElementName);
    return c && center.openFromXML(*c, X_NAME, Y_NAME, Z_NAME);
}

// Every XML member, for each number type; the classes themselves are
// instantiated with the rest of their members elsewhere.
using S = const std::string&;
#define ROVEZE_XML_FORMS(T)                                                                                  \
    template bool point2<T>::saveToXML(xmlNode*, S, S, S) const;                                             \
    template bool point2<T>::openFromXML(const xmlElement&, S, S);                                           \
    template bool point3<T>::saveToXML(xmlNode*, S, S, S, S) const;                                          \
    template bool point3<T>::openFromXML(const xmlElement&, S, S, S);                                        \
    template bool point3<T>::saveToXML(S, S, S, S, S, S) const;                                              \
    template bool point3<T>::openFromXML(S, S, S, S, S, S);                                                  \
    template bool point4<T>::saveToXML(xmlNode*, S, S, S, S, S) const;                                       \
    template bool point4<T>::openFromXML(const xmlElement&, S, S, S, S);                                     \
    template bool plane3<T>::saveToXML(xmlNode*, S, S, S) const;                                             \
    template bool plane3<T>::openFromXML(const xmlElement&, S, S);                                           \
    template bool plane3<T>::saveToXML(S) const;                                                             \
    template bool plane3<T>::openFromXML(S);                                                                 \
    template bool sphere3<T>::saveToXML(xmlNode*, S, S, S) const;                                            \
    template bool sphere3<T>::openFromXML(const xmlElement&, S, S);
#define ROVEZE_XML_MATRIX_FORMS(T)                                                                           \
    template bool matrix4<T>::saveToXML(xmlNode*, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S) const;  \
    template bool matrix4<T>::openFromXML(const xmlElement&, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,    \
                                          S);                                                                \
    template bool matrix4<T>::saveToXML(S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S) const;      \
    template bool matrix4<T>::openFromXML(S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S);
ROVEZE_XML_FORMS(int)
ROVEZE_XML_FORMS(float)
ROVEZE_XML_FORMS(double)
ROVEZE_XML_MATRIX_FORMS(float)
ROVEZE_XML_MATRIX_FORMS(double)
#undef ROVEZE_XML_FORMS
#undef ROVEZE_XML_MATRIX_FORMS

} // namespace MATH

// --- colour ---

namespace CORE
{

bool color::saveToXML(xmlNode* parent, const std::string& elementName, const std::string& redName,
                      const std::string& greenName, const std::string& blueName,
                      const std::string& alphaName) const
{
    xmlElement* e = newElement(parent, elementName);
    if (!e)
        return false;
    e->setAttribute(redName, int(r));
    e->setAttribute(greenName, int(g));
    e->setAttribute(blueName, int(b));
    e->setAttribute(alphaName, int(a));
    return true;
}

bool color::openFromXML(const xmlElement& element, const std::string& redName, const std::string& greenName,
                        const std::string& blueName, const std::string& alphaName)
{
    const std::string* names[4] = {&redName, &greenName, &blueName, &alphaName};
    bool all = true;
    for (unsigned i = 0; i < 4; ++i)
    {
        int channel = 0;
        if (element.queryIntValue(*names[i], channel))
            (*this)[i] = static_cast<unsigned char>(channel & 0xFF);
        else
            all = false;
    }
    return all;
}

} // namespace CORE
} // namespace RIR
