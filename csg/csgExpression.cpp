#include "csg/csgExpression.h"

#include "csg/carveDriver.h"
#include "csg/carveOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{
namespace carveLib
{

using carve::poly::Polyhedron;

carve::poly::Polyhedron* CSG_TreeNode::evaluate(carve::csg::CSG& csg)
{
    bool temporary = false;
    Polyhedron* p = evaluateNode(temporary, csg);
    return temporary ? p : new Polyhedron(*p);
}

namespace
{
// The child's result as a polyhedron this node may change.
Polyhedron* ownedResult(CSG_TreeNode& child, carve::csg::CSG& csg)
{
    bool temporary = false;
    Polyhedron* p = child.evaluateNode(temporary, csg);
    return temporary ? p : new Polyhedron(*p);
}
} // namespace

carve::poly::Polyhedron* CSG_TransformNode::evaluateNode(bool& temporary, carve::csg::CSG& csg)
{
    Polyhedron* p = ownedResult(*child, csg);
    p->transform(matrix);
    temporary = true;
    return p;
}

CSG_PolyNode::~CSG_PolyNode()
{
    if (owns)
        delete poly;
}

carve::poly::Polyhedron* CSG_PolyNode::evaluateNode(bool& temporary, carve::csg::CSG&)
{
    temporary = false;
    return poly;
}

carve::poly::Polyhedron* CSG_InvertNode::evaluateNode(bool& temporary, carve::csg::CSG& csg)
{
    Polyhedron* p = ownedResult(*child, csg);
    p->invertManifolds(selection);
    temporary = true;
    return p;
}

carve::poly::Polyhedron* CSG_SelectNode::evaluateNode(bool& temporary, carve::csg::CSG& csg)
{
    bool childTemporary = false;
    Polyhedron* p = child->evaluateNode(childTemporary, csg);
    std::unique_ptr<Polyhedron> drop(childTemporary ? p : nullptr);
    temporary = true;
    return p->selectManifolds(selection);
}

carve::poly::Polyhedron* CSG_OPNode::evaluateNode(bool& temporary, carve::csg::CSG& csg)
{
    temporary = true;
    return rescale ? evaluateRescaled(csg) : evaluateDirect(csg);
}

carve::poly::Polyhedron* CSG_OPNode::evaluateDirect(carve::csg::CSG& csg)
{
    bool leftTemporary = false, rightTemporary = false;
    Polyhedron* a = left->evaluateNode(leftTemporary, csg);
    std::unique_ptr<Polyhedron> dropA(leftTemporary ? a : nullptr);
    Polyhedron* b = right->evaluateNode(rightTemporary, csg);
    std::unique_ptr<Polyhedron> dropB(rightTemporary ? b : nullptr);
    return csg.compute(a, b, carve::csg::CSG::OP(op), nullptr, carve::csg::CSG::CLASSIFY_TYPE(classification));
}

double rescaleOffset(double lo, double hi)
{
    if (lo < 0 && 0 < hi)
        return 0;
    if (lo == hi)
        return lo;
    const bool mirrored = hi <= 0;
    const double p = mirrored ? -hi : lo, q = mirrored ? -lo : hi;
    double d = 1.0;
    while (d > q)
        d /= 2;
    while (d <= q / 2)
        d *= 2;
    volatile double sum = d + p;
    const double c = sum - d;
    return mirrored ? -c : c;
}

double rescaleFactor(double m)
{
    double s = 1.0;
    if (m > 1)
        while (s < m)
            s *= 2;
    else if (m > 0)
        while (s > 2 * m)
            s /= 2;
    return s;
}

carve::poly::Polyhedron* CSG_OPNode::evaluateRescaled(carve::csg::CSG& csg)
{
    std::unique_ptr<Polyhedron> a(ownedResult(*left, csg));
    std::unique_ptr<Polyhedron> b(ownedResult(*right, csg));
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    for (const Polyhedron* p : {a.get(), b.get()})
        for (const carve::geom3d::Vector& v : p->vertices)
        {
            const double c[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k)
            {
                lo[k] = any ? std::min(lo[k], c[k]) : c[k];
                hi[k] = any ? std::max(hi[k], c[k]) : c[k];
            }
            any = true;
        }
    double offset[3], m = 0;
    for (int k = 0; k < 3; ++k)
    {
        offset[k] = rescaleOffset(lo[k], hi[k]);
        m = std::max({m, std::fabs(lo[k] - offset[k]), std::fabs(hi[k] - offset[k])});
    }
    const double s = rescaleFactor(m);
    for (Polyhedron* p : {a.get(), b.get()})
    {
        for (carve::geom3d::Vector& v : p->vertices)
            v = {(v.x - offset[0]) / s, (v.y - offset[1]) / s, (v.z - offset[2]) / s};
        p->recalc();
    }
    Polyhedron* result =
        csg.compute(a.get(), b.get(), carve::csg::CSG::OP(op), nullptr, carve::csg::CSG::CLASSIFY_TYPE(classification));
    for (carve::geom3d::Vector& v : result->vertices)
        v = {v.x * s + offset[0], v.y * s + offset[1], v.z * s + offset[2]};
    result->recalc();
    return result;
}

namespace
{
bool isOneOf(char c, const char* set)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

bool failWith(const char* message)
{
    std::cerr << message << std::endl;
    return false;
}
} // namespace

bool tokenize(const std::string& text, std::vector<std::string>& out)
{
    std::vector<std::string> tokens;
    const char* s = text.c_str();
    const char* end = s + text.size();
    while (s < end)
    {
        if (std::isspace(static_cast<unsigned char>(*s)))
        {
            ++s;
            continue;
        }
        if (isOneOf(*s, "+-0123456789."))
        {
            char* stop = nullptr;
            std::strtod(s, &stop);
            if (stop > s)
            {
                tokens.emplace_back(s, static_cast<const char*>(stop));
                s = stop;
                continue;
            }
        }
        if (isOneOf(*s, "()|&^,-"))
        {
            tokens.emplace_back(1, *s++);
            continue;
        }
        std::string token;
        if (*s == '"' || *s == '\'')
        {
            const char quote = *s++;
            while (true)
            {
                if (s >= end)
                    return failWith("unterminated string");
                if (*s == quote)
                {
                    ++s;
                    break;
                }
                if (*s == '\\' && ++s >= end)
                    return failWith("unterminated escape");
                token += *s++;
            }
        }
        else
            while (s < end && !std::isspace(static_cast<unsigned char>(*s)) && !isOneOf(*s, "()|&^,-\"'"))
            {
                if (*s == '\\' && ++s >= end)
                    return failWith("unterminated escape");
                token += *s++;
            }
        tokens.push_back(token);
    }
    out.swap(tokens);
    return true;
}

namespace
{
bool accept(tokenStream& in, const char* token)
{
    if (in.current() != token)
        return false;
    ++in.at;
    return true;
}

bool number(tokenStream& in, double& value)
{
    const std::string& t = in.current();
    char* stop = nullptr;
    value = std::strtod(t.c_str(), &stop);
    if (t.empty() || *stop != '\0')
        return false;
    ++in.at;
    return true;
}

bool integer(tokenStream& in, unsigned& value)
{
    const std::string& t = in.current();
    if (t.empty() || t[0] == '-' || t[0] == '+')
        return false;
    char* stop = nullptr;
    const unsigned long v = std::strtoul(t.c_str(), &stop, 0);
    if (*stop != '\0' || v > 0xFFFFFFFFul)
        return false;
    value = unsigned(v);
    ++in.at;
    return true;
}

// Numbers separated by commas, each followed by one; false at the first that is missing.
bool numbersThenComma(tokenStream& in, double* values, int count)
{
    for (int k = 0; k < count; ++k)
        if (!number(in, values[k]) || !accept(in, ","))
            return false;
    return true;
}

nodePtr closeTransform(tokenStream& in, const carve::math::Matrix& m, nodePtr operand)
{
    if (!operand || !accept(in, ")"))
        return nullptr;
    return nodePtr(new CSG_TransformNode(m, std::move(operand)));
}

bool endsWith(const std::string& token, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    if (token.size() < n)
        return false;
    for (std::size_t k = 0; k < n; ++k)
        if (std::tolower(static_cast<unsigned char>(token[token.size() - n + k])) != suffix[k])
            return false;
    return true;
}

nodePtr ownedLeaf(Polyhedron* p)
{
    return nodePtr(new CSG_PolyNode(p, true));
}

Polyhedron* fromLists(std::vector<carve::geom3d::Vector> vertices, const std::vector<std::vector<unsigned>>& faces)
{
    return new Polyhedron(std::move(vertices), faces);
}

Polyhedron* cube()
{
    std::vector<carve::geom3d::Vector> v;
    for (int k = 0; k < 8; ++k)
        v.push_back({k & 1 ? 1.0 : -1.0, k & 2 ? 1.0 : -1.0, k & 4 ? 1.0 : -1.0});
    return fromLists(v, {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}});
}

const double twoPi = 6.283185307179586;

Polyhedron* cone(unsigned slices, double radius, double height)
{
    std::vector<carve::geom3d::Vector> v{{0, 0, height / 2}, {0, 0, -height / 2}};
    std::vector<std::vector<unsigned>> f;
    for (unsigned i = 0; i < slices; ++i)
    {
        const double t = twoPi * i / slices;
        v.push_back({radius * std::sin(t), radius * std::cos(t), -height / 2});
        const unsigned a = 2 + i, b = 2 + (i + 1) % slices;
        f.push_back({b, a, 0});
        f.push_back({a, b, 1});
    }
    return fromLists(v, f);
}

Polyhedron* cylinder(unsigned slices, double radius, double height)
{
    std::vector<carve::geom3d::Vector> v{{0, 0, height / 2}, {0, 0, -height / 2}};
    std::vector<std::vector<unsigned>> f;
    for (unsigned i = 0; i < slices; ++i)
    {
        const double t = twoPi * i / slices;
        v.push_back({radius * std::sin(t), radius * std::cos(t), height / 2});
        v.push_back({radius * std::sin(t), radius * std::cos(t), -height / 2});
    }
    for (unsigned i = 0; i < slices; ++i)
    {
        const unsigned top = 2 + 2 * i, bottom = top + 1, nextTop = 2 + 2 * ((i + 1) % slices), nextBottom = nextTop + 1;
        f.push_back({0, nextTop, top});
        f.push_back({1, bottom, nextBottom});
        f.push_back({top, nextTop, nextBottom, bottom});
    }
    return fromLists(v, f);
}

Polyhedron* torus(unsigned slices, unsigned rings, double rad1, double rad2)
{
    std::vector<carve::geom3d::Vector> v;
    std::vector<std::vector<unsigned>> f;
    for (unsigned i = 0; i < slices; ++i)
        for (unsigned j = 0; j < rings; ++j)
        {
            const double a = twoPi * i / slices, b = twoPi * j / rings, r = rad1 + rad2 * std::cos(b);
            v.push_back({r * std::sin(a), r * std::cos(a), rad2 * std::sin(b)});
        }
    for (unsigned i = 0; i < slices; ++i)
        for (unsigned j = 0; j < rings; ++j)
        {
            const unsigned i1 = (i + 1) % slices, j1 = (j + 1) % rings;
            f.push_back({i * rings + j, i * rings + j1, i1 * rings + j1, i1 * rings + j});
        }
    return fromLists(v, f);
}

// "(" integer-or-number list ")" after a primitive's keyword; kinds: 'i' integer, 'd' number.
bool primitiveArguments(tokenStream& in, const char* kinds, unsigned* integers, double* numbers)
{
    if (!accept(in, "("))
        return false;
    for (const char* k = kinds; *k; ++k)
    {
        if (k != kinds && !accept(in, ","))
            return false;
        if (*k == 'i' ? !integer(in, *integers++) : !number(in, *numbers++))
            return false;
    }
    return accept(in, ")");
}
} // namespace

