// The engine's render-only triangle mesh, a shareable GPU resource. It is multi-indexed: every vertex
// component (position, normal, tangent, binormal, colour, texture coordinates of five units) has its own
// element array, and every triangle corner carries one index per declared component, so a cube shares
// 8 positions between 12 triangles while each triangle names its own normal. Caching unifies this into
// one vertex per distinct combination of component indices (numbered by first appearance) with one
// array per component in a vertexBuffer, and one 32-bit triangle list in an indexBuffer.
//
//   vertexData: pos3f[0..7]   nor3f[0..11]        faceData: triangle f, corner k -> {pos i, nor j}
//                       \         /
//           cache:   vertex n = (pos i, nor j), first appearance order; indices 3 per triangle
//
// mesh.cpp: the mesh, caching, normals and drawing; meshContainers.cpp: the two containers and the
// level geometry; meshPrimitives.cpp: the ready-made shapes. The renderer must outlive its meshes.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/point2.h"
#include "engine/math/point3.h"
#include "engine/math/point4.h"
#include "engine/core/color.h"
#include "engine/renderer/sharedResource.h"
#include "engine/renderer/vertexBuffer.h"
#include "engine/renderer/vertexDeclaration.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace RIR
{
namespace MESH
{

class mesh;
using VC = RENDERING::vertexDeclaration::VERTEX_COMPONENTS;

// The element arrays, one per component. Each reserve and append member acts on one component's
// array and answers false, changing nothing, when the owner's declaration does not carry it. Getters
// check no range: the index must be below the array's size.
class vertexBufferContainer
{
public:
    explicit vertexBufferContainer(mesh* owner);
    virtual ~vertexBufferContainer();
    vertexBufferContainer(const vertexBufferContainer&) = delete;
    vertexBufferContainer& operator=(const vertexBufferContainer&) = delete;

    using p2 = MATH::point2<float>;
    using p3 = MATH::point3<float>;
    using p4 = MATH::point4<float>;
    using col = CORE::color;

private:
    // The arrays and the helpers the members below are written with (first, since the getters deduce
    // their element types from them).
    using arrays =
        std::tuple<std::vector<p2>, std::vector<p3>, std::vector<p4>, std::vector<p3>, std::vector<p3>,
                   std::vector<p3>, std::vector<p2>, std::vector<p3>, std::vector<p4>, std::vector<p2>,
                   std::vector<p3>, std::vector<p4>, std::vector<p2>, std::vector<p3>, std::vector<p4>,
                   std::vector<p2>, std::vector<p3>, std::vector<p4>, std::vector<p2>, std::vector<p3>,
                   std::vector<p4>, std::vector<col>>;
    static constexpr std::size_t slotCount = std::tuple_size<arrays>::value;

    static constexpr std::size_t slotIndex(VC c)
    {
        using D = RENDERING::vertexDeclaration;
        return c == D::VC_POS2F   ? 0
               : c == D::VC_POS3F ? 1
               : c == D::VC_POS4F ? 2
               : c == D::VC_NOR3F ? 3
               : c == D::VC_TAN3F ? 4
               : c == D::VC_BIN3F ? 5
               : c == D::VC_COL4B ? 21
               : c >= D::VC_TC04F ? 8 + 3 * log2(std::uint32_t(c) / std::uint32_t(D::VC_TC04F))
               : c >= D::VC_TC03F ? 7 + 3 * log2(std::uint32_t(c) / std::uint32_t(D::VC_TC03F))
                                  : 6 + 3 * log2(std::uint32_t(c) / std::uint32_t(D::VC_TC02F));
    }
    static constexpr std::size_t log2(std::uint32_t v) { return v <= 1 ? 0 : 1 + log2(v / 2); }

    bool declares(VC component) const;
    template <VC C> auto& elements() { return std::get<slotIndex(C)>(data); }
    template <VC C> const auto& elements() const { return std::get<slotIndex(C)>(data); }
    template <VC C> bool reserve(unsigned n)
    {
        if (!declares(C))
            return false;
        elements<C>().reserve(n);
        return true;
    }
    template <VC C, class E> bool append(const E& e)
    {
        if (!declares(C))
            return false;
        elements<C>().push_back(e);
        return true;
    }
    template <VC C> unsigned size() const { return static_cast<unsigned>(elements<C>().size()); }
    template <VC C> auto& at(unsigned i) { return elements<C>()[i]; }
    template <VC C> const auto& at(unsigned i) const { return elements<C>()[i]; }
    // Calls f with the array of a slot; false for a slot out of range.
    template <class F> bool visitSlot(int slot, F&& f);
    template <class F> bool visitSlot(int slot, F&& f) const;

public:
    bool pos2fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_POS2F>(n); }
    bool pos3fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_POS3F>(n); }
    bool pos4fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_POS4F>(n); }
    bool nor3fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_NOR3F>(n); }
    bool tan3fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TAN3F>(n); }
    bool bin3fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_BIN3F>(n); }
    bool col4bReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_COL4B>(n); }
    bool tc02fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC02F>(n); }
    bool tc03fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC03F>(n); }
    bool tc04fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC04F>(n); }
    bool tc12fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC12F>(n); }
    bool tc13fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC13F>(n); }
    bool tc14fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC14F>(n); }
    bool tc22fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC22F>(n); }
    bool tc23fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC23F>(n); }
    bool tc24fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC24F>(n); }
    bool tc32fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC32F>(n); }
    bool tc33fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC33F>(n); }
    bool tc34fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC34F>(n); }
    bool tc42fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC42F>(n); }
    bool tc43fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC43F>(n); }
    bool tc44fReserve(unsigned n) { return reserve<RENDERING::vertexDeclaration::VC_TC44F>(n); }

    bool addPos2f(const p2& e) { return append<RENDERING::vertexDeclaration::VC_POS2F>(e); }
    bool addPos3f(const p3& e) { return append<RENDERING::vertexDeclaration::VC_POS3F>(e); }
    bool addPos4f(const p4& e) { return append<RENDERING::vertexDeclaration::VC_POS4F>(e); }
    bool addNor3f(const p3& e) { return append<RENDERING::vertexDeclaration::VC_NOR3F>(e); }
    bool addTan3f(const p3& e) { return append<RENDERING::vertexDeclaration::VC_TAN3F>(e); }
    bool addBin3f(const p3& e) { return append<RENDERING::vertexDeclaration::VC_BIN3F>(e); }
    bool addCol4b(const col& e) { return append<RENDERING::vertexDeclaration::VC_COL4B>(e); }
    bool addTc02f(const p2& e) { return append<RENDERING::vertexDeclaration::VC_TC02F>(e); }
    bool addTc03f(const p3& e) { return append<RENDERING::vertexDeclaration::VC_TC03F>(e); }
    bool addTc04f(const p4& e) { return append<RENDERING::vertexDeclaration::VC_TC04F>(e); }
    bool addTc12f(const p2& e) { return append<RENDERING::vertexDeclaration::VC_TC12F>(e); }
    bool addTc13f(const p3& e) { return append<RENDERING::vertexDeclaration::VC_TC13F>(e); }
    bool addTc14f(const p4& e) { return append<RENDERING::vertexDeclaration::VC_TC14F>(e); }
    bool addTc22f(const p2& e) { return append<RENDERING::vertexDeclaration::VC_TC22F>(e); }
    bool addTc23f(const p3& e) { return append<RENDERING::vertexDeclaration::VC_TC23F>(e); }
    bool addTc24f(const p4& e) { return append<RENDERING::vertexDeclaration::VC_TC24F>(e); }
    bool addTc32f(const p2& e) { return append<RENDERING::vertexDeclaration::VC_TC32F>(e); }
    bool addTc33f(const p3& e) { return append<RENDERING::vertexDeclaration::VC_TC33F>(e); }
    bool addTc34f(const p4& e) { return append<RENDERING::vertexDeclaration::VC_TC34F>(e); }
    bool addTc42f(const p2& e) { return append<RENDERING::vertexDeclaration::VC_TC42F>(e); }
    bool addTc43f(const p3& e) { return append<RENDERING::vertexDeclaration::VC_TC43F>(e); }
    bool addTc44f(const p4& e) { return append<RENDERING::vertexDeclaration::VC_TC44F>(e); }

    // The reserve member of that component; false for VC_NONE and any value that is not a component.
    bool vertexComponentsReseve(VC component, unsigned n);
    // Appends to whichever position the declaration carries (x, y; x, y, z; or all four); the component
    // argument is not consulted. False when no position is declared.
    bool addPos(VC component, const p4& position);
    // The unit's array of that size; false for a unit above 4.
    bool addTc2f(unsigned unit, const p2& tc);
    bool addTc3f(unsigned unit, const p3& tc);
    bool addTc4f(unsigned unit, const p4& tc);
    // The first two, three or four values into that texture-coordinate array; false for components
    // that are not texture coordinates.
    bool addTc(VC component, const p4& tc);
    bool addCol4b(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
    // Releases all arrays, capacity included.
    void clear();

    unsigned getPos2fSize() const { return size<RENDERING::vertexDeclaration::VC_POS2F>(); }
    unsigned getPos3fSize() const { return size<RENDERING::vertexDeclaration::VC_POS3F>(); }
    unsigned getPos4fSize() const { return size<RENDERING::vertexDeclaration::VC_POS4F>(); }
    unsigned getNor3fSize() const { return size<RENDERING::vertexDeclaration::VC_NOR3F>(); }
    unsigned getTan3fSize() const { return size<RENDERING::vertexDeclaration::VC_TAN3F>(); }
    unsigned getBin3fSize() const { return size<RENDERING::vertexDeclaration::VC_BIN3F>(); }
    unsigned getCol4bSize() const { return size<RENDERING::vertexDeclaration::VC_COL4B>(); }
    unsigned getTc02fSize() const { return size<RENDERING::vertexDeclaration::VC_TC02F>(); }
    unsigned getTc03fSize() const { return size<RENDERING::vertexDeclaration::VC_TC03F>(); }
    unsigned getTc04fSize() const { return size<RENDERING::vertexDeclaration::VC_TC04F>(); }
    unsigned getTc12fSize() const { return size<RENDERING::vertexDeclaration::VC_TC12F>(); }
    unsigned getTc13fSize() const { return size<RENDERING::vertexDeclaration::VC_TC13F>(); }
    unsigned getTc14fSize() const { return size<RENDERING::vertexDeclaration::VC_TC14F>(); }
    unsigned getTc22fSize() const { return size<RENDERING::vertexDeclaration::VC_TC22F>(); }
    unsigned getTc23fSize() const { return size<RENDERING::vertexDeclaration::VC_TC23F>(); }
    unsigned getTc24fSize() const { return size<RENDERING::vertexDeclaration::VC_TC24F>(); }
    unsigned getTc32fSize() const { return size<RENDERING::vertexDeclaration::VC_TC32F>(); }
    unsigned getTc33fSize() const { return size<RENDERING::vertexDeclaration::VC_TC33F>(); }
    unsigned getTc34fSize() const { return size<RENDERING::vertexDeclaration::VC_TC34F>(); }
    unsigned getTc42fSize() const { return size<RENDERING::vertexDeclaration::VC_TC42F>(); }
    unsigned getTc43fSize() const { return size<RENDERING::vertexDeclaration::VC_TC43F>(); }
    unsigned getTc44fSize() const { return size<RENDERING::vertexDeclaration::VC_TC44F>(); }
    // The size of the array a single component bit names; 0 for anything else.
    unsigned getVertexComponentsSize(VC component) const;

    const p2& getPos2f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_POS2F>(i); }
    p2& getPos2f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_POS2F>(i); }
    const p3& getPos3f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_POS3F>(i); }
    p3& getPos3f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_POS3F>(i); }
    const p4& getPos4f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_POS4F>(i); }
    p4& getPos4f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_POS4F>(i); }
    const p3& getNor3f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_NOR3F>(i); }
    p3& getNor3f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_NOR3F>(i); }
    const p3& getTan3f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TAN3F>(i); }
    p3& getTan3f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TAN3F>(i); }
    const p3& getBin3f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_BIN3F>(i); }
    p3& getBin3f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_BIN3F>(i); }
    const col& getCol4b(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_COL4B>(i); }
    col& getCol4b(unsigned i) { return at<RENDERING::vertexDeclaration::VC_COL4B>(i); }
    const p2& getTc02f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC02F>(i); }
    p2& getTc02f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC02F>(i); }
    const p3& getTc03f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC03F>(i); }
    p3& getTc03f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC03F>(i); }
    const p4& getTc04f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC04F>(i); }
    p4& getTc04f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC04F>(i); }
    const p2& getTc12f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC12F>(i); }
    p2& getTc12f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC12F>(i); }
    const p3& getTc13f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC13F>(i); }
    p3& getTc13f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC13F>(i); }
    const p4& getTc14f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC14F>(i); }
    p4& getTc14f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC14F>(i); }
    const p2& getTc22f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC22F>(i); }
    p2& getTc22f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC22F>(i); }
    const p3& getTc23f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC23F>(i); }
    p3& getTc23f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC23F>(i); }
    const p4& getTc24f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC24F>(i); }
    p4& getTc24f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC24F>(i); }
    const p2& getTc32f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC32F>(i); }
    p2& getTc32f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC32F>(i); }
    const p3& getTc33f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC33F>(i); }
    p3& getTc33f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC33F>(i); }
    const p4& getTc34f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC34F>(i); }
    p4& getTc34f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC34F>(i); }
    const p2& getTc42f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC42F>(i); }
    p2& getTc42f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC42F>(i); }
    const p3& getTc43f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC43F>(i); }
    p3& getTc43f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC43F>(i); }
    const p4& getTc44f(unsigned i) const { return at<RENDERING::vertexDeclaration::VC_TC44F>(i); }
    p4& getTc44f(unsigned i) { return at<RENDERING::vertexDeclaration::VC_TC44F>(i); }

    // The owner mesh's declaration.
    const RENDERING::vertexDeclaration& getVertexDeclaration() const;

    // Array slot of a single component bit: positions 0-2, normal 3, tangent 4, binormal 5, texture
    // unit u with n floats 6 + 3u + (n - 2), colour 21; -1 for any other value.
    static int slotOf(VC component);
    // Floats (or colour bytes) of slot s and a pointer to its first value, for the unified arrays.
    unsigned slotSize(int slot) const;
    const void* slotElement(int slot, unsigned i) const;

