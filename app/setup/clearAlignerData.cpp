#include "app/setup/clearAlignerData.h"

#include "engine/io/xmlNode.h"

const char* const clearAlignerData::ELEMENT_NAME = "ClearAligner";

clearAlignerData::clearAlignerData()
{
    reset();
}

void clearAlignerData::reset()
{
    trimLines.clear();
    undoStacks.clear();
    models.reset();
    thickness = 0.0f;
}

bool clearAlignerData::isComputed() const
{
    return models.isComplete();
}

bool clearAlignerData::loadModels(applicationInterface* app, const std::string& folder, callBack* progress)
{
    return models.loadModels(app, folder, progress, true);
}

bool clearAlignerData::saveToXML(xmlElement* parent, const std::string& folder, callBack*)
{
    xmlElement* element = parent ? xmlElement(ELEMENT_NAME).connect(parent, true) : nullptr;
    return element && models.saveToXML(element, folder, "c_aligner_", ELEMENT_NAME, false);
}

bool clearAlignerData::saveCopyToXML(xmlElement* parent, const std::string& folder,
                                     std::vector<std::string>& files) const
{
    xmlElement* element = parent ? xmlElement(ELEMENT_NAME).connect(parent, true) : nullptr;
    return element && models.saveCopyToXML(element, folder, files, "c_aligner_", ELEMENT_NAME, false);
}

bool clearAlignerData::openFromXML(const xmlElement* parent)
{
    reset();
    const xmlElement* element =
        parent ? RIR::MESH::EDITING::MODIFIER::polylineDescriptor::childElement(*parent, ELEMENT_NAME) : nullptr;
    return !element || models.openFromXML(element, ELEMENT_NAME);
}

void clearAlignerData::copyTo(clearAlignerData& target, std::vector<std::string>& files) const
{
    if (this == &target)
        return;
    models.copyTo(target.models, files);
    target.thickness = thickness.cV();
}
