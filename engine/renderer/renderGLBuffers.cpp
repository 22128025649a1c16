#include "engine/renderer/renderGL.h"

#include <GL/glew.h>

#include <algorithm>
#include <limits>
#include <new>

namespace RIR
{
namespace RENDERING
{

namespace
{

using VC = vertexDeclaration::VERTEX_COMPONENTS;

const GLenum drawModes[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};

bool validMode(renderer::DRAW_MODE mode)
{
    return mode >= renderer::DM_POINTS && mode <= renderer::DM_TRIANGLE_FAN;
}

unsigned int componentBytes(VC component)
{
    unsigned int count = 0;
    unsigned int bytes = 0;
    vertexDeclaration::getComponentSize(component, count, bytes);
    return bytes;
}

// Texture unit 0 to 4 of a texture-coordinate component, -1 for the others.
int textureUnit(VC component)
{
    for (std::uint32_t first : {0x20000u, 0x400000u, 0x8000000u})
        for (int unit = 0; unit < 5; ++unit)
            if (component == static_cast<VC>(first << unit))
                return unit;
    return -1;
}

// The client array a component is drawn from; components sharing one (the three 3-float vectors) share
// the answer.
GLenum clientArray(VC component)
{
    switch (component)
    {
    case vertexDeclaration::VC_POS2F:
    case vertexDeclaration::VC_POS3F:
    case vertexDeclaration::VC_POS4F:
        return GL_VERTEX_ARRAY;
    case vertexDeclaration::VC_NOR3F:
    case vertexDeclaration::VC_TAN3F:
    case vertexDeclaration::VC_BIN3F:
        return GL_NORMAL_ARRAY;
    case vertexDeclaration::VC_COL4B:
        return GL_COLOR_ARRAY;
    default:
        return textureUnit(component) >= 0 ? GL_TEXTURE_COORD_ARRAY : 0;
    }
}

// Whether the mask declares a component drawn from the same array (and texture unit) as component.
bool sharesArray(int mask, VC component)
{
    for (int i = 0; i < 22; ++i)
    {
        const VC other = static_cast<VC>(0x400u << i);
        if ((static_cast<std::uint32_t>(mask) & other) && clientArray(other) == clientArray(component) &&
            textureUnit(other) == textureUnit(component))
            return true;
    }
    return false;
}

// Errors left over from earlier calls, so that an error seen after an upload is the upload's own.
void drainErrors()
{
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

bool isBuffer(unsigned int name)
{
    return name != 0 && glIsBufferARB(name);
}

// The component's position in the buffer; -1 for a null buffer or an undeclared component.
int positionOf(const vertexBuffer* buffer, VC component)
{
    if (!buffer)
        return -1;
    const int position = buffer->declaration.getVertexComponentPosition(component);
    if (position < 0 || static_cast<std::size_t>(position) >= buffer->bufferNames.size() ||
        static_cast<std::size_t>(position) >= buffer->clientData.size() ||
        static_cast<std::size_t>(position) >= buffer->elementCounts.size())
        return -1;
    return position;
}

} // namespace

unsigned int renderGL::elem2ptr(VC component, const void* pointer, int stride)
{
    switch (component)
    {
    case vertexDeclaration::VC_POS2F:
    case vertexDeclaration::VC_POS3F:
    case vertexDeclaration::VC_POS4F:
        glVertexPointer(static_cast<GLint>(componentBytes(component) / 4), GL_FLOAT, stride, pointer);
        break;
    case vertexDeclaration::VC_NOR3F:
    case vertexDeclaration::VC_TAN3F:
    case vertexDeclaration::VC_BIN3F:
        glNormalPointer(GL_FLOAT, stride, pointer);
        break;
    case vertexDeclaration::VC_COL4B:
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, pointer);
        break;
    default:
        if (textureUnit(component) >= 0)
            glTexCoordPointer(static_cast<GLint>(componentBytes(component) / 4), GL_FLOAT, stride, pointer);
        break;
    }
    return 0;
}

void renderGL::selectClientUnit(VC component)
{
    const int unit = textureUnit(component);
    if (unit >= 0 && glClientActiveTextureARB)
        glClientActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
}

bool renderGL::cacheVertexDeclaration(const vertexDeclaration* declaration)
{
    return declaration && !declaration->isNull();
}

unsigned int renderGL::heldBytes(const vertexBuffer& buffer, unsigned int position)
{
    if (!isBufferObjectMode())
        return static_cast<unsigned int>(buffer.clientData[position].size());
    if (!isBuffer(buffer.bufferNames[position]))
        return 0;
    const std::uint64_t bytes = std::uint64_t(buffer.elementCounts[position]) *
                                componentBytes(buffer.declaration.getVertexComponent(position));
    return static_cast<unsigned int>(bytes);
}

unsigned int renderGL::uploadBufferObject(const void* data, std::uint64_t bytes)
{
    GLuint name = 0;
    glGenBuffersARB(1, &name);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, name);
    drainErrors();
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(bytes), data, GL_DYNAMIC_DRAW_ARB);
    const bool outOfMemory = glGetError() == GL_OUT_OF_MEMORY;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    if (!outOfMemory)
        return name;
    glDeleteBuffersARB(1, &name);
    return 0;
}

