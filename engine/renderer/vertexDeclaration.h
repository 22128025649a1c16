// Which vertex components a vertex buffer carries: a bit mask of components, and the order in which
// the buffer holds one separate array per declared component (vertex data is never interleaved).
#pragma once

#include <cstdint>
#include <map>

namespace RIR
{
namespace RENDERING
{

class vertexDeclaration
{
public:
    // One bit per component: the component of index i (0 to 21) is 0x400 << i. VC_NONE is the answer
    // of the look-ups that find no component.
    enum VERTEX_COMPONENTS : std::uint32_t
    {
        VC_NONE = 0x200,
        VC_POS2F = 0x400,
        VC_POS3F = 0x800,
        VC_POS4F = 0x1000,
        VC_NOR3F = 0x2000,
        // Two further three-float vectors (tangent and binormal), fed through the normal array.
        VC_TAN3F = 0x4000,
        VC_BIN3F = 0x8000,
        // Red, green, blue, alpha bytes.
        VC_COL4B = 0x10000,
        // Texture coordinates of units 0 to 4: two, three or four floats.
        VC_TC02F = 0x20000,
        VC_TC12F = 0x40000,
        VC_TC22F = 0x80000,
        VC_TC32F = 0x100000,
        VC_TC42F = 0x200000,
        VC_TC03F = 0x400000,
        VC_TC13F = 0x800000,
        VC_TC23F = 0x1000000,
        VC_TC33F = 0x2000000,
        VC_TC43F = 0x4000000,
        VC_TC04F = 0x8000000,
        VC_TC14F = 0x10000000,
        VC_TC24F = 0x20000000,
        VC_TC34F = 0x40000000,
        VC_TC44F = 0x80000000u,
    };

    vertexDeclaration() = default;
    // As setMaskComponent; a rejected mask leaves the declaration empty.
    explicit vertexDeclaration(int mask);
    virtual ~vertexDeclaration() = default;

    // Stores the mask and numbers the declared components in the order colour, normal, tangent,
    // binormal, texture units 0 to 4, position. Two variants of one texture unit or of the position are
    // refused: the list is emptied, the mask set to 0, and the answer is false. Bits below 0x400 stay in
    // the mask without a position.
    bool setMaskComponent(int mask);
    // Empties the list and sets the mask to 0.
    void clear();
    int getMaskComponent() const { return maskComponent; }

    // Number of declared components.
    unsigned int size() const { return static_cast<unsigned int>(components.size()); }
    bool isNull() const { return components.empty(); }
    // The mask declares a position.
    bool isValid() const;
    // False for VC_NONE; otherwise whether all of the component's bits are set in the mask.
    bool isVertexComponent(VERTEX_COMPONENTS component) const;
    // The component at that position of the list; VC_NONE past the end.
    VERTEX_COMPONENTS getVertexComponent(unsigned int position) const;
    // Position of the component in the list; -1 when it is not declared.
    int getVertexComponentPosition(VERTEX_COMPONENTS component) const;

    // The first position variant (2, 3, then 4 floats) set in the mask, else VC_NONE.
    VERTEX_COMPONENTS whichVertexComponentPOS() const;
    // For texture unit n: the first of its 2-, 3- and 4-float variants set in the mask, else VC_NONE.
    VERTEX_COMPONENTS whichVertexComponentTC0() const { return whichTextureUnit(0); }
    VERTEX_COMPONENTS whichVertexComponentTC1() const { return whichTextureUnit(1); }
    VERTEX_COMPONENTS whichVertexComponentTC2() const { return whichTextureUnit(2); }
    VERTEX_COMPONENTS whichVertexComponentTC3() const { return whichTextureUnit(3); }
    VERTEX_COMPONENTS whichVertexComponentTC4() const { return whichTextureUnit(4); }

    // Values per vertex (floats, or bytes for the colour) and bytes per vertex of one component; 0 and 0
    // for VC_NONE and for any value that is not a single component bit.
    static void getComponentSize(VERTEX_COMPONENTS component, unsigned int& count, unsigned int& bytes);

protected:
    // Index 0 to 21 of a single component bit; -1 for any other value.
    static int toInt(VERTEX_COMPONENTS component);
    // The component of index 0 to 21; VC_NONE for any other index.
    static VERTEX_COMPONENTS toComp(int index);

private:
    VERTEX_COMPONENTS whichTextureUnit(int unit) const;

    // Declared component -> its position in the buffer's array list.
    std::map<VERTEX_COMPONENTS, int> components;
    int maskComponent = 0;
};

} // namespace RENDERING
} // namespace RIR
