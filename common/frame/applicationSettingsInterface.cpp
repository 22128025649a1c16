#include "common/frame/applicationSettingsInterface.h"

#include "common/frame/frameXml.h"
#include "engine/io/xmlDocument.h"
#include "platform/fileSystem.h"

#include <cstdlib>
#include <iostream>

using namespace RIR;
using RIR::CORE::color;
using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using RIR::RENDERING::RENDERSTATE::materialstate;
using settings = applicationSettingsInterface;

namespace
{

// A stored member and its key.
template <class T> struct key
{
    const char* name;
    T settings::*member;
};
using materialKey = key<materialstate>;
using fieldColorKey = key<SYSTEM::field<color>>;
using plainColorKey = key<color>;

// In the order they are written.
const materialKey MATERIALS[] = {
    {"FaceMaterial", &settings::FaceMaterial},
    {"FaceMaterialFixed", &settings::FaceMaterialFixed},
    {"FaceMaterialFloating", &settings::FaceMaterialFloating},
    {"FaceMaterialPutty", &settings::FaceMaterialPutty},
    {"FaceMaterialScanHolder", &settings::FaceMaterialScanHolder},
    {"FaceMaterialWaxup", &settings::FaceMaterialWaxup},
    {"FaceMaterialTooth", &settings::FaceMaterialTooth},
    {"FaceMaterialGengiva", &settings::FaceMaterialGengiva},
    {"FaceMaterialClearAligner", &settings::FaceMaterialClearAligner},
    {"FaceMaterialSB", &settings::FaceMaterialSB},
    {"FaceMaterialNaturalColor", &settings::FaceMaterialNaturalColor},
    {"FaceMaterialSelectedTooth", &settings::FaceMaterialSelectedTooth},
    {"FaceMaterialLabel3D", &settings::FaceMaterialLabel3D},
    {"FaceMaterialAttachment", &settings::FaceMaterialAttachment},
    {"FaceMaterialBracket", &settings::FaceMaterialBracket},
    {"FaceMaterialSelectedAttachment", &settings::FaceMaterialSelectedAttachment},
};

const fieldColorKey BACKGROUNDS[] = {
    {"COLOR_DEFAULT_BK0", &settings::COLOR_DEFAULT_BK0},
    {"COLOR_DEFAULT_BK1", &settings::COLOR_DEFAULT_BK1},
    {"COLOR_BK0", &settings::COLOR_BK0},
    {"COLOR_BK1", &settings::COLOR_BK1},
};

const fieldColorKey OTHER_FIELD_COLORS[] = {
    {"FaceMaterialDefaultColor", &settings::FaceMaterialDefaultColor},
    {"ToothMovementOutOfRange", &settings::ToothMovementOutOfRange},
};

const plainColorKey PLAIN_COLORS[] = {
    {"EdgeColor", &settings::EdgeColor},
    {"PointColor", &settings::PointColor},
    {"SelFaceColor", &settings::SelFaceColor},
};

const plainColorKey LIGHTS[] = {
    {"LightAmbient", &settings::LightAmbient},
    {"LightDiffuse", &settings::LightDiffuse},
    {"LightSpecular", &settings::LightSpecular},
};

// Each channel from its attribute; an absent one reads as 0.
color readColor(const xmlElement& element)
{
    color c(0, 0, 0, 0);
    c.openFromXML(element, "Red", "Green", "Blue", "Alpha");
    return c;
}

void writeColor(xmlElement* parent, const std::string& name, const color& c)
{
    c.saveToXML(parent, name, "Red", "Green", "Blue", "Alpha");
}

void setFront(materialstate& m, const color& emissive, const color& ambient, const color& diffuse, float shininess)
{
    m.frontEmissive.setValue(emissive);
    m.frontAmbient.setValue(ambient);
    m.frontDiffuse.setValue(diffuse);
    m.frontShininess.setValue(shininess);
}

// Emissive, ambient, diffuse and shininess; the back specular colour stays.
void backFromFront(materialstate& m)
{
    m.backEmissive.setValue(m.frontEmissive.cV());
    m.backAmbient.setValue(m.frontAmbient.cV());
    m.backDiffuse.setValue(m.frontDiffuse.cV());
    m.backShininess.setValue(m.frontShininess.cV());
}

void setBothSides(materialstate& m, const color& ambient, const color& diffuse, float shininess)
{
    setFront(m, color(0, 0, 0, 0), ambient, diffuse, shininess);
    backFromFront(m);
}

} // namespace