private:
    vertexBufferContainer();

    arrays data;
    mesh* owner = nullptr;
};

// Per triangle and corner the component indices, per triangle a face normal. A corner list holds one
// index per declared component, at the component's position in the owner's declaration.
class faceContainer
{
public:
    explicit faceContainer(mesh* owner);
    virtual ~faceContainer();
    faceContainer(const faceContainer&) = delete;
    faceContainer& operator=(const faceContainer&) = delete;

    // Reserves n triangles in the corner lists and the normals.
    void facesReserve(unsigned n);
    // Appends n triangles: every corner lists a 0 per declared component, every face normal is 0.
    void addFace(unsigned n);
    // Stores the index of the component in that corner (or in corners 0, 1, 2); nothing happens for a
    // component that is not declared or a face or corner out of range.
    void set(unsigned face, unsigned corner, VC component, unsigned index);
    void set(unsigned face, VC component, unsigned i0, unsigned i1, unsigned i2);
    // The stored index; 0 for a component that is not declared or a face or corner out of range.
    std::uint32_t get(unsigned face, unsigned corner, VC component) const;
    // Ten entries, each -1 unless its component is declared: 0 the position, 1 normal, 2 tangent,
    // 3 binormal, 4 to 8 texture units 0 to 4, 9 colour.
    void getMaskIndex(unsigned face, unsigned corner, std::vector<int>& out) const;
    using maskKey = std::array<int, 10>;
    void getMaskIndex(unsigned face, unsigned corner, maskKey& out) const;
    // Where each of the ten entries sits in a corner list (-1 when not declared), for keyOf.
    maskKey keyPositions() const;
    // getMaskIndex with the positions computed once for many corners (face and corner in range).
    void keyOf(unsigned face, unsigned corner, const maskKey& positions, maskKey& out) const
    {
        const std::vector<std::uint32_t>& list = corners[corner][face];
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = positions[i] < 0 ? -1 : int(list[unsigned(positions[i])]);
    }
    // Releases the corner lists and the normals.
    void clear();

