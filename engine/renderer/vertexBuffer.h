// The records through which geometry reaches the renderer: a vertex buffer holds one array per declared
// component (its own declaration says which), an index buffer one list of 16- or 32-bit indices. They
// hold no GPU logic: the renderer creates, fills and releases the GPU objects and writes their names and
// counts into these records.
#pragma once

#include "engine/renderer/vertexDeclaration.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace RENDERING
{

class vertexBuffer
{
public:
    vertexBuffer() = default;
    explicit vertexBuffer(int mask);
    // Releases no GPU object: callers hand the buffer to the renderer's discard list first.
    virtual ~vertexBuffer() = default;

    // Sets the declaration's mask and gives every declared component an entry with no GPU name, no
    // elements and no client data; earlier GPU names are forgotten, not released. False, with no
    // entries, when the mask declares no component or is refused.
    bool setMaskComponent(int mask);
    int getMaskComponent() const { return declaration.getMaskComponent(); }
    const vertexDeclaration& getVertexDeclaration() const { return declaration; }

    // Element count cached for that component; the largest unsigned value when it is not declared.
    unsigned int getNum(vertexDeclaration::VERTEX_COMPONENTS component) const;

    // Replaces the client copy at that position with byteCount bytes from data. False, changing
    // nothing, for a position that is not declared or a null data with a non-zero count.
    bool setData(unsigned int position, unsigned int byteCount, const void* data);
    // Empties the client copy at that position; false when the position is not declared.
    bool clearData(unsigned int position);

    // Per component position: the GPU buffer name (0 when none), the client copy of the elements
    // (client-memory drawing) and the number of elements last cached.
    std::vector<unsigned int> bufferNames;
    std::vector<std::vector<std::uint8_t>> clientData;
    std::vector<unsigned int> elementCounts;
    vertexDeclaration declaration;
};

class indexBuffer
{
public:
    enum INDEX_BUFFER_TYPE : std::uint32_t
    {
        IB_16BIT = 0,
        IB_32BIT = 1,
    };

    indexBuffer() = default;
    virtual ~indexBuffer() = default;

    // Number of indices last cached.
    unsigned int getIndexNumber() const { return indexCount; }
    INDEX_BUFFER_TYPE getType() const { return type; }

    // Replaces the client copy with byteCount bytes from data; false, changing nothing, for a null data
    // with a non-zero count.
    bool setData(unsigned int byteCount, const void* data);
    void clearData();

    // GPU buffer name, 0 when none.
    unsigned int bufferName = 0;
    INDEX_BUFFER_TYPE type = IB_32BIT;
    unsigned int indexCount = 0;
    std::vector<std::uint8_t> clientData;
};

} // namespace RENDERING
} // namespace RIR