carve::math::Matrix rotationMatrix(double angle, double x, double y, double z)
{
    carve::math::Matrix m;
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length < carve::epsilon())
        return m;
    const double s = std::sin(-angle / 2);
    double qx = x / length * s, qy = y / length * s, qz = z / length * s, qw = std::cos(-angle / 2);
    const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    qx /= n, qy /= n, qz /= n, qw /= n;
    const double r[3][3] = {{1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy + qz * qw), 2 * (qx * qz - qy * qw)},
                            {2 * (qx * qy - qz * qw), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz + qx * qw)},
                            {2 * (qx * qz + qy * qw), 2 * (qy * qz - qx * qw), 1 - 2 * (qx * qx + qy * qy)}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m.m[row][col] = r[row][col];
    return m;
}

bool parseOperator(tokenStream& in, int& op)
{
    static const struct
    {
        const char* text;
        int code;
    } operators[] = {{"UNION", 0}, {"|", 0}, {"INTERSECTION", 1}, {"&", 1},   {"A_MINUS_B", 2},
                     {"-", 2},     {"B_MINUS_A", 3}, {"SYMMETRIC_DIFFERENCE", 4}, {"^", 4}};
    for (const auto& o : operators)
        if (in.current() == o.text)
        {
            op = o.code;
            ++in.at;
            return true;
        }
    return false;
}

