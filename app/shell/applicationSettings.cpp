#include "app/shell/applicationSettings.h"

#include "common/frame/frameXml.h"
#include "engine/io/xmlDocument.h"

using RIR::CORE::color;
using RIR::IO::XML::xmlComment;
using RIR::IO::XML::xmlDeclaration;
using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using RIR::RENDERING::RENDERSTATE::materialstate;

namespace
{

const char* const ROOT = "settings";
const char* const POLYLINE_SIMPLIFY = "PolylineSimplify";

// The blend materials, in the order they are written.
struct blendKey
{
    const char* name;
    materialstate applicationSettings::*member;
    color shade;
};
const blendKey BLENDS[] = {
    {"MATERIAL_BLEND_ANTAGONIST", &applicationSettings::MATERIAL_BLEND_ANTAGONIST, color(255, 200, 128, 155)},
    {"MATERIAL_BLEND_BASE", &applicationSettings::MATERIAL_BLEND_BASE, color(128, 200, 255, 155)},
};

// A see-through shade on both sides: no emission, shininess 20 in front and none behind; the specular
// colours stay.
void setBlendMaterial(materialstate& m, const color& shade)
{
    const color none(0, 0, 0, 0);
    for (RIR::SYSTEM::field<color>* emissive : {&m.frontEmissive, &m.backEmissive})
        emissive->setValue(none);
    for (RIR::SYSTEM::field<color>* c : {&m.frontAmbient, &m.frontDiffuse, &m.backAmbient, &m.backDiffuse})
        c->setValue(shade);
    m.frontShininess.setValue(20.0f);
    m.backShininess.setValue(0.0f);
}

} // namespace

applicationSettings::applicationSettings()
{
    applicationSettings::setDefaultValue();
}

applicationSettings::~applicationSettings() = default;

void applicationSettings::setDefaultValue()
{
    applicationSettingsInterface::setDefaultValue();
    Language = 0;
    CrownNumeration.setValue(FDI_NUMERATION);
    PolylineSimplify.setValue(0.3f);
    setDefaultFaceMaterial(FaceMaterial);
    for (const blendKey& k : BLENDS)
        setBlendMaterial(this->*k.member, k.shade);
    setDefaultVolatileValue();
}

void applicationSettings::onNew()
{
    setDefaultVolatileValue();
}

bool applicationSettings::readFromXmlFile(const std::string& path)
{
    setDefaultValue();
    xmlDocument doc;
    if (!doc.readFromFile(path))
        return false;
    const xmlElement* root = findChildElement(doc, ROOT);
    if (!root)
    {
        setDefaultValue();
        return false;
    }
    readCommonAttribs(const_cast<xmlElement*>(root));
    float simplify = 0.0f;
    if (root->queryFloatValue(POLYLINE_SIMPLIFY, simplify))
        PolylineSimplify.setValue(simplify);
    for (int i = 0; root->getChildNode(i); ++i)
        if (const xmlElement* child = childElementAt(*root, i))
            for (const blendKey& k : BLENDS)
                if (child->getValue() == k.name)
                    (this->*k.member).openFromXML(*child);
    return true;
}

bool applicationSettings::writeToXmlFile(const std::string& path) const
{
    xmlDocument doc;
    // The declaration opens the file: XML allows nothing before it, a comment neither.
    xmlDeclaration("1.0", "", "").connect(&doc, true);
    xmlComment("Settings").connect(&doc, true);
    xmlElement* root = xmlElement(ROOT).connect(&doc, true);
    if (!root)
        return false;
    writeCommonAttribs(root);
    root->setAttribute(POLYLINE_SIMPLIFY, PolylineSimplify.cV());
    for (const blendKey& k : BLENDS)
        (this->*k.member).saveToXML(root, k.name);
    return doc.writeToFile(path);
}
