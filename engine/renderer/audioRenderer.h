// The audio counterpart that windows and rendering contexts receive beside the renderer. The engine plays
// no sound: this base has no device, its context operations succeed without one and the source and
// buffer operations leave everything as it is.
#pragma once

namespace RIR
{
namespace RENDERING
{

class audioRenderer
{
public:
    // Sample layout of a buffer's data.
    enum BUFFER_FORMAT : int
    {
    };

    audioRenderer() = default;
    virtual ~audioRenderer() = default;

    virtual bool createContext() { return true; }
    virtual bool makeCurrentContext() { return true; }
    virtual bool deleteContext() { return true; }
    virtual void genSources(int, unsigned int*) {}
    virtual void deleteSources(int, unsigned int*) {}
    virtual void sourcePlay(unsigned int) {}
    virtual void sourcePause(unsigned int) {}
    virtual void sourceStop(unsigned int) {}
    virtual void genBuffers(int, unsigned int*) {}
    virtual void deleteBuffers(int, unsigned int*) {}
    virtual void bufferData(unsigned int, BUFFER_FORMAT, const void*, int, int) {}
    virtual void sourceQueueBuffers(unsigned int, int, unsigned int*) {}
    virtual void sourceUnqueueBuffers(unsigned int, int, unsigned int*) {}
    virtual int getBuffersProcessed(unsigned int) { return 0; }
};

} // namespace RENDERING
} // namespace RIR
