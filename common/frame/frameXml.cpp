#include "common/frame/frameXml.h"

using namespace RIR::IO::XML;

const xmlElement* childElementAt(const xmlNode& parent, int i)
{
    const xmlNode* n = parent.getChildNode(i);
    return n && n->getType() == XML_ELEMENT ? static_cast<const xmlElement*>(n) : nullptr;
}

const xmlElement* findChildElement(const xmlNode& parent, const std::string& name)
{
    for (int i = 0; parent.getChildNode(i); ++i)
        if (const xmlElement* e = childElementAt(parent, i))
            if (e->getValue() == name)
                return e;
    return nullptr;
}
