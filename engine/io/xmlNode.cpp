#include "engine/io/xmlNode.h"

#include "engine/system/textEncoding.h"

#include <iterator>

namespace RIR
{
namespace IO
{
namespace XML
{

xmlNode::xmlNode() : type(XML_UNKNOWN) {}

xmlNode::xmlNode(XML_NODE_TYPE type_, const std::string& value_) : value(value_), type(type_) {}

xmlNode::xmlNode(const xmlNode& other) : SYSTEM::linker(other), value(other.value), type(other.type) {}

xmlNode& xmlNode::operator=(const xmlNode& other)
{
    value = other.value;
    type = other.type;
    return *this;
}

xmlNode::~xmlNode()
{
    // Each child is taken off the list before it goes, so the list stays valid
    // whatever the child's destructor does.
    while (!slaves.empty())
    {
        SYSTEM::linker* child = slaves.front();
        slaves.pop_front();
        if (xmlNode* node = dynamic_cast<xmlNode*>(child))
            delete node;
        else
            child->disconnect(this);
    }
}

xmlNode* xmlNode::findNode(const std::string& name)
{
    return const_cast<xmlNode*>(static_cast<const xmlNode*>(this)->findNode(name));
}

const xmlNode* xmlNode::findNode(const std::string& name) const
{
    for (const SYSTEM::linker* child : slaves)
    {
        const xmlNode* node = dynamic_cast<const xmlNode*>(child);
        if (node && node->getValue() == name)
            return node;
    }
    return nullptr;
}

xmlNode* xmlNode::getChildNode(int index)
{
    return dynamic_cast<xmlNode*>(getSlaveAtIndex(index));
}

const xmlNode* xmlNode::getChildNode(int index) const
{
    return dynamic_cast<const xmlNode*>(getSlaveAtIndex(index));
}

template <class N> N* xmlChildNode<N>::copy() const
{
    N* node = new N();
    cloneTo(node);
    return node;
}

template <class N>
N* xmlChildNode<N>::attachCopy(xmlNode* parent, xmlNode* sibling, placement where, bool linkValue)
{
    N* node = copy();
    SYSTEM::linker* attached = nullptr;
    if (parent && where == placement::LAST)
        attached = node->connectTo(parent, linkValue);
    else if (parent && sibling)
        attached = where == placement::BEFORE ? node->connectToBefore(parent, sibling, linkValue)
                                              : node->connectToAfter(parent, sibling, linkValue);
    if (attached)
        return node;
    delete node;
    return nullptr;
}

template <class N> N* xmlChildNode<N>::connect(xmlNode* parent, bool linkValue)
{
    return attachCopy(parent, nullptr, placement::LAST, linkValue);
}

template <class N> N* xmlChildNode<N>::connectBefore(xmlNode* parent, xmlNode* sibling, bool linkValue)
{
    return attachCopy(parent, sibling, placement::BEFORE, linkValue);
}

template <class N> N* xmlChildNode<N>::connectAfter(xmlNode* parent, xmlNode* sibling, bool linkValue)
{
    return attachCopy(parent, sibling, placement::AFTER, linkValue);
}

template class xmlChildNode<xmlElement>;
template class xmlChildNode<xmlText>;
template class xmlChildNode<xmlComment>;
template class xmlChildNode<xmlDeclaration>;

// --- xmlElement ---

xmlElement::xmlElement() : xmlChildNode(XML_ELEMENT, std::string()) {}

xmlElement::xmlElement(const std::string& name) : xmlChildNode(XML_ELEMENT, name) {}

xmlElement::xmlElement(const xmlElement& other) : xmlChildNode(other)
{
    other.cloneTo(this);
}

xmlElement& xmlElement::operator=(const xmlElement& other)
{
    if (this == &other)
        return *this;
    xmlNode::operator=(other);
    attributes.clear();
    other.cloneTo(this);
    return *this;
}

xmlElement::~xmlElement() = default;

void xmlElement::setAttribute(const xmlAttribute& attribute)
{
    std::unique_ptr<xmlAttribute> copy(new xmlAttribute());
    attribute.cloneTo(copy.get());
    attributes[copy->getName()] = std::move(copy);
}

void xmlElement::setAttribute(const std::string& name, const std::string& value_)
{
    // Made in place: documents are read through here, one call per attribute.
    std::unique_ptr<xmlAttribute>& slot = attributes[name];
    slot.reset(new xmlAttribute(name, value_));
}

void xmlElement::setAttribute(const std::string& name, const std::wstring& value_)
{
    setAttribute(xmlAttribute(name, value_));
}

void xmlElement::setAttribute(const std::string& name, int value_)
{
    setAttribute(xmlAttribute(name, value_));
}

void xmlElement::setAttribute(const std::string& name, unsigned int value_)
{
    setAttribute(xmlAttribute(name, value_));
}

void xmlElement::setAttribute(const std::string& name, float value_)
{
    setAttribute(xmlAttribute(name, value_));
}

void xmlElement::setAttribute(const std::string& name, double value_)
{
    setAttribute(xmlAttribute(name, value_));
}

const xmlAttribute* xmlElement::getAttribute(const std::string& name) const
{
    const auto it = attributes.find(name);
    return it == attributes.end() ? nullptr : it->second.get();
}

const xmlAttribute* xmlElement::getAttribute(int index) const
{
    if (index < 0 || index >= getAttributesCount())
        return nullptr;
    return std::next(attributes.begin(), index)->second.get();
}

int xmlElement::getAttributesCount() const
{
    return static_cast<int>(attributes.size());
}

bool xmlElement::isAttribute(const std::string& name) const
{
    return getAttribute(name) != nullptr;
}

const std::string& xmlElement::getAttributeValue(const std::string& name) const
{
    const xmlAttribute* a = getAttribute(name);
    return a ? a->getValue() : emptyText;
}

const std::wstring& xmlElement::getAttributeValueW(const std::string& name) const
{
    wideValue.clear();
    if (const xmlAttribute* a = getAttribute(name))
        GUI::convertUtf8ToUnicode(a->getValue(), wideValue);
    return wideValue;
}

bool xmlElement::queryIntValue(const std::string& name, int& out) const
{
    const xmlAttribute* a = getAttribute(name);
    return a && a->queryIntValue(out);
}

bool xmlElement::queryLongValue(const std::string& name, long& out) const
{
    const xmlAttribute* a = getAttribute(name);
    return a && a->queryLongValue(out);
}

bool xmlElement::queryUnsignedIntValue(const std::string& name, unsigned int& out) const
{
    const xmlAttribute* a = getAttribute(name);
    return a && a->queryUnsignedIntValue(out);
}

bool xmlElement::queryFloatValue(const std::string& name, float& out) const
{
    const xmlAttribute* a = getAttribute(name);
    return a && a->queryFloatValue(out);
}

bool xmlElement::queryDoubleValue(const std::string& name, double& out) const
{
    const xmlAttribute* a = getAttribute(name);
    return a && a->queryDoubleValue(out);
}

void xmlElement::cloneTo(xmlElement* target) const
{
    if (!target || target == this)
        return;
    target->value = value;
    for (const auto& entry : attributes)
        target->setAttribute(*entry.second);
}

// --- xmlText, xmlComment, xmlDeclaration ---

xmlText::xmlText() : xmlChildNode(XML_TEXT, std::string()) {}

xmlText::xmlText(const std::string& text) : xmlChildNode(XML_TEXT, text) {}

void xmlText::cloneTo(xmlText* target) const
{
    if (target)
        target->value = value;
}

xmlComment::xmlComment() : xmlChildNode(XML_COMMENT, std::string()) {}

xmlComment::xmlComment(const std::string& text) : xmlChildNode(XML_COMMENT, text) {}

void xmlComment::cloneTo(xmlComment* target) const
{
    if (target)
        target->value = value;
}

xmlDeclaration::xmlDeclaration() : xmlChildNode(XML_DECLARATION, std::string()) {}

xmlDeclaration::xmlDeclaration(const std::string& version_, const std::string& encoding_,
                               const std::string& standalone_)
    : xmlChildNode(XML_DECLARATION, std::string()), version(version_), encoding(encoding_),
      standalone(standalone_)
{
}

xmlDeclaration::xmlDeclaration(const char* version_, const char* encoding_, const char* standalone_)
    : xmlDeclaration(std::string(version_ ? version_ : ""), std::string(encoding_ ? encoding_ : ""),
                     std::string(standalone_ ? standalone_ : ""))
{
}

void xmlDeclaration::cloneTo(xmlDeclaration* target) const
{
    if (!target)
        return;
    target->value = value;
    target->version = version;
    target->encoding = encoding;
    target->standalone = standalone;
}

} // namespace XML
} // namespace IO
} // namespace RIR
