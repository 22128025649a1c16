// The nodes of the engine's XML document tree: elements, texts, comments and declarations.
#pragma once

#include "engine/io/xmlAttribute.h"
#include "engine/system/linker.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace RIR
{
namespace IO
{
namespace XML
{
namespace detail
{
struct treeBuilder;
}

enum XML_NODE_TYPE : std::int32_t
{
    XML_DOCUMENT = 0,
    XML_ELEMENT = 1,
    XML_COMMENT = 2,
    XML_TEXT = 3,
    XML_DECLARATION = 4,
    XML_UNKNOWN = 5
};

// A node's children are its linker slaves, in order, and it owns them: every
// node of a tree but the root is a heap copy made by connect, connectBefore or
// connectAfter, while the node those are called on stays with the caller.
//
//   xmlDocument doc;
//   xmlElement* root = xmlElement("ROOT").connect(&doc, true);
//   xmlElement item("ITEM");
//   item.setAttribute("X", 1.5f);   // set before connecting: the copy takes it
//   item.connect(root, true);
//
// A subtree is built top-down through the returned nodes; changing the
// temporary afterwards does not reach the tree.
class xmlNode : public SYSTEM::linker
{
public:
    // Empty value, XML_UNKNOWN.
    xmlNode();
    // Value and kind; never children or links.
    xmlNode(const xmlNode& other);
    // Value and kind; this node keeps its own children and parent.
    xmlNode& operator=(const xmlNode& other);
    // Destroys the children, first to last, then leaves the parent.
    ~xmlNode() override;

    virtual XML_NODE_TYPE getType() const { return type; }
    // Tag name, comment or character data, markup escapes resolved.
    virtual const std::string& getValue() const { return value; }

    // The first direct child of any kind whose value equals name byte for byte.
    xmlNode* findNode(const std::string& name);
    const xmlNode* findNode(const std::string& name) const;
    // The child at index (getSlaveAtIndex) as a node; null out of range.
    xmlNode* getChildNode(int index);
    const xmlNode* getChildNode(int index) const;

protected:
    xmlNode(XML_NODE_TYPE type, const std::string& value);

    // The document reader links the nodes it makes on the heap as they are, without a copy.
    friend struct detail::treeBuilder;

    std::string value;
    XML_NODE_TYPE type;
};

// The copying operations shared by every kind of child node. N is the node's
// own class; each returns the new heap node, or null when it was refused (no
// parent, or a sibling that is missing or not a child of parent), in which
// case the copy is deleted again.
template <class N> class xmlChildNode : public xmlNode
{
public:
    // A heap copy (by cloneTo) as the last child of parent.
    virtual N* connect(xmlNode* parent, bool linkValue);
    // The same, just before or just after sibling.
    virtual N* connectBefore(xmlNode* parent, xmlNode* sibling, bool linkValue);
    virtual N* connectAfter(xmlNode* parent, xmlNode* sibling, bool linkValue);
    virtual void cloneTo(N* target) const = 0;

protected:
    using xmlNode::xmlNode;

private:
    enum class placement
    {
        LAST,
        BEFORE,
        AFTER
    };
    N* copy() const;
    N* attachCopy(xmlNode* parent, xmlNode* sibling, placement where, bool linkValue);
};

class xmlElement : public xmlChildNode<xmlElement>
{
public:
    explicit xmlElement(const std::string& name);
    // Name and attributes; never children or links.
    xmlElement(const xmlElement& other);
    // Name and attributes (all of them replaced); children and parent stay.
    xmlElement& operator=(const xmlElement& other);
    ~xmlElement() override;

    // Stores a copy under its name, replacing an attribute of that name.
    void setAttribute(const xmlAttribute& attribute);
    void setAttribute(const std::string& name, const std::string& value);
    void setAttribute(const std::string& name, const std::wstring& value);
    void setAttribute(const std::string& name, int value);
    void setAttribute(const std::string& name, unsigned int value);
    void setAttribute(const std::string& name, float value);
    void setAttribute(const std::string& name, double value);

    // Attributes are kept in byte order of their names ("X" before "a",
    // "fM00" before "fM01"), which is also the order they are written in.
    const xmlAttribute* getAttribute(const std::string& name) const;
    // Null unless 0 <= index < getAttributesCount().
    const xmlAttribute* getAttribute(int index) const;
    int getAttributesCount() const;
    bool isAttribute(const std::string& name) const;
    // The value, or an empty text when the attribute is missing.
    const std::string& getAttributeValue(const std::string& name) const;
    // The value as a wide string, empty when missing. The reference is the
    // element's own buffer, overwritten by the next call on this element.
    const std::wstring& getAttributeValueW(const std::string& name) const;

    // False for a missing attribute (out untouched), else the attribute's query.
    bool queryIntValue(const std::string& name, int& out) const;
    bool queryLongValue(const std::string& name, long& out) const;
    bool queryUnsignedIntValue(const std::string& name, unsigned int& out) const;
    bool queryFloatValue(const std::string& name, float& out) const;
    bool queryDoubleValue(const std::string& name, double& out) const;

    // target takes this name and every attribute of this; attributes of other
    // names stay, children are not copied.
    void cloneTo(xmlElement* target) const override;

private:
    friend class xmlChildNode<xmlElement>;
    xmlElement();

    std::map<std::string, std::unique_ptr<xmlAttribute>> attributes;
    std::string emptyText;
    mutable std::wstring wideValue;
};

class xmlText : public xmlChildNode<xmlText>
{
public:
    xmlText();
    explicit xmlText(const std::string& text);
    void setText(const std::string& text) { value = text; }

    void cloneTo(xmlText* target) const override;
};

// The text without the comment markers.
class xmlComment : public xmlChildNode<xmlComment>
{
public:
    xmlComment();
    explicit xmlComment(const std::string& text);
    void setComment(const std::string& text) { value = text; }

    void cloneTo(xmlComment* target) const override;
};

// <?xml version="1.0" ?>: the writers of the engine give version "1.0" and
// leave encoding and standalone empty.
class xmlDeclaration : public xmlChildNode<xmlDeclaration>
{
public:
    xmlDeclaration();
    xmlDeclaration(const std::string& version, const std::string& encoding, const std::string& standalone);
    xmlDeclaration(const char* version, const char* encoding, const char* standalone);

    const std::string& getVersion() const { return version; }
    const std::string& getEncoding() const { return encoding; }
    const std::string& getStandAlone() const { return standalone; }
    void setVersion(const std::string& text) { version = text; }
    void setEncoding(const std::string& text) { encoding = text; }
    void setStandAlone(const std::string& text) { standalone = text; }

    void cloneTo(xmlDeclaration* target) const override;

private:
    std::string version;
    std::string encoding;
    std::string standalone;
};

extern template class xmlChildNode<xmlElement>;
extern template class xmlChildNode<xmlText>;
extern template class xmlChildNode<xmlComment>;
extern template class xmlChildNode<xmlDeclaration>;

} // namespace XML
} // namespace IO
} // namespace RIR