bool renderGL::cacheVertexBufferElement(vertexBuffer* buffer, VC component, const void* data, unsigned int count)
{
    if (!buffer || buffer->declaration.isNull() || !data || count == 0)
        return false;
    const int found = positionOf(buffer, component);
    if (found < 0)
        return false;
    if (isBufferObjectMode() && !buffersReady())
        return false;
    const std::uint64_t bytes = std::uint64_t(count) * componentBytes(component);
    if (bytes > std::numeric_limits<unsigned int>::max())
        return false;
    const unsigned int position = static_cast<unsigned int>(found);
    // What the old contents counted, before the new count replaces the old one.
    geometryMemoryUsed -= heldBytes(*buffer, position);
    buffer->elementCounts[position] = count;
    if (isBufferObjectMode())
    {
        if (isBuffer(buffer->bufferNames[position]))
            glDeleteBuffersARB(1, &buffer->bufferNames[position]);
        buffer->bufferNames[position] = uploadBufferObject(data, bytes);
        if (buffer->bufferNames[position] == 0)
        {
            buffer->elementCounts[position] = 0;
            return false;
        }
    }
    else
    {
        try
        {
            buffer->setData(position, static_cast<unsigned int>(bytes), data);
        }
        catch (const std::bad_alloc&)
        {
            buffer->clearData(position);
            buffer->elementCounts[position] = 0;
            return false;
        }
    }
    geometryMemoryUsed += static_cast<unsigned int>(bytes);
    return true;
}

bool renderGL::isCachedVertexBufferElement(const vertexBuffer* buffer, VC component)
{
    const int position = positionOf(buffer, component);
    if (position < 0)
        return false;
    if (!isBufferObjectMode())
        return !buffer->clientData[static_cast<unsigned int>(position)].empty();
    return buffersReady() && isBuffer(buffer->bufferNames[static_cast<unsigned int>(position)]);
}

bool renderGL::isCachedVertexBuffer(const vertexBuffer* buffer)
{
    if (!buffer || buffer->declaration.isNull() || buffer->bufferNames.empty())
        return false;
    for (unsigned int i = 0; i < buffer->declaration.size(); ++i)
        if (!isCachedVertexBufferElement(buffer, buffer->declaration.getVertexComponent(i)))
            return false;
    return true;
}

bool renderGL::bindLiveElement(const vertexBuffer& buffer, unsigned int position)
{
    const unsigned int name = buffer.bufferNames[position];
    if (!buffersReady() || !isBuffer(name))
        return false;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, name);
    return true;
}

bool renderGL::lockVertexBufferElement(vertexBuffer* buffer, VC component, void*& data)
{
    const int position = positionOf(buffer, component);
    if (position < 0)
        return false;
    if (!isBufferObjectMode())
    {
        std::vector<std::uint8_t>& channel = buffer->clientData[static_cast<unsigned int>(position)];
        if (channel.empty())
            return false;
        data = channel.data();
        return true;
    }
    if (!bindLiveElement(*buffer, static_cast<unsigned int>(position)))
        return false;
    void* mapped = glMapBufferARB(GL_ARRAY_BUFFER_ARB, GL_WRITE_ONLY_ARB);
    if (!mapped)
        return false;
    data = mapped;
    return true;
}

