#include "engine/io/xmlDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RIR::IO::XML;

namespace
{

std::vector<std::string> attributeNames(const xmlElement& e)
{
    std::vector<std::string> names;
    for (int i = 0; i < e.getAttributesCount(); ++i)
        names.push_back(e.getAttribute(i)->getName());
    return names;
}

std::vector<std::string> childValues(const xmlNode& n)
{
    std::vector<std::string> values;
    for (int i = 0; i < n.getSlavesCount(); ++i)
        values.push_back(n.getChildNode(i)->getValue());
    return values;
}

} // namespace

TEST(xmlNode, kindsAndValues)
{
    xmlDocument doc;
    xmlNode plain;
    struct Case
    {
        const xmlNode& node;
        XML_NODE_TYPE type;
        std::string value;
    } cases[] = {
        {doc, XML_DOCUMENT, ""},
        {plain, XML_UNKNOWN, ""},
        {xmlElement("TAG"), XML_ELEMENT, "TAG"},
        {xmlComment(" note "), XML_COMMENT, " note "},
        {xmlText("chars"), XML_TEXT, "chars"},
        {xmlDeclaration("1.0", "", ""), XML_DECLARATION, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.node.getType(), c.type);
        EXPECT_EQ(c.node.getValue(), c.value);
        EXPECT_EQ(c.node.getSlavesCount(), 0);
    }
    xmlDeclaration d("1.0", "UTF-8", "yes");
    EXPECT_EQ(d.getVersion(), "1.0");
    EXPECT_EQ(d.getEncoding(), "UTF-8");
    EXPECT_EQ(d.getStandAlone(), "yes");
    d.setEncoding("");
    EXPECT_EQ(d.getEncoding(), "");
}

TEST(xmlElement, attributesAreKeptInNameOrder)
{
    xmlElement e("E");
    e.setAttribute("z", 1);
    e.setAttribute("a", 2);
    e.setAttribute("m", 3);
    e.setAttribute("fM01", 4);
    e.setAttribute("fM00", 5);
    e.setAttribute("Z", 6);
    EXPECT_EQ(attributeNames(e), (std::vector<std::string>{"Z", "a", "fM00", "fM01", "m", "z"}));
    EXPECT_EQ(e.getAttribute(-1), nullptr);
    EXPECT_EQ(e.getAttribute(e.getAttributesCount()), nullptr);
    EXPECT_EQ(e.getAttribute(0)->getValue(), "6");
}

TEST(xmlElement, settingANameAgainReplacesIt)
{
    xmlElement e("E");
    e.setAttribute("X", 1);
    e.setAttribute("X", std::string("two"));
    EXPECT_EQ(e.getAttributesCount(), 1);
    EXPECT_EQ(e.getAttributeValue("X"), "two");
    e.setAttribute(xmlAttribute("X", 2.5));
    EXPECT_EQ(e.getAttributesCount(), 1);
    EXPECT_EQ(e.getAttributeValue("X"), "2.5");
}

TEST(xmlElement, missingAttributes)
{
    xmlElement e("E");
    e.setAttribute("word", std::string("abc"));
    e.setAttribute("wide", std::wstring(L"\u00e8\U0001F600"));
    EXPECT_EQ(e.getAttribute("none"), nullptr);
    EXPECT_FALSE(e.isAttribute("none"));
    EXPECT_TRUE(e.isAttribute("word"));
    EXPECT_FALSE(e.isAttribute("WORD"));
    EXPECT_EQ(e.getAttributeValue("none"), "");
    EXPECT_EQ(e.getAttributeValueW("wide"), std::wstring(L"\u00e8\U0001F600"));
    EXPECT_EQ(e.getAttributeValueW("none"), L"");

    int i = 3;
    long l = 3;
    unsigned u = 3;
    float f = 3;
    double d = 3;
    EXPECT_FALSE(e.queryIntValue("none", i));
    EXPECT_FALSE(e.queryLongValue("none", l));
    EXPECT_FALSE(e.queryUnsignedIntValue("none", u));
    EXPECT_FALSE(e.queryFloatValue("none", f));
    EXPECT_FALSE(e.queryDoubleValue("none", d));
    EXPECT_FALSE(e.queryIntValue("word", i));
    // A real query of a present attribute reports true even for a word.
    EXPECT_TRUE(e.queryFloatValue("word", f));
    EXPECT_TRUE(e.queryDoubleValue("word", d));
    EXPECT_EQ(i, 3);
    EXPECT_EQ(l, 3);
    EXPECT_EQ(u, 3u);
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(d, 3.0);
}