nodePtr parseExpression(tokenStream& in, const Options& options)
{
    nodePtr tree = parseTerm(in, options);
    if (!tree)
        return nullptr;
    int op = 0;
    while (parseOperator(in, op))
    {
        nodePtr term = parseTerm(in, options);
        if (!term)
            return nullptr;
        tree.reset(new CSG_OPNode(std::move(tree), std::move(term), op, options.rescale, options.classification));
    }
    return tree;
}

nodePtr parseTerm(tokenStream& in, const Options& options)
{
    if (accept(in, "FLIP"))
    {
        if (!accept(in, "("))
            return nullptr;
        nodePtr operand = parseTerm(in, options);
        if (!operand || !accept(in, ")"))
            return nullptr;
        return nodePtr(new CSG_InvertNode({}, std::move(operand)));
    }
    if (accept(in, "SELECT"))
    {
        if (!accept(in, "("))
            return nullptr;
        std::vector<bool> selection;
        unsigned manifold = 0;
        while (in.at + 1 < in.tokens.size() && in.tokens[in.at + 1] == ",")
        {
            if (!integer(in, manifold))
                return nullptr;
            ++in.at;
            if (selection.size() <= manifold)
                selection.resize(std::size_t(manifold) + 1, false);
            selection[manifold] = true;
        }
        nodePtr operand = parseTerm(in, options);
        if (!operand || !accept(in, ")"))
            return nullptr;
        return nodePtr(new CSG_SelectNode(std::move(selection), std::move(operand)));
    }
    if (accept(in, "ROT"))
    {
        double angle = 0, axis[3];
        if (!accept(in, "(") || !number(in, angle))
            return nullptr;
        if (accept(in, "deg"))
            angle *= 0.017453292519943295;
        if (!accept(in, ",") || !numbersThenComma(in, axis, 3))
            return nullptr;
        return closeTransform(in, rotationMatrix(angle, axis[0], axis[1], axis[2]), parseTerm(in, options));
    }
    const bool translate = in.current() == "TRANS";
    if (translate || in.current() == "SCALE")
    {
        ++in.at;
        double v[3];
        if (!accept(in, "(") || !numbersThenComma(in, v, 3))
            return nullptr;
        carve::math::Matrix m;
        for (int k = 0; k < 3; ++k)
        {
            if (translate)
                m.m[3][k] = v[k];
            else
                m.m[k][k] = v[k];
        }
        return closeTransform(in, m, parseTerm(in, options));
    }
    return parseLeaf(in, options);
}