bool renderGL::unlockVertexBufferElement(vertexBuffer* buffer, VC component)
{
    const int position = positionOf(buffer, component);
    if (position < 0)
        return false;
    if (!isBufferObjectMode())
        return true;
    if (!bindLiveElement(*buffer, static_cast<unsigned int>(position)))
        return false;
    const bool unmapped = glUnmapBufferARB(GL_ARRAY_BUFFER_ARB) == GL_TRUE;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    return unmapped;
}

bool renderGL::discardVertexBufferElement(vertexBuffer* buffer, VC component)
{
    const int found = positionOf(buffer, component);
    if (found < 0)
        return false;
    if (isBufferObjectMode() && !buffersReady())
        return false;
    const unsigned int position = static_cast<unsigned int>(found);
    geometryMemoryUsed -= heldBytes(*buffer, position);
    if (isBufferObjectMode())
    {
        if (isBuffer(buffer->bufferNames[position]))
            glDeleteBuffersARB(1, &buffer->bufferNames[position]);
        buffer->bufferNames[position] = 0;
    }
    else
    {
        buffer->clearData(position);
    }
    return true;
}

bool renderGL::discardVertexBuffer(vertexBuffer* buffer)
{
    if (!buffer)
        return false;
    bool all = true;
    for (unsigned int i = 0; i < buffer->declaration.size(); ++i)
        all = discardVertexBufferElement(buffer, buffer->declaration.getVertexComponent(i)) && all;
    return all;
}

bool renderGL::cacheIndexBuffer(indexBuffer* buffer, const std::uint16_t* indices, unsigned int count)
{
    if (!buffer || !cacheIndices(buffer, indices, count, 2))
        return false;
    buffer->type = indexBuffer::IB_16BIT;
    return true;
}

bool renderGL::cacheIndexBuffer(indexBuffer* buffer, const std::uint32_t* indices, unsigned int count)
{
    if (!buffer || !cacheIndices(buffer, indices, count, 4))
        return false;
    buffer->type = indexBuffer::IB_32BIT;
    return true;
}

bool renderGL::cacheIndices(indexBuffer* buffer, const void* indices, unsigned int count, unsigned int indexBytes)
{
    const std::uint64_t bytes = std::uint64_t(count) * indexBytes;
    if ((count > 0 && !indices) || bytes > std::numeric_limits<unsigned int>::max())
        return false;
    if (!discardIndexBuffer(buffer))
        return false;
    buffer->indexCount = 0;
    if (isBufferObjectMode())
    {
        buffer->bufferName = uploadBufferObject(indices, bytes);
        if (buffer->bufferName == 0)
            return false;
    }
    else
    {
        try
        {
            buffer->setData(static_cast<unsigned int>(bytes), indices);
        }
        catch (const std::bad_alloc&)
        {
            buffer->clearData();
            return false;
        }
    }
    buffer->indexCount = count;
    geometryMemoryUsed += static_cast<unsigned int>(bytes);
    return true;
}

bool renderGL::isCachedIndexBuffer(const indexBuffer* buffer)
{
    if (!buffer)
        return false;
    if (!isBufferObjectMode())
        return !buffer->clientData.empty();
    return buffersReady() && isBuffer(buffer->bufferName);
}

bool renderGL::discardIndexBuffer(indexBuffer* buffer)
{
    if (!buffer)
        return false;
    const std::uint64_t bytes = std::uint64_t(buffer->indexCount) * (buffer->type == indexBuffer::IB_16BIT ? 2 : 4);
    if (isBufferObjectMode())
    {
        if (!buffersReady())
            return false;
        if (isBuffer(buffer->bufferName))
        {
            glDeleteBuffersARB(1, &buffer->bufferName);
            geometryMemoryUsed -= static_cast<unsigned int>(bytes);
        }
        buffer->bufferName = 0;
        return true;
    }
    if (!buffer->clientData.empty())
        geometryMemoryUsed -= static_cast<unsigned int>(buffer->clientData.size());
    buffer->clearData();
    buffer->bufferName = 0;
    return true;
}

