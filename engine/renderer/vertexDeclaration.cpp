#include "engine/renderer/vertexDeclaration.h"

namespace RIR
{
namespace RENDERING
{

namespace
{

using VC = vertexDeclaration::VERTEX_COMPONENTS;

constexpr std::uint32_t bits(int mask)
{
    return static_cast<std::uint32_t>(mask);
}

// The three variants of texture unit u, in the order 2, 3, 4 floats.
VC textureVariant(int unit, int variant)
{
    static const std::uint32_t first[3] = {vertexDeclaration::VC_TC02F, vertexDeclaration::VC_TC03F,
                                           vertexDeclaration::VC_TC04F};
    return static_cast<VC>(first[variant] << unit);
}

const VC positionVariants[3] = {vertexDeclaration::VC_POS2F, vertexDeclaration::VC_POS3F,
                                vertexDeclaration::VC_POS4F};

// The first of the three variants set in mask, VC_NONE when none is; twice reports a second one.
VC firstVariant(std::uint32_t mask, const VC (&variants)[3], bool& twice)
{
    VC found = vertexDeclaration::VC_NONE;
    twice = false;
    for (VC v : variants)
    {
        if (!(mask & v))
            continue;
        if (found != vertexDeclaration::VC_NONE)
            twice = true;
        else
            found = v;
    }
    return found;
}

void textureVariants(int unit, VC (&out)[3])
{
    for (int v = 0; v < 3; ++v)
        out[v] = textureVariant(unit, v);
}

} // namespace

vertexDeclaration::vertexDeclaration(int mask)
{
    setMaskComponent(mask);
}

bool vertexDeclaration::setMaskComponent(int mask)
{
    components.clear();
    maskComponent = mask;
    const std::uint32_t m = bits(mask);
    int next = 0;
    auto declare = [&](VC c)
    {
        if (c != VC_NONE)
            components[c] = next++;
    };
    for (VC single : {VC_COL4B, VC_NOR3F, VC_TAN3F, VC_BIN3F})
        declare((m & single) ? single : VC_NONE);

    bool twice = false;
    for (int unit = 0; unit < 5 && !twice; ++unit)
    {
        VC variants[3];
        textureVariants(unit, variants);
        declare(firstVariant(m, variants, twice));
    }
    if (!twice)
        declare(firstVariant(m, positionVariants, twice));
    if (twice)
    {
        clear();
        return false;
    }
    return true;
}

void vertexDeclaration::clear()
{
    components.clear();
    maskComponent = 0;
}

bool vertexDeclaration::isValid() const
{
    return (bits(maskComponent) & (VC_POS2F | VC_POS3F | VC_POS4F)) != 0;
}

bool vertexDeclaration::isVertexComponent(VERTEX_COMPONENTS component) const
{
    if (component == VC_NONE)
        return false;
    return (bits(maskComponent) & component) == component;
}

vertexDeclaration::VERTEX_COMPONENTS vertexDeclaration::getVertexComponent(unsigned int position) const
{
    if (position >= size())
        return VC_NONE;
    for (const auto& entry : components)
    {
        if (entry.second == static_cast<int>(position))
            return entry.first;
    }
    return VC_NONE;
}

int vertexDeclaration::getVertexComponentPosition(VERTEX_COMPONENTS component) const
{
    const auto it = components.find(component);
    return it == components.end() ? -1 : it->second;
}

vertexDeclaration::VERTEX_COMPONENTS vertexDeclaration::whichVertexComponentPOS() const
{
    bool twice = false;
    return firstVariant(bits(maskComponent), positionVariants, twice);
}

vertexDeclaration::VERTEX_COMPONENTS vertexDeclaration::whichTextureUnit(int unit) const
{
    VC variants[3];
    textureVariants(unit, variants);
    bool twice = false;
    return firstVariant(bits(maskComponent), variants, twice);
}

void vertexDeclaration::getComponentSize(VERTEX_COMPONENTS component, unsigned int& count,
                                         unsigned int& bytes)
{
    // Values per vertex by index; every value is a float but the colour's four bytes.
    static const unsigned int counts[22] = {2, 3, 4, 3, 3, 3, 4, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4};
    const int index = toInt(component);
    if (index < 0)
    {
        count = bytes = 0;
        return;
    }
    count = counts[index];
    bytes = component == VC_COL4B ? count : count * static_cast<unsigned int>(sizeof(float));
}

int vertexDeclaration::toInt(VERTEX_COMPONENTS component)
{
    for (int index = 0; index < 22; ++index)
    {
        if (component == toComp(index))
            return index;
    }
    return -1;
}

vertexDeclaration::VERTEX_COMPONENTS vertexDeclaration::toComp(int index)
{
    if (index < 0 || index > 21)
        return VC_NONE;
    return static_cast<VERTEX_COMPONENTS>(std::uint32_t(VC_POS2F) << index);
}

} // namespace RENDERING
} // namespace RIR