    std::uint32_t fn() const { return static_cast<std::uint32_t>(normals.size()); }
    // No range check.
    const MATH::point3<float>& getNormal(unsigned face) const { return normals[face]; }
    MATH::point3<float>& getNormal(unsigned face) { return normals[face]; }
    const RENDERING::vertexDeclaration& getVertexDeclaration() const;

protected:
    faceContainer();

private:
    std::vector<std::vector<std::uint32_t>> corners[3];
    std::vector<MATH::point3<float>> normals;
    mesh* owner = nullptr;
};

// One level of detail: a triangle list, or triangle strips used instead when there are any, with
// their cached index buffers. Its base renderer stays null; targetRenderer is the one it caches with.
class lodGeometry : public CORE::resourceBase
{
public:
    explicit lodGeometry(RENDERING::renderer* target);
    ~lodGeometry() override;
    lodGeometry(const lodGeometry&) = delete;
    lodGeometry& operator=(const lodGeometry&) = delete;

    // The list (or every strip) to the renderer's 32-bit index caching; on the first failure discard
    // and false. False without a renderer.
    bool cache() override;
    // Whether the list (or every strip buffer) is cached; false without a renderer.
    bool isCached() const override;
    // Queues the list and every strip buffer for release; false without a renderer.
    bool discard() override;
    // Empties the list and the strips, then discard.
    bool clear() override;

