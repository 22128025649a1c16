#include "app/segmentation/rootDescriptor.h"

#include "engine/io/xmlNode.h"

rootDescriptor::rootDescriptor()
{
    reset();
}

void rootDescriptor::reset()
{
    model.reset();
    type = 0;
    length = 10.0f;
}

bool rootDescriptor::isComputed() const
{
    return type == 0 || model.isPresent(0);
}

bool rootDescriptor::loadModels(applicationInterface* app, const std::string& folder, callBack* progress)
{
    return model.loadModels(app, folder, progress, true);
}

bool rootDescriptor::saveToXML(xmlElement* parent, const std::string&, callBack*)
{
    if (!parent)
        return false;
    RIR::IO::XML::xmlElement element("rootDescriptor");
    element.setAttribute("Type", type);
    element.setAttribute("Length", length.cV());
    return element.connect(parent, true) != nullptr;
}

bool rootDescriptor::saveCopyToXML(xmlElement* parent, const std::string& folder, std::vector<std::string>&,
                                   callBack* progress)
{
    return saveToXML(parent, folder, progress);
}

bool rootDescriptor::openFromXML(const xmlElement* element)
{
    reset();
    if (!element)
        return true;
    element->queryIntValue("Type", type);
    float readLength = 0;
    if (element->queryFloatValue("Length", readLength))
        length = readLength;
    return true;
}

void rootDescriptor::copyTo(rootDescriptor& target, std::vector<std::string>&) const
{
    target.type = type;
    target.length = length.cV();
    target.model = model;
}
