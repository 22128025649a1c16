#include "engine/renderer/lightingStates.h"

#include "engine/io/xmlNode.h"

#include <cmath>

namespace RIR
{
namespace RENDERING
{
namespace RENDERSTATE
{

lightingstate::lightingstate(bool enable_, bool twoSided_)
{
    set(enable_, twoSided_);
}

void lightingstate::set(bool enable_, bool twoSided_)
{
    enable.setValue(enable_);
    twoSided.setValue(twoSided_);
}

void lightingstate::clone(lightingstate& target) const
{
    cloneField(enable, target.enable);
    cloneField(twoSided, target.twoSided);
}

lightstate::lightstate(unsigned int lightIndex_, LIGHT_TYPE lightType_, bool enable_,
                       const CORE::color& ambient_, const CORE::color& diffuse_, const CORE::color& specular_,
                       const MATH::point3<float>& direction_, const MATH::point3<float>& position_,
                       float spotExponent_, float spotCutoff_, float constantAttenuation_,
                       float linearAttenuation_, float quadraticAttenuation_,
                       const MATH::matrix4<float>& positionMatrix_,
                       const MATH::matrix4<float>& directionMatrix_, bool placementFlag_)
    : cameraSpaceDirection(direction_)
{
    set(lightIndex_, lightType_, enable_, ambient_, diffuse_, specular_, direction_, position_, spotExponent_,
        spotCutoff_, constantAttenuation_, linearAttenuation_, quadraticAttenuation_, positionMatrix_,
        directionMatrix_, placementFlag_);
}

void lightstate::set(unsigned int lightIndex_, LIGHT_TYPE lightType_, bool enable_,
                     const CORE::color& ambient_, const CORE::color& diffuse_, const CORE::color& specular_,
                     const MATH::point3<float>& direction_, const MATH::point3<float>& position_,
                     float spotExponent_, float spotCutoff_, float constantAttenuation_,
                     float linearAttenuation_, float quadraticAttenuation_,
                     const MATH::matrix4<float>& positionMatrix_,
                     const MATH::matrix4<float>& directionMatrix_, bool placementFlag_)
{
    lightIndex = lightIndex_;
    lightType = lightType_;
    enable = enable_;
    ambient = ambient_;
    diffuse = diffuse_;
    specular = specular_;
    direction = direction_;
    position = position_;
    spotExponent = spotExponent_;
    spotCutoff = spotCutoff_;
    constantAttenuation = constantAttenuation_;
    linearAttenuation = linearAttenuation_;
    quadraticAttenuation = quadraticAttenuation_;
    positionMatrix.setValue(positionMatrix_);
    directionMatrix.setValue(directionMatrix_);
    placementFlag.setValue(placementFlag_);
}

void lightstate::clone(lightstate& target) const
{
    // The effective values are read before any target field is written: a target linked to this
    // light's own fields then still receives this light's values.
    const MATH::matrix4<float> positionTransform = positionMatrix.cV();
    const MATH::matrix4<float> directionTransform = directionMatrix.cV();
    const bool placement = placementFlag.cV();
    target.set(lightIndex, lightType, enable, ambient, diffuse, specular, direction, position, spotExponent,
               spotCutoff, constantAttenuation, linearAttenuation, quadraticAttenuation, positionTransform,
               directionTransform, placement);
    target.cameraSpaceDirection = cameraSpaceDirection;
    target.cameraSpacePosition = cameraSpacePosition;
}

colorMaterialstate::colorMaterialstate(COLOR_MATERIAL mode_, FACE_MATERIAL face_)
{
    set(mode_, face_);
}

void colorMaterialstate::set(COLOR_MATERIAL mode_, FACE_MATERIAL face_)
{
    mode = mode_;
    face = face_;
}

void colorMaterialstate::clone(colorMaterialstate& target) const
{
    target.set(mode, face);
}

void materialstate::set(const CORE::color& frontEmissive_, const CORE::color& frontAmbient_,
                        const CORE::color& frontDiffuse_, const CORE::color& frontSpecular_,
                        float frontShininess_, const CORE::color& backEmissive_,
                        const CORE::color& backAmbient_, const CORE::color& backDiffuse_,
                        const CORE::color& backSpecular_, float backShininess_)
{
    frontEmissive.setValue(frontEmissive_);
    frontAmbient.setValue(frontAmbient_);
    frontDiffuse.setValue(frontDiffuse_);
    frontSpecular.setValue(frontSpecular_);
    frontShininess.setValue(frontShininess_);
    backEmissive.setValue(backEmissive_);
    backAmbient.setValue(backAmbient_);
    backDiffuse.setValue(backDiffuse_);
    backSpecular.setValue(backSpecular_);
    backShininess.setValue(backShininess_);
}

void materialstate::clone(materialstate& target) const
{
    cloneField(frontEmissive, target.frontEmissive);
    cloneField(frontAmbient, target.frontAmbient);
    cloneField(frontDiffuse, target.frontDiffuse);
    cloneField(frontSpecular, target.frontSpecular);
    cloneField(frontShininess, target.frontShininess);
    cloneField(backEmissive, target.backEmissive);
    cloneField(backAmbient, target.backAmbient);
    cloneField(backDiffuse, target.backDiffuse);
    cloneField(backSpecular, target.backSpecular);
    cloneField(backShininess, target.backShininess);
}

namespace
{

struct materialPreset
{
    float ambient[3];
    float diffuse[3];
    float specular[3];
    float shininess;
};

// Indexed by MATERIAL_TYPE.
const materialPreset presets[materialstate::MT_COUNT] = {
    {{0.0215f, 0.1745f, 0.0215f}, {0.07568f, 0.61424f, 0.07568f}, {0.633f, 0.727811f, 0.633f}, 76.8f},
    {{0.135f, 0.2225f, 0.1575f}, {0.54f, 0.89f, 0.63f}, {0.316228f, 0.316228f, 0.316228f}, 12.8f},
    {{0.05375f, 0.05f, 0.06625f}, {0.18275f, 0.17f, 0.22525f}, {0.332741f, 0.328634f, 0.346435f}, 38.4f},
    {{0.25f, 0.20725f, 0.20725f}, {1.0f, 0.829f, 0.829f}, {0.296648f, 0.296648f, 0.296648f}, 11.264f},
    {{0.1745f, 0.01175f, 0.01175f}, {0.61424f, 0.04136f, 0.04136f}, {0.727811f, 0.626959f, 0.626959f}, 76.8f},
    {{0.1f, 0.18725f, 0.1745f}, {0.396f, 0.74151f, 0.69102f}, {0.297254f, 0.30829f, 0.306678f}, 12.8f},
    {{0.329412f, 0.223529f, 0.027451f},
     {0.780392f, 0.568627f, 0.113725f},
     {0.992157f, 0.941176f, 0.807843f},
     27.897436f},
    {{0.2125f, 0.1275f, 0.054f}, {0.714f, 0.4284f, 0.18144f}, {0.393548f, 0.271906f, 0.166721f}, 25.6f},
    {{0.25f, 0.25f, 0.25f}, {0.4f, 0.4f, 0.4f}, {0.774597f, 0.774597f, 0.774597f}, 76.8f},
    {{0.19125f, 0.0735f, 0.0225f}, {0.7038f, 0.27048f, 0.0828f}, {0.256777f, 0.137622f, 0.086014f}, 12.8f},
    {{0.24725f, 0.1995f, 0.0745f}, {0.75164f, 0.60648f, 0.22648f}, {0.628281f, 0.555802f, 0.366065f}, 51.2f},
    {{0.19225f, 0.19225f, 0.19225f},
     {0.50754f, 0.50754f, 0.50754f},
     {0.508273f, 0.508273f, 0.508273f},
     51.2f},
    {{0.0f, 0.0f, 0.0f}, {0.01f, 0.01f, 0.01f}, {0.5f, 0.5f, 0.5f}, 32.0f},
    {{0.0f, 0.1f, 0.06f}, {0.0f, 0.509804f, 0.509804f}, {0.501961f, 0.501961f, 0.501961f}, 32.0f},
    {{0.0f, 0.0f, 0.0f}, {0.1f, 0.35f, 0.1f}, {0.45f, 0.55f, 0.45f}, 32.0f},
    {{0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.7f, 0.6f, 0.6f}, 32.0f},
    {{0.0f, 0.0f, 0.0f}, {0.55f, 0.55f, 0.55f}, {0.7f, 0.7f, 0.7f}, 32.0f},
    {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.6f, 0.6f, 0.5f}, 32.0f},
    {{0.02f, 0.02f, 0.02f}, {0.01f, 0.01f, 0.01f}, {0.4f, 0.4f, 0.4f}, 10.0f},
    {{0.0f, 0.05f, 0.05f}, {0.4f, 0.5f, 0.5f}, {0.04f, 0.7f, 0.7f}, 10.0f},
    {{0.0f, 0.05f, 0.0f}, {0.4f, 0.5f, 0.4f}, {0.04f, 0.7f, 0.04f}, 10.0f},
    {{0.05f, 0.0f, 0.0f}, {0.5f, 0.4f, 0.4f}, {0.7f, 0.04f, 0.04f}, 10.0f},
    {{0.05f, 0.05f, 0.05f}, {0.5f, 0.5f, 0.5f}, {0.7f, 0.7f, 0.7f}, 10.0f},
    {{0.05f, 0.05f, 0.0f}, {0.5f, 0.5f, 0.4f}, {0.7f, 0.7f, 0.04f}, 10.0f},
};

// Each channel is the value times 255 truncated; always opaque.
CORE::color presetColor(const float (&rgb)[3])
{
    auto channel = [](float v) { return static_cast<unsigned char>(std::trunc(v * 255.0f)); };
    return CORE::color(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), 255);
}

} // namespace

void materialstate::loadPreset(MATERIAL_TYPE type, SYSTEM::field<CORE::color>& emissive,
                               SYSTEM::field<CORE::color>& ambient, SYSTEM::field<CORE::color>& diffuse,
                               SYSTEM::field<CORE::color>& specular, SYSTEM::field<float>& shininess)
{
    if (type < 0 || type >= MT_COUNT)
        return;
    const materialPreset& p = presets[type];
    emissive.setValue(CORE::color(0, 0, 0, 0));
    ambient.setValue(presetColor(p.ambient));
    diffuse.setValue(presetColor(p.diffuse));
    specular.setValue(presetColor(p.specular));
    shininess.setValue(p.shininess);
}

void materialstate::setFrontMaterialType(MATERIAL_TYPE type)
{
    loadPreset(type, frontEmissive, frontAmbient, frontDiffuse, frontSpecular, frontShininess);
}

void materialstate::setBackMaterialType(MATERIAL_TYPE type)
{
    loadPreset(type, backEmissive, backAmbient, backDiffuse, backSpecular, backShininess);
}

void materialstate::setFrontAndBackMaterialType(MATERIAL_TYPE front, MATERIAL_TYPE back)
{
    setFrontMaterialType(front);
    setBackMaterialType(back);
}

fogState::fogState(bool enable_, FOG_TYPE fogType_, FOG_MODE mode_, const CORE::color& fogColor_,
                   SYSTEM::field<float> density_, SYSTEM::field<float> start_, SYSTEM::field<float> end_)
{
    set(enable_, fogType_, mode_, fogColor_, density_, start_, end_);
}

void materialstate::set(const materialstate& other)
{
    if (&other != this)
        other.clone(*this);
}

namespace
{

struct materialColor
{
    const char* name;
    SYSTEM::field<CORE::color> materialstate::*member;
};

// In the order of the XML form; the shininess attributes follow each face's four colours.
const materialColor frontColors[4] = {{"FrontEmissive", &materialstate::frontEmissive},
                                      {"FrontAmbient", &materialstate::frontAmbient},
                                      {"FrontDiffuse", &materialstate::frontDiffuse},
                                      {"FrontSpecular", &materialstate::frontSpecular}};
const materialColor backColors[4] = {{"BackEmissive", &materialstate::backEmissive},
                                     {"BackAmbient", &materialstate::backAmbient},
                                     {"BackDiffuse", &materialstate::backDiffuse},
                                     {"BackSpecular", &materialstate::backSpecular}};

} // namespace

bool materialstate::saveToXML(IO::XML::xmlNode* parent, const std::string& elementName) const
{
    if (!parent)
        return false;
    IO::XML::xmlElement* e = IO::XML::xmlElement(elementName).connect(parent, true);
    if (!e)
        return false;
    for (const materialColor& c : frontColors)
        (this->*c.member).cV().saveToXML(e, c.name, "Red", "Green", "Blue", "Alpha");
    e->setAttribute("FrontShininess", frontShininess.cV());
    for (const materialColor& c : backColors)
        (this->*c.member).cV().saveToXML(e, c.name, "Red", "Green", "Blue", "Alpha");
    e->setAttribute("BackShininess", backShininess.cV());
    return true;
}

bool materialstate::openFromXML(const IO::XML::xmlElement& element)
{
    float shininess = 0.0f;
    if (element.queryFloatValue("FrontShininess", shininess))
        frontShininess.setValue(shininess);
    if (element.queryFloatValue("BackShininess", shininess))
        backShininess.setValue(shininess);
    for (int i = 0; i < element.getSlavesCount(); ++i)
    {
        const IO::XML::xmlNode* child = element.getChildNode(i);
        if (!child || child->getType() != IO::XML::XML_ELEMENT)
            continue;
        const IO::XML::xmlElement& e = static_cast<const IO::XML::xmlElement&>(*child);
        for (const materialColor* list : {frontColors, backColors})
            for (int k = 0; k < 4; ++k)
                if (e.getValue() == list[k].name)
                    (this->*list[k].member).V().openFromXML(e, "Red", "Green", "Blue", "Alpha");
    }
    return true;
}

void fogState::set(bool enable_, FOG_TYPE fogType_, FOG_MODE mode_, const CORE::color& fogColor_,
                   SYSTEM::field<float> density_, SYSTEM::field<float> start_, SYSTEM::field<float> end_)
{
    density.setValue(density_.cV());
    start.setValue(start_.cV());
    end.setValue(end_.cV());
    fogColor = fogColor_;
    mode = mode_;
    fogType = fogType_;
    enable.setValue(enable_);
}

void fogState::clone(fogState& target) const
{
    target.set(enable.cV(), fogType, mode, fogColor, density.cV(), start.cV(), end.cV());
}

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
