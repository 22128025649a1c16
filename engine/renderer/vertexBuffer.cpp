#include "engine/renderer/vertexBuffer.h"

#include <limits>

namespace RIR
{
namespace RENDERING
{

namespace
{

// A fresh copy of count bytes: the old storage is released, not reused.
bool replaceBytes(std::vector<std::uint8_t>& target, unsigned int byteCount, const void* data)
{
    if (byteCount > 0 && !data)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::vector<std::uint8_t> copy(bytes, bytes + byteCount);
    target.swap(copy);
    return true;
}

} // namespace

vertexBuffer::vertexBuffer(int mask)
{
    setMaskComponent(mask);
}

bool vertexBuffer::setMaskComponent(int mask)
{
    declaration.clear();
    declaration.setMaskComponent(mask);
    const unsigned int n = declaration.size();
    bufferNames.assign(n, 0);
    clientData.assign(n, {});
    elementCounts.assign(n, 0);
    return n > 0;
}

unsigned int vertexBuffer::getNum(vertexDeclaration::VERTEX_COMPONENTS component) const
{
    const int position = declaration.getVertexComponentPosition(component);
    if (position < 0 || static_cast<unsigned int>(position) >= elementCounts.size())
        return std::numeric_limits<unsigned int>::max();
    return elementCounts[static_cast<unsigned int>(position)];
}

bool vertexBuffer::setData(unsigned int position, unsigned int byteCount, const void* data)
{
    if (position >= clientData.size())
        return false;
    return replaceBytes(clientData[position], byteCount, data);
}

bool vertexBuffer::clearData(unsigned int position)
{
    if (position >= clientData.size())
        return false;
    std::vector<std::uint8_t>().swap(clientData[position]);
    return true;
}

bool indexBuffer::setData(unsigned int byteCount, const void* data)
{
    return replaceBytes(clientData, byteCount, data);
}

void indexBuffer::clearData()
{
    std::vector<std::uint8_t>().swap(clientData);
}

} // namespace RENDERING
} // namespace RIR