TEST(xmlElement, cloneKeepsOtherAttributesAndNoChildren)
{
    xmlDocument doc;
    xmlElement* source = xmlElement("SRC").connect(&doc, true);
    source->setAttribute("a", 1);
    xmlText("child").connect(source, true);

    xmlElement target("DST");
    target.setAttribute("a", 9);
    target.setAttribute("b", 2);
    source->cloneTo(&target);
    EXPECT_EQ(target.getValue(), "SRC");
    EXPECT_EQ(target.getAttributeValue("a"), "1");
    EXPECT_EQ(target.getAttributeValue("b"), "2");
    EXPECT_EQ(target.getSlavesCount(), 0);

    xmlElement copy(*source);
    EXPECT_EQ(copy.getAttributeValue("a"), "1");
    EXPECT_EQ(copy.getSlavesCount(), 0);
    copy = target;
    EXPECT_EQ(attributeNames(copy), (std::vector<std::string>{"a", "b"}));
}

TEST(xmlTree, connectAttachesCopies)
{
    xmlDocument doc;
    xmlElement temporary("ITEM");
    temporary.setAttribute("before", 1);
    xmlElement* attached = temporary.connect(&doc, true);
    ASSERT_NE(attached, nullptr);
    EXPECT_NE(attached, &temporary);
    temporary.setAttribute("after", 2);
    attached->setAttribute("onTree", 3);
    EXPECT_EQ(attributeNames(*attached), (std::vector<std::string>{"before", "onTree"}));
    EXPECT_EQ(temporary.getSlavesCount(), 0);
    EXPECT_EQ(doc.getChildNode(0), attached);
    EXPECT_EQ(doc.getSlavesCount(), 1);
}

TEST(xmlTree, placementBesideSiblings)
{
    xmlDocument doc;
    xmlNode* b = xmlElement("b").connect(&doc, true);
    xmlNode* d = xmlComment("d").connect(&doc, true);
    ASSERT_NE(xmlText("a").connectBefore(&doc, b, true), nullptr);
    ASSERT_NE(xmlDeclaration("c", "", "").connectAfter(&doc, b, true), nullptr);
    ASSERT_NE(xmlElement("e").connectAfter(&doc, d, true), nullptr);
    EXPECT_EQ(childValues(doc), (std::vector<std::string>{"a", "b", "", "d", "e"}));

    // Refused placements attach nothing (and leak nothing).
    xmlElement stranger("s");
    xmlElement other("o");
    EXPECT_EQ(xmlElement("x").connect(nullptr, true), nullptr);
    EXPECT_EQ(xmlElement("x").connectBefore(nullptr, b, true), nullptr);
    EXPECT_EQ(xmlElement("x").connectBefore(&doc, nullptr, true), nullptr);
    EXPECT_EQ(xmlText("x").connectBefore(&doc, &stranger, true), nullptr);
    EXPECT_EQ(xmlComment("x").connectAfter(&doc, &other, true), nullptr);
    EXPECT_EQ(xmlDeclaration().connectAfter(&doc, nullptr, true), nullptr);
    EXPECT_EQ(doc.getSlavesCount(), 5);
}

TEST(xmlTree, findNodeTakesTheFirstChildOfAnyKind)
{
    xmlDocument doc;
    xmlElement* root = xmlElement("root").connect(&doc, true);
    xmlNode* comment = xmlComment("item").connect(root, true);
    xmlNode* element = xmlElement("item").connect(root, true);
    xmlElement("Item").connect(root, true);
    EXPECT_EQ(root->findNode("item"), comment);
    EXPECT_EQ(root->findNode("Item")->getType(), XML_ELEMENT);
    EXPECT_EQ(root->findNode("ITEM"), nullptr);
    EXPECT_EQ(doc.findNode("item"), nullptr);
    const xmlNode& constRoot = *root;
    EXPECT_EQ(constRoot.findNode("item"), comment);
    EXPECT_NE(element, comment);
}

TEST(xmlTree, destroyingANodeRemovesItsSubtree)
{
    xmlDocument doc;
    xmlElement* a = xmlElement("a").connect(&doc, true);
    xmlElement* b = xmlElement("b").connect(&doc, true);
    xmlElement* deep = xmlElement("a1").connect(a, true);
    xmlText("t").connect(deep, true);
    xmlElement("a2").connect(a, true);
    delete a;
    EXPECT_EQ(doc.getSlavesCount(), 1);
    EXPECT_EQ(doc.getChildNode(0), b);
    // The document frees the rest; the leak checker watches.
}
