#include "app/setup/virtualSetupDescriptor.h"

#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/io/xmlNode.h"

namespace
{

using RIR::IO::XML::xmlComment;
using RIR::IO::XML::xmlElement;
using RIR::IO::XML::xmlNode;
using RIR::IO::XML::xmlText;

// Copies of every element, text and comment below source, in order, as children of target.
void copyChildren(const xmlNode& source, xmlNode* target)
{
    for (int i = 0; i < source.getSlavesCount(); ++i)
    {
        const xmlNode* child = source.getChildNode(i);
        if (!child)
            continue;
        switch (child->getType())
        {
        case RIR::IO::XML::XML_ELEMENT:
            if (xmlElement* copy = xmlElement(static_cast<const xmlElement&>(*child)).connect(target, true))
                copyChildren(*child, copy);
            break;
        case RIR::IO::XML::XML_TEXT:
            xmlText(child->getValue()).connect(target, true);
            break;
        case RIR::IO::XML::XML_COMMENT:
            xmlComment(child->getValue()).connect(target, true);
            break;
        default:
            break;
        }
    }
}

std::unique_ptr<xmlElement> deepCopy(const xmlElement* source)
{
    if (!source)
        return nullptr;
    std::unique_ptr<xmlElement> copy(new xmlElement(*source));
    copyChildren(*source, copy.get());
    return copy;
}

} // namespace

const char* const virtualSetupDescriptor::ELEMENT_NAME = "VirtualSetup";

virtualSetupDescriptor::virtualSetupDescriptor() = default;

virtualSetupDescriptor::virtualSetupDescriptor(const virtualSetupDescriptor& other)
    : stepDataBase(other), kept(deepCopy(other.kept.get()))
{
}

virtualSetupDescriptor& virtualSetupDescriptor::operator=(const virtualSetupDescriptor& other)
{
    if (this != &other)
        kept = deepCopy(other.kept.get());
    return *this;
}

virtualSetupDescriptor::~virtualSetupDescriptor() = default;

void virtualSetupDescriptor::reset()
{
    kept.reset();
}

bool virtualSetupDescriptor::saveToXML(xmlElement* parent, const std::string&, callBack*)
{
    if (!parent)
        return false;
    if (!kept)
        return true;
    xmlElement* copy = xmlElement(*kept).connect(parent, true);
    if (!copy)
        return false;
    copyChildren(*kept, copy);
    return true;
}

bool virtualSetupDescriptor::saveCopyToXML(xmlElement* parent, const std::string& folder, std::vector<std::string>&,
                                           callBack* progress)
{
    return saveToXML(parent, folder, progress);
}

bool virtualSetupDescriptor::openFromXML(const xmlElement* element)
{
    reset();
    if (!element)
        return true;
    kept = deepCopy(RIR::MESH::EDITING::MODIFIER::polylineDescriptor::childElement(*element, ELEMENT_NAME));
    return true;
}

void virtualSetupDescriptor::copyTo(virtualSetupDescriptor& target, std::vector<std::string>&) const
{
    if (this != &target)
        target.kept = deepCopy(kept.get());
}
