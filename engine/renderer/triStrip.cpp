#include "engine/renderer/triStrip.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace RIR
{
namespace MESH
{

namespace
{

constexpr std::size_t FIRST_BLOCK_VALUES = 4096 / sizeof(std::uint32_t);

} // namespace

void triStrip::blockArray::push(std::uint32_t value)
{
    if (blocks.empty() || blocks.back().size() == blocks.back().capacity())
    {
        std::vector<std::uint32_t> block;
        block.reserve(blocks.empty() ? FIRST_BLOCK_VALUES : blocks.back().capacity() * 2);
        blocks.push_back(std::move(block));
    }
    blocks.back().push_back(value);
    ++count;
    collapsed.clear();
}

const std::uint32_t* triStrip::blockArray::flatten()
{
    if (count == 0)
        return nullptr;
    if (collapsed.size() != count)
    {
        collapsed.clear();
        collapsed.reserve(count);
        for (const std::vector<std::uint32_t>& block : blocks)
            collapsed.insert(collapsed.end(), block.begin(), block.end());
    }
    return collapsed.data();
}

void triStrip::releaseBlockArray(blockArray& array)
{
    std::vector<std::vector<std::uint32_t>>().swap(array.blocks);
    std::vector<std::uint32_t>().swap(array.collapsed);
    array.count = 0;
}

bool triStrip::stripBuilder::init(const creationParameters& params)
{
    release();
    try
    {
        std::unique_ptr<adjacency> record(new adjacency);
        if (!addTriangles(*record, params) || !linkTriangles(*record))
            return false;
        adjacencyRecord = std::move(record);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    output16 = params.output16;
    oneSided = params.oneSided;
    leastConnectedFirst = params.leastConnectedFirst;
    joinAll = params.joinAll;
    return true;
}

void triStrip::stripBuilder::release()
{
    releaseBlockArray(singleStrip);
    releaseBlockArray(stripRuns);
    releaseBlockArray(stripLengths);
    std::vector<unsigned char>().swap(usedFaces);
    std::vector<std::uint16_t>().swap(narrowed);
    adjacencyRecord.reset();
    stripCount = 0;
    singleStripLength = 0;
}

namespace
{

// The entry's fixed options: 32-bit output, kept winding, least connected first, all strips joined.
bool computeJoinedStrip(triStrip::creationParameters params, std::uint32_t*& strip,
                        std::uint32_t& stripLength)
{
    params.output16 = false;
    params.oneSided = true;
    params.leastConnectedFirst = true;
    params.joinAll = true;

    triStrip::stripBuilder builder;
    triStrip::stripResult result;
    if (!builder.init(params) || !triStrip::searchStrips(builder, result))
        return false;
    if (result.stripCount == 0)
    {
        strip = nullptr;
        stripLength = 0;
        return true;
    }
    const std::uint32_t length = result.stripLengths[0];
    auto* copy = static_cast<std::uint32_t*>(std::malloc(std::size_t(length) * sizeof(std::uint32_t)));
    if (!copy)
        return false;
    std::memcpy(copy, result.stripIndices, std::size_t(length) * sizeof(std::uint32_t));
    strip = copy;
    stripLength = length;
    return true;
}

} // namespace

bool triStrip::computeStrip(const std::uint32_t* indices, std::uint32_t faceCount, std::uint32_t*& strip,
                            std::uint32_t& stripLength)
{
    creationParameters params;
    params.faceCount = faceCount;
    params.indices32 = indices;
    return computeJoinedStrip(params, strip, stripLength);
}

bool triStrip::computeStrip(const std::uint32_t* indices, std::uint32_t faceCount, std::uint32_t vertexCount,
                            std::uint32_t*& strip, std::uint32_t& stripLength)
{
    creationParameters params;
    params.faceCount = faceCount;
    params.indices32 = indices;
    params.vertexCount = vertexCount;
    return computeJoinedStrip(params, strip, stripLength);
}

void triStrip::compute(mesh*) {}

} // namespace MESH
} // namespace RIR