applicationSettingsInterface::applicationSettingsInterface() : ZelvarFolderData(defaultZelvarFolderData())
{
    applicationSettingsInterface::setDefaultValue();
}

std::string applicationSettingsInterface::defaultZelvarFolderData()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/ZelvarData";
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/ZelvarData";
    return "ZelvarData";
}

void applicationSettingsInterface::setDefaultValue()
{
    Language = 0;
    MaxFnImportModel.setValue(180000u);
    AboutWindowSettings.EnableCustomColor.setValue(false);
    AboutWindowSettings.COLOR_BK0.setValue(color(0, 0, 0, 255));
    AboutWindowSettings.COLOR_BK1.setValue(color(0, 0, 0, 255));
    ToothMaxMovement.setValue(4.0f);
    AlignerClearance.setValue(0.05f);
    COLOR_DEFAULT_BK0.setValue(color(179, 209, 237, 255));
    COLOR_DEFAULT_BK1.setValue(color(255, 255, 255, 255));
    COLOR_BK0.setValue(COLOR_DEFAULT_BK0.cV());
    COLOR_BK1.setValue(COLOR_DEFAULT_BK1.cV());
    BackgroundTheme.setValue("bk1.png");
    ToothMovementOutOfRange.setValue(color(255, 128, 128, 255));
    FaceMaterialDefaultColor.setValue(color(180, 180, 180, 255));
    setDefaultFaceMaterial(FaceMaterial);
    EdgeColor = color(50, 50, 50, 255);
    PointColor = color(50, 50, 50, 255);
    LightAmbient = color(0, 0, 0, 255);
    LightDiffuse = color(255, 255, 255, 255);
    LightSpecular = color(0, 0, 0, 255);
    const color none(0, 0, 0, 0);
    setFront(FaceMaterialFixed, none, color(85, 66, 60, 255), color(255, 200, 200, 255), 0.0f);
    setFront(FaceMaterialFloating, none, color(66, 85, 60, 255), color(200, 255, 200, 255), 0.0f);
    setBothSides(FaceMaterialNaturalColor, color(80, 80, 80, 255), color(255, 255, 255, 255), 20.0f);
    setBothSides(FaceMaterialPutty, color(169, 219, 246, 255), color(169, 219, 246, 255), 20.0f);
    setBothSides(FaceMaterialScanHolder, color(50, 50, 50, 255), color(50, 50, 50, 255), 20.0f);
    setBothSides(FaceMaterialWaxup, color(200, 200, 200, 255), color(200, 200, 200, 255), 20.0f);
    setBothSides(FaceMaterialTooth, color(200, 200, 200, 255), color(200, 200, 200, 255), 0.0f);
    setBothSides(FaceMaterialGengiva, color(202, 144, 144, 255), color(202, 144, 144, 255), 20.0f);
    setBothSides(FaceMaterialClearAligner, color(94, 174, 255, 255), color(94, 174, 244, 255), 20.0f);
    setBothSides(FaceMaterialSB, color(130, 130, 130, 255), color(130, 130, 130, 255), 102.0f);
    setBothSides(FaceMaterialSelectedTooth, color(128, 200, 255, 155), color(128, 200, 255, 155), 20.0f);
    FaceMaterialSelectedTooth.backShininess.setValue(0.0f);
    setBothSides(FaceMaterialLabel3D, color(34, 177, 76, 255), color(34, 177, 76, 255), 20.0f);
    setBothSides(FaceMaterialAttachment, color(240, 146, 85, 255), color(240, 146, 85, 255), 20.0f);
    setBothSides(FaceMaterialBracket, color(185, 198, 227, 255), color(185, 198, 227, 255), 80.0f);
    FaceMaterialSelectedAttachment.set(FaceMaterialSelectedTooth);
    SelFaceColor = color(255, 50, 50, 150);
    update.setDefaultValue();
    setDefaultVolatileValue();
}

