// The radiance-scaling effect the OpenGL renderer carries: a mesh is drawn into two floating-point buffers
// (screen-space normal gradient with depth, normal with depth), then a screen-sized quad shades every pixel
// with its lighting scaled by the local curvature found in them. Where the driver lacks what the two
// passes need, or they cannot be built, the mesh is drawn as it is, unshaded by the effect.
#pragma once

#include "engine/renderer/framebufferObject.h"
#include "engine/renderer/gpuProgram.h"

#include <functional>
#include <memory>
#include <optional>

namespace RIR
{
namespace RENDERING
{

class renderingContext;

class radianceScalingRendererInterface
{
public:
    // Draws the mesh with the current states.
    using meshDraw = std::function<void(renderingContext*)>;

    virtual ~radianceScalingRendererInterface() = default;
    // The buffers and programs are made again at the next render.
    virtual void invalidate() = 0;
    virtual void render(const meshDraw& drawMesh, renderingContext* context) = 0;
    // Any mesh with draw(renderingContext*) (the mesh interface among them); nothing for null.
    template <class M> void render(M* mesh, renderingContext* context)
    {
        if (mesh)
            render(meshDraw([mesh](renderingContext* c) { mesh->draw(c); }), context);
    }
    // Deletes every OpenGL object made (the context they were made in must be current); the next render
    // makes them again.
    virtual void discard() = 0;
};

class radianceScalingRendererPlugin : public radianceScalingRendererInterface
{
public:
    enum DISPLAY_MODE : int
    {
        DM_LAMBERTIAN = 0,
        DM_LIT_SPHERE = 1,
        DM_COLOURED_CURVATURE = 2,
        DM_GREY_CURVATURE = 3,
    };

    // Creates nothing in OpenGL.
    radianceScalingRendererPlugin();
    ~radianceScalingRendererPlugin() override;
    radianceScalingRendererPlugin(const radianceScalingRendererPlugin&) = delete;
    radianceScalingRendererPlugin& operator=(const radianceScalingRendererPlugin&) = delete;

    void invalidate() override { dirty = true; }
    // The two passes into the framebuffer bound at the call, at the current viewport; the OpenGL states
    // touched are restored. Unshaded drawing when the driver lacks the effect or it cannot be built.
    void render(const meshDraw& drawMesh, renderingContext* context) override;
    using radianceScalingRendererInterface::render;
    void discard() override;

    // What the driver offers, unless a record was forced (to try the effect against another driver).
    shaderSupport getSupport() const;
    void forceSupport(const shaderSupport& support) { forced = support; }
    void clearForcedSupport() { forced.reset(); }
    // Whether the driver offers everything the two passes need.
    bool isAvailable() const { return getSupport().radianceScaling(); }

    // Reads the viewport; when its size or dirty changed, the buffers and programs are made again.
    // Whether the passes are ready to draw.
    bool updateBuffers();
    // The depth, gradient and normal textures at the viewport's size, attached to the framebuffer;
    // whether the framebuffer is complete.
    bool createBuffers();
    void releaseBuffers();
    // Builds (or reloads) both programs and hands them the settings and the two buffers; whether both link.
    bool setupPrograms();
    // The quad over the whole view, texture coordinates 0 to 1.
    static void drawQuad();

    // Settings; they reach the programs at the next render.
    bool invert = true;
    bool enabled = true;
    bool twoLitSpheres = false;
    float enhancement = 0.2f;
    float transition = 0.5f;
    int displayMode = DM_LAMBERTIAN;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    const FramebufferObject* getFramebuffer() const { return framebuffer.get(); }
    const shaderTexture* getDepthTexture() const { return depthTexture.get(); }
    const shaderTexture* getGradientTexture() const { return gradientTexture.get(); }
    const shaderTexture* getNormalTexture() const { return normalTexture.get(); }
    const GPUProgram* getBufferPassProgram() const { return bufferPass.get(); }
    const GPUProgram* getScalingProgram() const { return scalingPass.get(); }

private:
    void applySettings();
    // Writes the driver's pending error, if any, to the error stream; whether there was none.
    static bool reportGLError(int line);

    std::unique_ptr<FramebufferObject> framebuffer;
    std::unique_ptr<GPUProgram> bufferPass;
    std::unique_ptr<GPUProgram> scalingPass;
    std::unique_ptr<shaderTexture> depthTexture;
    std::unique_ptr<shaderTexture> gradientTexture;
    std::unique_ptr<shaderTexture> normalTexture;
    // Nothing fills them: the lit-sphere mode samples empty units 2 and 3 (black) until images are given.
    std::unique_ptr<shaderTexture> convexLitSphere;
    std::unique_ptr<shaderTexture> concaveLitSphere;
    int width = -1;
    int height = -1;
    bool dirty = true;
    bool ready = false;
    std::optional<shaderSupport> forced;
};

} // namespace RENDERING
} // namespace RIR