    RENDERING::renderer* targetRenderer = nullptr;
    std::uint32_t faceCount = 0;
    std::vector<std::uint32_t> indices;
    RENDERING::indexBuffer listBuffer;
    std::vector<std::vector<std::uint32_t>> strips;
    std::vector<std::uint32_t> stripLengths;
    std::vector<RENDERING::indexBuffer> stripBuffers;
};

class mesh : public CORE::resourceBase
{
public:
    // An empty mesh bound to the renderer, declaring nothing.
    explicit mesh(RENDERING::renderer* render);
    // As above, then takes over the declaration's (or mask's) components when they include a position.
    mesh(RENDERING::renderer* render, const RENDERING::vertexDeclaration& declaration);
    mesh(RENDERING::renderer* render, int mask);
    // Discards, frees the data and deletes the level geometries.
    ~mesh() override;
    mesh(const mesh&) = delete;
    mesh& operator=(const mesh&) = delete;

    // Both refuse, changing nothing, components without a position (a mask with two variants of one
    // group declares nothing); otherwise the mesh is cleared and takes them.
    bool setVertexDeclaration(const RENDERING::vertexDeclaration& declaration);
    bool setVertexDeclarationMaskComponent(int mask);
    const RENDERING::vertexDeclaration& getVertexDeclaration() const { return declaration; }
    void setRender(RENDERING::renderer* r) { resourceBase::render = r; }