void applicationSettingsInterface::setDefaultFaceMaterial(materialstate& material) const
{
    buildFaceMaterialFromColor(material, FaceMaterialDefaultColor.cV());
}

void applicationSettingsInterface::buildFaceMaterialFromColor(materialstate& material, const color& diffuse) const
{
    const color none(0, 0, 0, 0);
    setFront(material, none, color(50, 50, 50, 255), diffuse, 0.0f);
    material.frontSpecular.setValue(none);
    backFromFront(material);
    material.backSpecular.setValue(none);
}

void applicationSettingsInterface::setDefaultVolatileValue()
{
    trackballVisible.setValue(false);
}

void applicationSettingsInterface::setMeshRenderFlags(MESH::meshInterface::RENDER_FLAGS flag)
{
    SYSTEM::flags<int> bits = meshRenderFlags.cV();
    bits.setFlag(flag, !bits.isFlagSet(flag));
    const int shown = MESH::meshInterface::RENDER_FACES | MESH::meshInterface::RENDER_EDGES |
                      MESH::meshInterface::RENDER_POINTS;
    if (bits.isNotFlagSet(shown))
        bits.setFlag(MESH::meshInterface::RENDER_FACES);
    meshRenderFlags.setValue(bits);
}

void applicationSettingsInterface::onNew()
{
    setDefaultVolatileValue();
    meshShading.setValue(0ul);
    SYSTEM::flags<int> bits = meshRenderFlags.cV();
    bits.setFlag(MESH::meshInterface::RENDER_FACES);
    meshRenderFlags.setValue(bits);
}

bool applicationSettingsInterface::readFromXmlFile(const std::string&)
{
    return true;
}

bool applicationSettingsInterface::writeToXmlFile(const std::string&) const
{
    return true;
}

bool applicationSettingsInterface::writeCommonAttribs(xmlElement* element) const
{
    if (!element)
        return true;
    element->setAttribute("Language", Language);
    element->setAttribute("MaxFnImportModel", MaxFnImportModel.cV());
    element->setAttribute("ZelvarFolderData", ZelvarFolderData);
    element->setAttribute("CrownNumeration", int(CrownNumeration.cV()));
    element->setAttribute("BackgroundTheme", BackgroundTheme.cV());
    element->setAttribute("HelpFilename", HelpFilename.cV());
    element->setAttribute("CustomizationId", CustomizationId);
    element->setAttribute("ToothMaxMovement", ToothMaxMovement.cV());
    element->setAttribute("AlignerClearance", AlignerClearance.cV());
    for (const fieldColorKey& k : BACKGROUNDS)
        writeColor(element, k.name, (this->*k.member).cV());
    xmlElement about("AboutWindowSettings");
    about.setAttribute("EnableCustomColor", AboutWindowSettings.EnableCustomColor.cV() ? 1 : 0);
    xmlElement* aboutIn = about.connect(element, true);
    writeColor(aboutIn, "COLOR_BK0", AboutWindowSettings.COLOR_BK0.cV());
    writeColor(aboutIn, "COLOR_BK1", AboutWindowSettings.COLOR_BK1.cV());
    writeColor(element, "FaceMaterialDefaultColor", FaceMaterialDefaultColor.cV());
    for (const materialKey& k : MATERIALS)
        (this->*k.member).saveToXML(element, k.name);
    xmlElement* light = xmlElement("LIGHT").connect(element, true);
    for (const plainColorKey& k : LIGHTS)
        writeColor(light, k.name, this->*k.member);
    for (const plainColorKey& k : PLAIN_COLORS)
        writeColor(element, k.name, this->*k.member);
    writeColor(element, "ToothMovementOutOfRange", ToothMovementOutOfRange.cV());
    return true;
}

