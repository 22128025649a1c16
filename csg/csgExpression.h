// The infix CSG expression language: tokens, the expression tree and its evaluation with the kit.
#pragma once

#include "kits/carve/carve.h"

#include <memory>
#include <string>
#include <vector>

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

class Options;

class CSG_TreeNode
{
public:
    virtual ~CSG_TreeNode() = default;
    // A polyhedron the caller owns.
    carve::poly::Polyhedron* evaluate(carve::csg::CSG& csg);
    // temporary: the caller owns the result; otherwise it still belongs to the tree.
    virtual carve::poly::Polyhedron* evaluateNode(bool& temporary, carve::csg::CSG& csg) = 0;
};

using nodePtr = std::unique_ptr<CSG_TreeNode>;

class CSG_TransformNode : public CSG_TreeNode
{
public:
    CSG_TransformNode(const carve::math::Matrix& m, nodePtr c) : matrix(m), child(std::move(c)) {}
    carve::poly::Polyhedron* evaluateNode(bool& temporary, carve::csg::CSG& csg) override;

    carve::math::Matrix matrix;
    nodePtr child;
};

class CSG_PolyNode : public CSG_TreeNode
{
public:
    CSG_PolyNode(carve::poly::Polyhedron* p, bool owned) : poly(p), owns(owned) {}
    ~CSG_PolyNode() override;
    carve::poly::Polyhedron* evaluateNode(bool& temporary, carve::csg::CSG& csg) override;

    carve::poly::Polyhedron* poly;
    bool owns;
};

class CSG_OPNode : public CSG_TreeNode
{
public:
    CSG_OPNode(nodePtr l, nodePtr r, int operation, bool rescaleFirst, int classify)
        : left(std::move(l)), right(std::move(r)), op(operation), rescale(rescaleFirst), classification(classify)
    {
    }
    carve::poly::Polyhedron* evaluateNode(bool& temporary, carve::csg::CSG& csg) override;
    virtual carve::poly::Polyhedron* evaluateRescaled(carve::csg::CSG& csg);
    virtual carve::poly::Polyhedron* evaluateDirect(carve::csg::CSG& csg);

    nodePtr left, right;
    int op;
    bool rescale;
    int classification;
};

class CSG_InvertNode : public CSG_TreeNode
{
public:
    CSG_InvertNode(std::vector<bool> s, nodePtr c) : selection(std::move(s)), child(std::move(c)) {}
    carve::poly::Polyhedron* evaluateNode(bool& temporary, carve::csg::CSG& csg) override;

    std::vector<bool> selection;
    nodePtr child;
};

class CSG_SelectNode : public CSG_TreeNode
{
public:
    CSG_SelectNode(std::vector<bool> s, nodePtr c) : selection(std::move(s)), child(std::move(c)) {}
    carve::poly::Polyhedron* evaluateNode(bool& temporary, carve::csg::CSG& csg) override;

    std::vector<bool> selection;
    nodePtr child;
};

// The tokens and the parser's position in them.
struct tokenStream
{
    std::vector<std::string> tokens;
    std::size_t at = 0;
    const std::string& current() const { return tokens[at]; }
};

// The tokens of text into out; false, with a line on the error stream and out untouched, on malformed
// quoting.
bool tokenize(const std::string& text, std::vector<std::string>& out);
// The parsers give null on failure with the position where parsing stopped; a mesh leaf that the kit
// cannot build into a polyhedron throws carve::exception.
nodePtr parseExpression(tokenStream& in, const Options& options);
bool parseOperator(tokenStream& in, int& op);
nodePtr parseTerm(tokenStream& in, const Options& options);
nodePtr parseLeaf(tokenStream& in, const Options& options);
nodePtr parseBracketed(tokenStream& in, const Options& options);
nodePtr parseWholeExpression(tokenStream& in, const Options& options);

// The rotation by -angle about axis (row-vector form); the identity for an axis shorter than the tolerance.
carve::math::Matrix rotationMatrix(double angle, double x, double y, double z);
// Rescaling: the offset of an axis interval, and the power-of-two scale of the largest extent m.
double rescaleOffset(double lo, double hi);
double rescaleFactor(double m);

} // namespace carveLib
} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
