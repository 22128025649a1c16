// The optional picture logo.png of the program folder, drawn at its pixel size in the top-right corner
// of a 3-D window, behind the models (it writes no depth and is drawn before the node's children).
// Without a loaded picture the node only renders its children.
#pragma once

#include "engine/renderer/node.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/vertexBuffer.h"
#include "engine/renderer/vertexDeclaration.h"

class customLogoNode : public RIR::SG::node
{
public:
    customLogoNode() = default;
    ~customLogoNode() override;
    customLogoNode(const customLogoNode&) = delete;
    customLogoNode& operator=(const customLogoNode&) = delete;

    // Loads logo.png as the texture "APP_CUSTOM_LOGO" of the context and builds the quad; a second load
    // releases what the first one made. False, nothing drawn, when there is no picture to decode.
    bool loadCustomLogo(RIR::RENDERING::renderingContext* context);
    void render(RIR::RENDERING::renderingContext* context) override;

    bool isLoaded() const { return loaded; }
    float getLogoWidth() const { return width; }
    float getLogoHeight() const { return height; }

private:
    void release();

    bool loaded = false;
    float width = 0.0f;
    float height = 0.0f;
    RIR::RENDERING::vertexBuffer vertexBuffer;
    RIR::RENDERING::vertexDeclaration vertexDeclaration;
    RIR::RENDERING::indexBuffer indexBuffer;
    RIR::RENDERING::INSTANCING::textureInstance* textureInstance = nullptr;
    RIR::RENDERING::renderer* builtOn = nullptr;
};