bool renderGL::setVertexDeclaration(const vertexDeclaration* declaration)
{
    if (!declaration || !arraysReady())
        return false;
    const int next = declaration->getMaskComponent();
    for (int i = 0; i < 22; ++i)
    {
        const VC component = static_cast<VC>(0x400u << i);
        if (!(static_cast<std::uint32_t>(currentDeclarationMask) & component) || sharesArray(next, component))
            continue;
        selectClientUnit(component);
        if (isBufferObjectMode())
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        else
            elem2ptr(component, nullptr, 0);
        glDisableClientState(clientArray(component));
    }
    currentDeclarationMask = next;
    return true;
}

bool renderGL::setVertexBuffer(const vertexBuffer* buffer)
{
    if (!buffer || !arraysReady())
        return false;
    const unsigned int n = buffer->declaration.size();
    if (n == 0 || buffer->bufferNames.size() < n || buffer->clientData.size() < n || buffer->elementCounts.size() < n)
        return false;
    // Every array must hold data: drawing reads each of them.
    unsigned int vertices = std::numeric_limits<unsigned int>::max();
    for (unsigned int i = 0; i < n; ++i)
    {
        if (isBufferObjectMode() ? buffer->bufferNames[i] == 0 : buffer->clientData[i].empty())
            return false;
        vertices = std::min(vertices, buffer->elementCounts[i]);
    }
    for (unsigned int i = 0; i < n; ++i)
    {
        const VC component = buffer->declaration.getVertexComponent(i);
        if (clientArray(component) == 0)
            continue;
        selectClientUnit(component);
        glEnableClientState(clientArray(component));
        if (isBufferObjectMode())
        {
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer->bufferNames[i]);
            elem2ptr(component, nullptr, 0);
        }
        else
        {
            elem2ptr(component, buffer->clientData[i].data(), 0);
        }
    }
    boundVertexCount = vertices;
    return true;
}

bool renderGL::setIndexBuffer(const indexBuffer* buffer, DRAW_MODE mode, unsigned int, unsigned int indexCount)
{
    if (!buffer || !validMode(mode) || !arraysReady() || indexCount > buffer->indexCount)
        return false;
    const GLenum type = buffer->type == indexBuffer::IB_16BIT ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    const GLsizei count = static_cast<GLsizei>(indexCount);
    if (isBufferObjectMode())
    {
        if (buffer->bufferName == 0)
            return false;
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, buffer->bufferName);
        glDrawElements(drawModes[mode], count, type, nullptr);
    }
    else
    {
        if (buffer->clientData.size() < std::size_t(indexCount) * (type == GL_UNSIGNED_SHORT ? 2 : 4))
            return false;
        glDrawElements(drawModes[mode], count, type, buffer->clientData.data());
    }
    return true;
}

bool renderGL::draw(DRAW_MODE mode, unsigned int first, unsigned int count)
{
    if (!validMode(mode) || !contextReady() || std::uint64_t(first) + count > boundVertexCount)
        return false;
    glDrawArrays(drawModes[mode], static_cast<GLint>(first), static_cast<GLsizei>(count));
    return true;
}

bool renderGL::renderGeometry(const vertexDeclaration* declaration, const vertexBuffer* buffer, DRAW_MODE mode,
                              unsigned int first, unsigned int count)
{
    if (!setVertexDeclaration(declaration) || !setVertexBuffer(buffer))
        return false;
    return draw(mode, first, count);
}

bool renderGL::renderIndexedGeometry(const vertexDeclaration* declaration, const vertexBuffer* buffer,
                                     const indexBuffer* indices, DRAW_MODE mode, unsigned int count)
{
    if (!setVertexDeclaration(declaration) || !setVertexBuffer(buffer))
        return false;
    return setIndexBuffer(indices, mode, buffer->getNum(declaration->whichVertexComponentPOS()), count);
}

bool renderGL::renderIndexedGeometry(const vertexDeclaration* declaration, const vertexBuffer* buffer,
                                     const indexBuffer* indices, unsigned int n, DRAW_MODE mode,
                                     const unsigned int* counts)
{
    if (!setVertexDeclaration(declaration) || !setVertexBuffer(buffer))
        return false;
    if (n > 0 && (!indices || !counts))
        return false;
    const unsigned int vertices = buffer->getNum(declaration->whichVertexComponentPOS());
    for (unsigned int i = 0; i < n; ++i)
        if (!setIndexBuffer(&indices[i], mode, vertices, counts[i]))
            return false;
    return true;
}