bool applicationSettingsInterface::readCommonAttribs(xmlElement* element)
{
    Language = 0;
    CrownNumeration.setValue(0ul);
    if (!element)
        return true;
    int number = 0;
    if (element->queryIntValue("Language", number))
        Language = number < 0 ? 0 : number;
    unsigned int count = 0;
    if (element->queryUnsignedIntValue("MaxFnImportModel", count))
        MaxFnImportModel.setValue(count);
    const std::string folder = element->getAttributeValue("ZelvarFolderData");
    if (folder.empty())
        std::cout << "no zelvarFolderData default: " << ZelvarFolderData << std::endl;
    else if (PLATFORM::isFolder(folder))
    {
        ZelvarFolderData = folder;
        std::cout << "zelvarFolderData exists: " << ZelvarFolderData << std::endl;
    }
    else
        std::cout << "zelvarFolderData no exists default: " << ZelvarFolderData << std::endl;
    // Only the two numberings exist; anything else would index past the crown tables.
    if (element->queryIntValue("CrownNumeration", number) && (number == 0 || number == 1))
        CrownNumeration.setValue(static_cast<unsigned long>(number));
    BackgroundTheme.setValue(element->getAttributeValue("BackgroundTheme"));
    HelpFilename.setValue(element->getAttributeValue("HelpFilename"));
    CustomizationId = element->getAttributeValue("CustomizationId");

    const xmlElement* light = nullptr;
    for (int i = 0; element->getChildNode(i); ++i)
    {
        const xmlElement* child = childElementAt(*element, i);
        if (!child)
            continue;
        const std::string& name = child->getValue();
        bool known = false;
        for (const fieldColorKey& k : BACKGROUNDS)
            if (name == k.name)
                (this->*k.member).setValue(readColor(*child)), known = true;
        for (const fieldColorKey& k : OTHER_FIELD_COLORS)
            if (name == k.name)
                (this->*k.member).setValue(readColor(*child)), known = true;
        for (const plainColorKey& k : PLAIN_COLORS)
            if (name == k.name)
                this->*k.member = readColor(*child), known = true;
        for (const materialKey& k : MATERIALS)
            if (name == k.name)
                (this->*k.member).openFromXML(*child), known = true;
        if (known)
            continue;
        if (name == "LIGHT")
            light = child;
        else if (name == "AboutWindowSettings")
        {
            if (child->queryIntValue("EnableCustomColor", number))
                AboutWindowSettings.EnableCustomColor.setValue(number != 0);
            if (const xmlElement* c = findChildElement(*child, "COLOR_BK0"))
                AboutWindowSettings.COLOR_BK0.setValue(readColor(*c));
            if (const xmlElement* c = findChildElement(*child, "COLOR_BK1"))
                AboutWindowSettings.COLOR_BK1.setValue(readColor(*c));
        }
    }
    if (light)
        for (int i = 0; light->getChildNode(i); ++i)
            if (const xmlElement* child = childElementAt(*light, i))
                for (const plainColorKey& k : LIGHTS)
                    if (child->getValue() == k.name)
                        this->*k.member = readColor(*child);
    float movement = ToothMaxMovement.cV();
    if (element->queryFloatValue("ToothMaxMovement", movement))
        ToothMaxMovement.setValue(movement);
    // A clearance below 0 or not a number keeps the one before.
    float clearance = AlignerClearance.cV();
    if (element->queryFloatValue("AlignerClearance", clearance) && clearance >= 0.0f && clearance < 10.0f)
        AlignerClearance.setValue(clearance);
    return true;
}

bool applicationSettingsInterface::readCommonFile(const std::string& path, const std::string& rootName)
{
    setDefaultValue();
    xmlDocument doc;
    if (!doc.readFromFile(path))
        return false;
    const xmlElement* root = findChildElement(doc, rootName);
    if (!root)
        return false;
    return readCommonAttribs(const_cast<xmlElement*>(root));
}

bool applicationSettingsInterface::writeCommonFile(const std::string& path, const std::string& rootName) const
{
    xmlDocument doc;
    IO::XML::xmlDeclaration("1.0", "UTF-8", "").connect(&doc, true);
    xmlElement* root = xmlElement(rootName).connect(&doc, true);
    return root && writeCommonAttribs(root) && doc.writeToFile(path);
}