    // Unifies the components and hands declaration, arrays and triangle list (level 0) to the renderer.
    // False, with the GPU data discarded, without a renderer, without triangles, when a corner names an
    // element past its array or when the renderer refuses a step.
    bool cache() override;
    // Whether the renderer holds the vertex buffer; false without a renderer.
    bool isCached() const override;
    // Queues declaration, vertex buffer and every level's index buffers for release; the data stay.
    bool discard() override;
    // Discards, empties the box, the arrays and the triangles; the declaration stays.
    bool clear() override;
    // Caches when needed, then draws the current level: the list as triangles, or its strips. False
    // when nothing was drawn.
    virtual bool render();

    const MATH::axisAlignedBox3<float>& bBox() const { return box; }

    vertexBufferContainer& getVertexData() { return vertexData; }
    const vertexBufferContainer& getVertexData() const { return vertexData; }
    faceContainer& getFaceData() { return faceData; }
    const faceContainer& getFaceData() const { return faceData; }
    // Level geometries (entry 0 once cached).
    std::size_t lodCount() const { return lods.size(); }
    const lodGeometry* getLod(std::size_t i) const { return i < lods.size() ? lods[i].get() : nullptr; }
    const RENDERING::vertexBuffer& getVertexBuffer() const { return buffer; }

    // Vertex normals: every normal element set to 0, then each triangle's face normal added to the
    // elements its corners name, normalized at the end when asked. Nothing without normals.
    void computeFaceVertexNormal(bool normalize, bool flip);

    // (p1 - p0) x (p2 - p0), negated with flip, then of unit length with normalize (zero stays zero).
    // Two-float corners have z = 0; four-float corners ignore w.
    static void computeFaceNormal(MATH::point3<float>& n, const MATH::point3<float>& p0,
                                  const MATH::point3<float>& p1, const MATH::point3<float>& p2,
                                  bool normalize, bool flip);
    static void computeFaceNormal(MATH::point3<float>& n, const MATH::point2<float>& p0,
                                  const MATH::point2<float>& p1, const MATH::point2<float>& p2,
                                  bool normalize, bool flip);
    static void computeFaceNormal(MATH::point3<float>& n, const MATH::point4<float>& p0,
                                  const MATH::point4<float>& p1, const MATH::point4<float>& p2,
                                  bool normalize, bool flip);
    // Tangent, binormal and normal of a triangle from its positions and texture coordinates, each
    // normalized; the identity frame when the coordinates span no area (|r| < 1e-4).
    static void computeTBNMatrix(const MATH::point3<float>& p0, const MATH::point3<float>& p1,
                                 const MATH::point3<float>& p2, const MATH::point2<float>& t0,
                                 const MATH::point2<float>& t1, const MATH::point2<float>& t2,
                                 MATH::point3<float>& tangent, MATH::point3<float>& binormal,
                                 MATH::point3<float>& normal);
    static void computeTBNMatrix(const MATH::point3<float> p[3], const MATH::point2<float> t[3],
                                 MATH::point3<float>& tangent, MATH::point3<float>& binormal,
                                 MATH::point3<float>& normal);