void renderGL::addTextureNameToDiscardList(unsigned int& textureName)
{
    textureListMutex.wait(0xFFFFFFFFul);
    textureDiscardList.push_back(textureName);
    textureListMutex.release();
    textureName = 0;
}

void renderGL::addVertexBufferToDiscardList(vertexBuffer* buffer)
{
    if (!buffer)
        return;
    for (std::size_t i = 0; i < buffer->bufferNames.size() && i < buffer->clientData.size(); ++i)
    {
        const VC component = buffer->declaration.getVertexComponent(static_cast<unsigned int>(i));
        const unsigned int name = isBufferObjectMode() ? buffer->bufferNames[i] : 0;
        const unsigned int bytes =
            isBufferObjectMode()
                ? (name ? static_cast<unsigned int>(std::uint64_t(buffer->elementCounts[i]) * componentBytes(component))
                        : 0)
                : static_cast<unsigned int>(buffer->clientData[i].size());
        if (isBufferObjectMode())
            buffer->bufferNames[i] = 0;
        else
            buffer->clearData(static_cast<unsigned int>(i));
        if (name == 0 && bytes == 0)
            continue;
        vertexBufferListMutex.wait(0xFFFFFFFFul);
        vertexBufferDiscardList.emplace_back(name, bytes);
        vertexBufferListMutex.release();
    }
}

void renderGL::addIndexBufferToDiscardList(indexBuffer* buffer)
{
    if (!buffer)
        return;
    const unsigned int name = isBufferObjectMode() ? buffer->bufferName : 0;
    const std::uint64_t held = isBufferObjectMode()
                                   ? std::uint64_t(buffer->indexCount) * (buffer->type == indexBuffer::IB_16BIT ? 2 : 4)
                                   : buffer->clientData.size();
    const unsigned int bytes = (name != 0 || !isBufferObjectMode()) ? static_cast<unsigned int>(held) : 0;
    buffer->bufferName = 0;
    buffer->clearData();
    if (name == 0 && bytes == 0)
        return;
    indexBufferListMutex.wait(0xFFFFFFFFul);
    indexBufferDiscardList.emplace_back(name, bytes);
    indexBufferListMutex.release();
}

bool renderGL::buffersReady()
{
    return contextReady() && glGenBuffersARB && glIsBufferARB;
}

bool renderGL::arraysReady()
{
    return isBufferObjectMode() ? buffersReady() : contextReady();
}

void renderGL::emptyDiscardList()
{
    // A context that exists but cannot be made current (another thread) keeps the lists for later;
    // without a context the names went with it and only the counter is brought down.
    if (glContext && !makeCurrentContext())
        return;
    const bool ready = glContext != nullptr;
    textureListMutex.wait(0xFFFFFFFFul);
    for (unsigned int name : textureDiscardList)
    {
        if (ready && name != 0 && glIsTexture(name))
            glDeleteTextures(1, &name);
        uncountTexture(name);
    }
    textureDiscardList.clear();
    textureListMutex.release();

    vertexBufferListMutex.wait(0xFFFFFFFFul);
    for (const queuedName& queued : vertexBufferDiscardList)
    {
        if (ready && glIsBufferARB && isBuffer(queued.first))
        {
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, queued.first);
            glDeleteBuffersARB(1, &queued.first);
        }
        geometryMemoryUsed -= queued.second;
    }
    vertexBufferDiscardList.clear();
    vertexBufferListMutex.release();

    indexBufferListMutex.wait(0xFFFFFFFFul);
    for (const queuedName& queued : indexBufferDiscardList)
    {
        if (ready && glIsBufferARB && isBuffer(queued.first))
            glDeleteBuffersARB(1, &queued.first);
        geometryMemoryUsed -= queued.second;
    }
    indexBufferDiscardList.clear();
    indexBufferListMutex.release();

    releaseQueuedFonts();
}

} // namespace RENDERING
} // namespace RIR
