// A picture: one quad of its own, drawn with its own texture of the window's texture storage, or with
// the current texture state (the skin); in skin mode it shows one whole skin cell. A second colour
// shades the quad from its lower edge to the state colour at the top.
#pragma once

#include "engine/gui/widget.h"
#include "engine/math/point2.h"
#include "engine/renderer/textureInstance.h"

#include <vector>

namespace RIR
{
namespace GUI
{

class picturebox : public widget
{
public:
    // Class 5, no margins, at least 2 x 2; corner texture coordinates (0, 0), (1, 0), (0, 1), (1, 1).
    explicit picturebox(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(picturebox); }
    // The quad's GPU objects go to the renderer's discard lists.
    ~picturebox() override;

    // Writes the four state colours again.
    bool config() override;
    // The size of the bound texture in texels; nothing without one.
    void autosize();
    // The lower two corners take c from the next colour rewrite on.
    void setSecondColor(const CORE::color& c);
    // Corner texture coordinates (lower-left, lower-right, upper-left, upper-right), copied into the
    // quad when it is built at the first draw.
    void setUV(const std::vector<MATH::point2<float>>& corners);
    const std::vector<MATH::point2<float>>& getUV() const { return uvList; }

    // Builds the quad at the first draw, draws it (with its own texture state pushed when textured),
    // then runs drawDelegate.
    void render(RENDERING::renderingContext* ctx) override;
    void _adjustVertex() override;
    // Draws that texture of the window's storage, tinted by the state colour; false for an empty id.
    bool showTexture(const std::string& textureId);
    // Writes the corners of the whole skin cell in skin mode; otherwise nothing.
    bool _adjustUV() override;
    bool adjustColor(const CORE::color& c) override;
    // Descriptor form: "ICON_TEXTURE" binds the picture to that texture id (textured), empty or absent
    // releases it (untextured); the writer writes the id bound.
    bool openAttrib(IO::XML::xmlElement& element) override;
    bool saveAttrib(IO::XML::xmlElement* element) const override;

    RENDERING::INSTANCING::textureInstance texture;
    SYSTEM::sharedPointer<SYSTEM::delegate> drawDelegate;
    // Draw with texture (a texture state that is unbound or disabled switches texturing off).
    bool textured = true;
    // Show the skin cell at uvOrigin.
    bool skinMode = false;

protected:
    // False when the renderer refused a step.
    bool buildQuad();
    bool writeCorners(RENDERING::vertexDeclaration::VERTEX_COMPONENTS component, const float (&values)[8]);

    bool useSecondColor = false;
    CORE::color secondColor;
    RENDERING::vertexDeclaration quadDeclaration;
    RENDERING::vertexBuffer quadVertexBuffer;
    RENDERING::indexBuffer quadIndexBuffer;
    bool buildPending = true;
    std::vector<MATH::point2<float>> uvList;
};

} // namespace GUI
} // namespace RIR
