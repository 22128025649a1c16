// Shading states: lighting on or off, the light sources, colour material, the front and back materials
// with their presets, and fog.
//
// Plain members are ordinary values; field members are observable: set and clone store them with
// notification, and clone reads the source's effective values (a master's value when linked by value).
#pragma once

#include "engine/core/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/math/xmlForward.h"
#include "engine/renderer/renderState.h"
#include "engine/system/field.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace RENDERING
{
namespace RENDERSTATE
{

class lightingstate : public renderstate
{
public:
    lightingstate() = default;
    lightingstate(bool enable, bool twoSided);

    void set(bool enable, bool twoSided);
    void clone(lightingstate& target) const;
    RENDER_STATE renderStateId() const { return RS_LIGHTING; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    SYSTEM::field<bool> enable{true};
    // Back faces are lit with their own material and a flipped normal.
    SYSTEM::field<bool> twoSided{false};
};

class lightstate : public renderstate
{
public:
    // The 24 light slots of the render-state stack.
    enum LIGHT_SOURCE : std::int32_t
    {
        LIGHT0 = 0,
        LIGHT1,
        LIGHT2,
        LIGHT3,
        LIGHT4,
        LIGHT5,
        LIGHT6,
        LIGHT7,
        LIGHT8,
        LIGHT9,
        LIGHT10,
        LIGHT11,
        LIGHT12,
        LIGHT13,
        LIGHT14,
        LIGHT15,
        LIGHT16,
        LIGHT17,
        LIGHT18,
        LIGHT19,
        LIGHT20,
        LIGHT21,
        LIGHT22,
        LIGHT23,
    };
    // Attenuations apply to both types.
    enum LIGHT_TYPE : std::int32_t
    {
        // Sent as a direction (direction, 0).
        LT_DIRECTIONAL = 0,
        // Placed at position, shining along direction with the spot exponent and cut-off.
        LT_SPOT = 1,
    };

    lightstate() = default;
    // Stores every argument as set does.
    lightstate(unsigned int lightIndex, LIGHT_TYPE lightType, bool enable, const CORE::color& ambient,
               const CORE::color& diffuse, const CORE::color& specular, const MATH::point3<float>& direction,
               const MATH::point3<float>& position, float spotExponent, float spotCutoff,
               float constantAttenuation, float linearAttenuation, float quadraticAttenuation,
               const MATH::matrix4<float>& positionMatrix, const MATH::matrix4<float>& directionMatrix,
               bool placementFlag);

    void set(unsigned int lightIndex, LIGHT_TYPE lightType, bool enable, const CORE::color& ambient,
             const CORE::color& diffuse, const CORE::color& specular, const MATH::point3<float>& direction,
             const MATH::point3<float>& position, float spotExponent, float spotCutoff,
             float constantAttenuation, float linearAttenuation, float quadraticAttenuation,
             const MATH::matrix4<float>& positionMatrix, const MATH::matrix4<float>& directionMatrix,
             bool placementFlag);
    // Everything set takes, and both camera-space vectors of the light's last application.
    void clone(lightstate& target) const;
    // RS_LIGHT plus the light index.
    RENDER_STATE renderStateId() const { return slotInRange(RS_LIGHT, lightIndex); }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    // Where the renderer put the light in camera space when it last applied it.
    const MATH::point3<float>& getCameraSpaceDirection() const { return cameraSpaceDirection; }
    const MATH::point3<float>& getCameraSpacePosition() const { return cameraSpacePosition; }
    void setCameraSpaceDirection(const MATH::point3<float>& d) { cameraSpaceDirection = d; }
    void setCameraSpacePosition(const MATH::point3<float>& p) { cameraSpacePosition = p; }

    unsigned int lightIndex = 0;
    LIGHT_TYPE lightType = LT_DIRECTIONAL;
    bool enable = false;
    CORE::color ambient{150, 150, 150, 255};
    CORE::color diffuse{200, 200, 200, 255};
    CORE::color specular{0, 0, 0, 255};
    MATH::point3<float> direction{0.0f, 0.0f, 1.0f};
    MATH::point3<float> position{0.0f, 1.0f, 0.0f};
    float spotExponent = 0.0f;
    // Degrees; 180 is no cone.
    float spotCutoff = 180.0f;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    // Transform the position and the direction before the view, if any, is applied.
    SYSTEM::field<MATH::matrix4<float>> positionMatrix;
    // Selects whether the camera view is applied on top of the two transforms.
    SYSTEM::field<bool> placementFlag{false};
    SYSTEM::field<MATH::matrix4<float>> directionMatrix;

private:
    MATH::point3<float> cameraSpaceDirection{0.0f, 0.0f, 1.0f};
    MATH::point3<float> cameraSpacePosition{0.0f, 0.0f, 0.0f};
};

class colorMaterialstate : public renderstate
{
public:
    // Which material colour follows the vertex colour.
    enum COLOR_MATERIAL : std::int32_t
    {
        CM_EMISSIVE = 0,
        CM_AMBIENT = 1,
        CM_DIFFUSE = 2,
        CM_SPECULAR = 3,
        CM_AMBIENT_AND_DIFFUSE = 4,
        // Colour material off.
        CM_OFF = 5,
    };
    enum FACE_MATERIAL : std::int32_t
    {
        FM_FRONT = 0,
        FM_BACK = 1,
        FM_FRONT_AND_BACK = 2,
    };

    colorMaterialstate() = default;
    colorMaterialstate(COLOR_MATERIAL mode, FACE_MATERIAL face);

    void set(COLOR_MATERIAL mode, FACE_MATERIAL face);
    void clone(colorMaterialstate& target) const;
    RENDER_STATE renderStateId() const { return RS_COLOR_MATERIAL; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    COLOR_MATERIAL mode = CM_AMBIENT_AND_DIFFUSE;
    FACE_MATERIAL face = FM_FRONT_AND_BACK;
};

class materialstate : public renderstate
{
public:
    // The classic fixed-function presets: gemstones, metals, plastics, rubbers.
    enum MATERIAL_TYPE : std::int32_t
    {
        MT_EMERALD = 0,
        MT_JADE,
        MT_OBSIDIAN,
        MT_PEARL,
        MT_RUBY,
        MT_TURQUOISE,
        MT_BRASS,
        MT_BRONZE,
        MT_CHROME,
        MT_COPPER,
        MT_GOLD,
        MT_SILVER,
        MT_BLACK_PLASTIC,
        MT_CYAN_PLASTIC,
        MT_GREEN_PLASTIC,
        MT_RED_PLASTIC,
        MT_WHITE_PLASTIC,
        MT_YELLOW_PLASTIC,
        MT_BLACK_RUBBER,
        MT_CYAN_RUBBER,
        MT_GREEN_RUBBER,
        MT_RED_RUBBER,
        MT_WHITE_RUBBER,
        MT_YELLOW_RUBBER,
        MT_COUNT
    };

    void set(const CORE::color& frontEmissive, const CORE::color& frontAmbient,
             const CORE::color& frontDiffuse, const CORE::color& frontSpecular, float frontShininess,
             const CORE::color& backEmissive, const CORE::color& backAmbient, const CORE::color& backDiffuse,
             const CORE::color& backSpecular, float backShininess);
    // All ten members of other, each stored with notification.
    void set(const materialstate& other);
    void clone(materialstate& target) const;
    RENDER_STATE renderStateId() const { return RS_MATERIAL; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    // Load a preset into one face: emissive (0, 0, 0, 0), the preset's ambient, diffuse and specular
    // colours (opaque) and shininess, each stored with notification. A type outside the presets
    // leaves the material as it is.
    void setFrontMaterialType(MATERIAL_TYPE type);
    void setBackMaterialType(MATERIAL_TYPE type);
    // Front first, then back.
    void setFrontAndBackMaterialType(MATERIAL_TYPE front, MATERIAL_TYPE back);

    // The XML form: an element of the given name appended to parent, with the colour elements
    // "FrontEmissive", "FrontAmbient", "FrontDiffuse", "FrontSpecular", "BackEmissive", "BackAmbient",
    // "BackDiffuse", "BackSpecular" (attributes "Red", "Green", "Blue", "Alpha", 0 to 255) and the
    // float attributes "FrontShininess" and "BackShininess". False only for a null parent.
    bool saveToXML(IO::XML::xmlNode* parent, const std::string& elementName) const;
    // Reads what element holds of that form and keeps the rest: shininess attributes that parse are
    // stored with notification; colour children (the last of a name wins) are written in place
    // without notification, so observers of the colours re-read them. Always true.
    bool openFromXML(const IO::XML::xmlElement& element);

    SYSTEM::field<CORE::color> frontEmissive{CORE::color(10, 10, 10, 10)};
    SYSTEM::field<CORE::color> frontAmbient{CORE::color(50, 50, 50, 50)};
    SYSTEM::field<CORE::color> frontDiffuse{CORE::color(150, 150, 150, 255)};
    SYSTEM::field<CORE::color> frontSpecular{CORE::color(255, 255, 255, 255)};
    SYSTEM::field<float> frontShininess{0.0f};
    SYSTEM::field<CORE::color> backEmissive{CORE::color(10, 10, 10, 10)};
    SYSTEM::field<CORE::color> backAmbient{CORE::color(50, 50, 50, 50)};
    SYSTEM::field<CORE::color> backDiffuse{CORE::color(150, 150, 150, 255)};
    SYSTEM::field<CORE::color> backSpecular{CORE::color(255, 255, 255, 255)};
    SYSTEM::field<float> backShininess{0.0f};

private:
    static void loadPreset(MATERIAL_TYPE type, SYSTEM::field<CORE::color>& emissive,
                           SYSTEM::field<CORE::color>& ambient, SYSTEM::field<CORE::color>& diffuse,
                           SYSTEM::field<CORE::color>& specular, SYSTEM::field<float>& shininess);
};

class fogState : public renderstate
{
public:
    enum FOG_MODE : std::int32_t
    {
        FOG_LINEAR = 0,
        FOG_EXP = 1,
        FOG_EXP2 = 2,
    };
    // The quality hint.
    enum FOG_TYPE : std::int32_t
    {
        FOG_FASTEST = 0,
        FOG_NICEST = 1,
    };

    fogState() = default;
    // The arguments as set takes them (plain floats convert to the three properties).
    fogState(bool enable, FOG_TYPE fogType, FOG_MODE mode, const CORE::color& fogColor,
             SYSTEM::field<float> density, SYSTEM::field<float> start, SYSTEM::field<float> end);

    // The three properties are taken by value: their current values are stored.
    void set(bool enable, FOG_TYPE fogType, FOG_MODE mode, const CORE::color& fogColor,
             SYSTEM::field<float> density, SYSTEM::field<float> start, SYSTEM::field<float> end);
    void clone(fogState& target) const;
    RENDER_STATE renderStateId() const { return RS_FOG; }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }

    SYSTEM::field<bool> enable{false};
    FOG_TYPE fogType = FOG_FASTEST;
    FOG_MODE mode = FOG_LINEAR;
    CORE::color fogColor{100, 100, 100, 255};
    // Distances of the linear mode.
    SYSTEM::field<float> start{0.0f};
    SYSTEM::field<float> end{1.0f};
    // Of the exponential modes.
    SYSTEM::field<float> density{0.35f};
};

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
