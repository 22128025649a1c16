// Framebuffer objects (EXT_framebuffer_object) and the plain OpenGL textures that shader effects render
// into. Every operation needs the context current that the object was made in.
#pragma once

#include <string>
#include <vector>

namespace RIR
{
namespace RENDERING
{

class FramebufferObject
{
public:
    // Generates one framebuffer name.
    FramebufferObject();
    // Deletes the framebuffer.
    virtual ~FramebufferObject();
    FramebufferObject(const FramebufferObject&) = delete;
    FramebufferObject& operator=(const FramebufferObject&) = delete;

    // The operations below bind this framebuffer while they work and restore the binding found.
    // 1-D and 3-D targets use their own attach call (zSlice for 3-D), every other target the 2-D one.
    void attachTexture(unsigned int target, unsigned int texture, unsigned int attachment, int level = 0,
                       int zSlice = 0);
    // Detaches every colour attachment (texture or renderbuffer).
    void detachAll();
    // True when complete; otherwise writes the status to the error stream and answers false.
    bool checkStatus();
    void bind();
    static void unbind();

    unsigned int getFramebufferName() const { return framebufferName; }
    // The line written for an incomplete status ("Unknown ERROR\n" for any other value).
    static std::string statusText(unsigned int status);
    // GL_COLOR_ATTACHMENT0_EXT + i for every colour attachment the driver has, read on first use.
    static const std::vector<unsigned int>& colorAttachments();

private:
    void bindOwn();
    void restoreBinding();

    unsigned int framebufferName = 0;
    int savedBinding = 0;
};

// A 2-D texture with the formats and sampling given at creation; the destructor deletes it.
class shaderTexture
{
public:
    enum MIPMAP_MODE : int
    {
        MM_NONE = 0,
        // Both generate the levels after the upload.
        MM_BUILD = 1,
        MM_GENERATE = 2,
    };
    struct textureFormat
    {
        unsigned int target;
        int width;
        int height;
        int internalFormat;
        unsigned int format;
        unsigned int type;
    };
    struct textureParameters
    {
        int mipmap;
        int level;
        int border;
        int minFilter;
        int magFilter;
        int wrapS;
        int wrapT;
    };

    // Uploads data (null: storage only) into existingName when that names a texture, else into a new one.
    shaderTexture(const textureFormat& format, const textureParameters& parameters, const void* data = nullptr,
                  int existingName = -1);
    ~shaderTexture();
    shaderTexture(const shaderTexture&) = delete;
    shaderTexture& operator=(const shaderTexture&) = delete;

    unsigned int getTextureName() const { return textureName; }
    const textureFormat& getFormat() const { return format; }
    const textureParameters& getParameters() const { return parameters; }

private:
    unsigned int textureName = 0;
    textureFormat format;
    textureParameters parameters;
};

} // namespace RENDERING
} // namespace RIR