nodePtr parseBracketed(tokenStream& in, const Options& options)
{
    if (!accept(in, "("))
        return nullptr;
    nodePtr inner = parseExpression(in, options);
    if (!inner || !accept(in, ")"))
        return nullptr;
    return inner;
}

nodePtr parseLeaf(tokenStream& in, const Options& options)
{
    const std::string& t = in.current();
    if (t == "(")
        return parseBracketed(in, options);
    unsigned integers[2] = {0, 0};
    double numbers[2] = {0, 0};
    if (accept(in, "CUBE"))
        return ownedLeaf(cube());
    if (accept(in, "CONE"))
        return primitiveArguments(in, "idd", integers, numbers) && integers[0] > 0
                   ? ownedLeaf(cone(integers[0], numbers[0], numbers[1]))
                   : nullptr;
    if (accept(in, "CYLINDER"))
        return primitiveArguments(in, "idd", integers, numbers) && integers[0] > 0
                   ? ownedLeaf(cylinder(integers[0], numbers[0], numbers[1]))
                   : nullptr;
    if (accept(in, "TORUS"))
        return primitiveArguments(in, "iidd", integers, numbers) && integers[0] > 0 && integers[1] > 0
                   ? ownedLeaf(torus(integers[0], integers[1], numbers[0], numbers[1]))
                   : nullptr;
    Polyhedron* p = nullptr;
    const carve::math::Matrix identity;
    if (endsWith(t, ".ply"))
        p = carve::readPLY(t, identity);
    else if (endsWith(t, ".vtk"))
        p = carve::readVTK(t, identity);
    else if (endsWith(t, ".obj"))
        p = carve::readOBJ(t, identity);
    else if (endsWith(t, "left.em"))
        p = editMeshToPolyhedron(options.leftMesh, identity);
    else if (endsWith(t, "right.em"))
        p = editMeshToPolyhedron(options.rightMesh, identity);
    if (!p)
        return nullptr;
    ++in.at;
    return ownedLeaf(p);
}

nodePtr parseWholeExpression(tokenStream& in, const Options& options)
{
    nodePtr tree = parseExpression(in, options);
    if (!tree || in.current() != "$")
        return nullptr;
    return tree;
}

} // namespace carveLib
} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