    // Ready-made shapes (meshPrimitives.cpp). Each writes the components the mesh declares and first
    // clears it; all but makeNormalMappedCube answer false, changing nothing, without a position.
    // An axis-aligned box between p0 and p1, flat-shaded when normals are declared.
    bool makeCube(const MATH::point3<float>& p0, const MATH::point3<float>& p1, const CORE::color& colour);
    // The same box with its own mask (position and four texture units) and a tangent frame per triangle
    // in units 1 to 3.
    bool makeNormalMappedCube(const MATH::point3<float>& p0, const MATH::point3<float>& p1);
    // The upper half of a sphere in quads of thetaStep by phiStep degrees, one triangle strip read as a
    // list. Steps must be finite, at least 1, phiStep at most 90 and thetaStep at most 360, and the
    // radius finite and not 0; otherwise false, the mesh unchanged.
    bool makeSkyDome(float radius, float thetaStep, float phiStep, float tileU, float tileV,
                     const CORE::color& colour);
    // A curved square grid of divisions x divisions cells; false after clearing for 0 divisions. False,
    // the mesh unchanged, when the radii give no finite grid (|radiusB| below |radiusA|, radiusB 0).
    bool makeSkyPlane(std::uint8_t divisions, float radiusA, float radiusB, float tileU, float tileV,
                      const CORE::color& colour);
    // One quad of two triangles from four corners; null colours give four white vertices.
    bool makeQuad(const MATH::point4<float>* corners, const CORE::color* colours);

private:
    mesh();

    // The renderer of the resource (the member function render hides the base's field).
    RENDERING::renderer* gpu() const { return resourceBase::render; }

    // Face normal of a triangle from its positions, stored as its normal; (0, 0, 0) without a position.
    MATH::point3<float> computeFaceNormal(unsigned face, bool normalize, bool flip);
    // The unified arrays: one vertex per distinct key of corner indices, in order of first appearance.
    // False when a corner names an element past its array.
    bool createBuffer(std::vector<float>& positions, std::vector<float>& normals,
                      std::vector<float>& tangents, std::vector<float>& binormals,
                      std::vector<float> (&texture)[5], std::vector<unsigned char>& colours,
                      std::vector<std::uint32_t>& indices, std::uint32_t& vertexCount) const;
    bool cacheElements(const std::vector<float>& positions, const std::vector<float>& normals,
                       const std::vector<float>& tangents, const std::vector<float>& binormals,
                       const std::vector<float> (&texture)[5], const std::vector<unsigned char>& colours,
                       std::uint32_t vertexCount);
    // Appends the 8 box corners as positions and grows the box by them.
    void addBoxCorners(const MATH::point3<float>& p0, const MATH::point3<float>& p1);
    // The 12 box triangles for the position and the texture units given.
    void addBoxTriangles(const std::vector<VC>& textureComponents);
    // Appends the position, then zero binormal, normal and tangent, then tc to every declared unit.
    void addGridVertex(const MATH::point4<float>& position, const MATH::point4<float>& tc);
    // Sets the same three corner indices for position, normal, binormal, tangent and every unit.
    void setCorners(unsigned face, unsigned i0, unsigned i1, unsigned i2);
    std::vector<VC> declaredTextureUnits() const;

    vertexBufferContainer vertexData{this};
    faceContainer faceData{this};
    MATH::axisAlignedBox3<float> box;
    RENDERING::vertexDeclaration declaration;
    RENDERING::vertexBuffer buffer;
    std::vector<std::unique_ptr<lodGeometry>> lods;
    std::uint32_t currentLod = 0;
};

} // namespace MESH
} // namespace RIR
