#include "engine/renderer/mesh.h"
#include "engine/renderer/renderer.h"

#include <type_traits>
#include <utility>

namespace RIR
{
namespace MESH
{

using D = RENDERING::vertexDeclaration;

namespace
{

template <class E> unsigned valuesOf()
{
    if constexpr (std::is_same<E, CORE::color>::value)
        return 4;
    else
        return sizeof(E) / sizeof(float);
}

template <class A, class F, std::size_t... I>
bool visitTuple(A& arrays, int slot, F&& f, std::index_sequence<I...>)
{
    return ((slot == int(I) ? (f(std::get<I>(arrays)), true) : false) || ...);
}

} // namespace

// ---- vertexBufferContainer ----

vertexBufferContainer::vertexBufferContainer() = default;

vertexBufferContainer::vertexBufferContainer(mesh* owner) : owner(owner) {}

vertexBufferContainer::~vertexBufferContainer()
{
    clear();
}

template <class F> bool vertexBufferContainer::visitSlot(int slot, F&& f)
{
    return visitTuple(data, slot, std::forward<F>(f), std::make_index_sequence<slotCount>());
}

template <class F> bool vertexBufferContainer::visitSlot(int slot, F&& f) const
{
    return visitTuple(data, slot, std::forward<F>(f), std::make_index_sequence<slotCount>());
}

bool vertexBufferContainer::declares(VC component) const
{
    return owner && owner->getVertexDeclaration().isVertexComponent(component);
}

int vertexBufferContainer::slotOf(VC component)
{
    const std::uint32_t c = component;
    if (c < D::VC_POS2F || (c & (c - 1)) != 0)
        return -1;
    return int(slotIndex(component));
}

unsigned vertexBufferContainer::slotSize(int slot) const
{
    unsigned n = 0;
    visitSlot(slot, [&](const auto& a) { n = static_cast<unsigned>(a.size()); });
    return n;
}

const void* vertexBufferContainer::slotElement(int slot, unsigned i) const
{
    const void* p = nullptr;
    visitSlot(slot, [&](const auto& a) { p = &a[i]; });
    return p;
}

bool vertexBufferContainer::vertexComponentsReseve(VC component, unsigned n)
{
    const int slot = slotOf(component);
    if (slot < 0 || !declares(component))
        return false;
    return visitSlot(slot, [&](auto& a) { a.reserve(n); });
}

bool vertexBufferContainer::addPos(VC, const p4& position)
{
    switch (getVertexDeclaration().whichVertexComponentPOS())
    {
    case D::VC_POS2F:
        return addPos2f(p2(position.x, position.y));
    case D::VC_POS3F:
        return addPos3f(p3(position.x, position.y, position.z));
    case D::VC_POS4F:
        return addPos4f(position);
    default:
        return false;
    }
}

bool vertexBufferContainer::addTc2f(unsigned unit, const p2& tc)
{
    return unit <= 4 && addTc(VC(D::VC_TC02F << unit), p4(tc.x, tc.y, 0.0f, 0.0f));
}

bool vertexBufferContainer::addTc3f(unsigned unit, const p3& tc)
{
    return unit <= 4 && addTc(VC(D::VC_TC03F << unit), p4(tc.x, tc.y, tc.z, 0.0f));
}

bool vertexBufferContainer::addTc4f(unsigned unit, const p4& tc)
{
    return unit <= 4 && addTc(VC(D::VC_TC04F << unit), tc);
}

bool vertexBufferContainer::addTc(VC component, const p4& tc)
{
    const int slot = slotOf(component);
    if (slot < 6 || slot > 20 || !declares(component))
        return false;
    return visitSlot(slot,
                     [&](auto& a)
                     {
                         using E = typename std::decay_t<decltype(a)>::value_type;
                         if constexpr (std::is_same<E, p2>::value)
                             a.push_back(p2(tc.x, tc.y));
                         else if constexpr (std::is_same<E, p3>::value)
                             a.push_back(p3(tc.x, tc.y, tc.z));
                         else if constexpr (std::is_same<E, p4>::value)
                             a.push_back(tc);
                     });
}

bool vertexBufferContainer::addCol4b(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    return addCol4b(col(r, g, b, a));
}

void vertexBufferContainer::clear()
{
    for (std::size_t s = 0; s < slotCount; ++s)
        visitSlot(int(s),
                  [](auto& a)
                  {
                      using A = std::decay_t<decltype(a)>;
                      A().swap(a);
                  });
}

unsigned vertexBufferContainer::getVertexComponentsSize(VC component) const
{
    const int slot = slotOf(component);
    return slot < 0 ? 0 : slotSize(slot);
}

const RENDERING::vertexDeclaration& vertexBufferContainer::getVertexDeclaration() const
{
    static const RENDERING::vertexDeclaration none;
    return owner ? owner->getVertexDeclaration() : none;
}

// ---- faceContainer ----

faceContainer::faceContainer() = default;

faceContainer::faceContainer(mesh* owner) : owner(owner) {}

faceContainer::~faceContainer()
{
    clear();
}

void faceContainer::facesReserve(unsigned n)
{
    for (auto& c : corners)
        c.reserve(n);
    normals.reserve(n);
}

void faceContainer::addFace(unsigned n)
{
    const std::size_t components = getVertexDeclaration().size();
    for (auto& c : corners)
        c.resize(c.size() + n, std::vector<std::uint32_t>(components, 0u));
    normals.resize(normals.size() + n, MATH::point3<float>(0.0f, 0.0f, 0.0f));
}

void faceContainer::set(unsigned face, unsigned corner, VC component, unsigned index)
{
    const int position = getVertexDeclaration().getVertexComponentPosition(component);
    if (position < 0 || corner > 2 || face >= fn())
        return;
    corners[corner][face][unsigned(position)] = index;
}

void faceContainer::set(unsigned face, VC component, unsigned i0, unsigned i1, unsigned i2)
{
    set(face, 0, component, i0);
    set(face, 1, component, i1);
    set(face, 2, component, i2);
}

std::uint32_t faceContainer::get(unsigned face, unsigned corner, VC component) const
{
    const int position = getVertexDeclaration().getVertexComponentPosition(component);
    if (position < 0 || corner > 2 || face >= fn())
        return 0;
    return corners[corner][face][unsigned(position)];
}

faceContainer::maskKey faceContainer::keyPositions() const
{
    const D& d = getVertexDeclaration();
    const VC named[10] = {d.whichVertexComponentPOS(),
                          D::VC_NOR3F,
                          D::VC_TAN3F,
                          D::VC_BIN3F,
                          d.whichVertexComponentTC0(),
                          d.whichVertexComponentTC1(),
                          d.whichVertexComponentTC2(),
                          d.whichVertexComponentTC3(),
                          d.whichVertexComponentTC4(),
                          D::VC_COL4B};
    maskKey positions;
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = d.getVertexComponentPosition(named[i]);
    return positions;
}

void faceContainer::getMaskIndex(unsigned face, unsigned corner, maskKey& out) const
{
    out.fill(-1);
    if (corner <= 2 && face < fn())
        keyOf(face, corner, keyPositions(), out);
}

void faceContainer::getMaskIndex(unsigned face, unsigned corner, std::vector<int>& out) const
{
    maskKey key;
    getMaskIndex(face, corner, key);
    out.assign(key.begin(), key.end());
}

void faceContainer::clear()
{
    for (auto& c : corners)
        std::vector<std::vector<std::uint32_t>>().swap(c);
    std::vector<MATH::point3<float>>().swap(normals);
}

const RENDERING::vertexDeclaration& faceContainer::getVertexDeclaration() const
{
    static const RENDERING::vertexDeclaration none;
    return owner ? owner->getVertexDeclaration() : none;
}

// ---- lodGeometry ----

lodGeometry::lodGeometry(RENDERING::renderer* target) : targetRenderer(target) {}

lodGeometry::~lodGeometry()
{
    clear();
}

bool lodGeometry::cache()
{
    if (!targetRenderer)
        return false;
    bool cached = true;
    if (strips.empty())
        cached = targetRenderer->cacheIndexBuffer(&listBuffer, indices.data(), unsigned(indices.size()));
    else
    {
        stripBuffers.resize(strips.size());
        for (std::size_t i = 0; cached && i < strips.size(); ++i)
            cached = i < stripLengths.size() && stripLengths[i] <= strips[i].size() &&
                     targetRenderer->cacheIndexBuffer(&stripBuffers[i], strips[i].data(), stripLengths[i]);
    }
    if (!cached)
        discard();
    return cached;
}

bool lodGeometry::isCached() const
{
    if (!targetRenderer)
        return false;
    if (strips.empty())
        return targetRenderer->isCachedIndexBuffer(&listBuffer);
    if (stripBuffers.size() < strips.size())
        return false;
    for (std::size_t i = 0; i < strips.size(); ++i)
        if (!targetRenderer->isCachedIndexBuffer(&stripBuffers[i]))
            return false;
    return true;
}

bool lodGeometry::discard()
{
    if (!targetRenderer)
        return false;
    targetRenderer->addIndexBufferToDiscardList(&listBuffer);
    for (RENDERING::indexBuffer& b : stripBuffers)
        targetRenderer->addIndexBufferToDiscardList(&b);
    return true;
}

bool lodGeometry::clear()
{
    faceCount = 0;
    std::vector<std::uint32_t>().swap(indices);
    std::vector<std::vector<std::uint32_t>>().swap(strips);
    std::vector<std::uint32_t>().swap(stripLengths);
    return discard();
}

} // namespace MESH
} // namespace RIR
