#include "engine/io/xmlDocument.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

using namespace RIR::IO::XML;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

// banner comment, declaration, ROOT with a nested subtree, an empty element and a text element.
void buildSample(xmlDocument& doc)
{
    xmlComment(" banner ").connect(&doc, true);
    xmlDeclaration("1.0", "", "").connect(&doc, true);
    xmlElement* root = xmlElement("ROOT").connect(&doc, true);
    xmlElement item("ITEM");
    item.setAttribute("z", 1);
    item.setAttribute("a", 0.5f);
    item.setAttribute("m", std::string("x"));
    xmlElement* placed = item.connect(root, true);
    xmlElement("LEAF").connect(placed, true);
    xmlText("some text").connect(xmlElement("NAME").connect(root, true), true);
}

const std::string SAMPLE_FILE = "<!-- banner -->\n"
                                "<?xml version=\"1.0\" ?>\n"
                                "<ROOT>\n"
                                "    <ITEM a=\"0.5\" m=\"x\" z=\"1\">\n"
                                "        <LEAF />\n"
                                "    </ITEM>\n"
                                "    <NAME>some text</NAME>\n"
                                "</ROOT>\n";

const std::string SAMPLE_TEXT =
    "<!-- banner --><?xml version=\"1.0\" ?><ROOT><ITEM a=\"0.5\" m=\"x\" z=\"1\">"
    "<LEAF /></ITEM><NAME>some text</NAME></ROOT>";

std::string nested(int depth, const std::string& inner = "")
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

} // namespace

TEST(xmlDocument, fileForm)
{
    tempFolder dir;
    xmlDocument doc;
    buildSample(doc);
    ASSERT_TRUE(doc.writeToFile(dir.file("sample.xml")));
    EXPECT_EQ(readBytes(dir.file("sample.xml")), SAMPLE_FILE);
    // Backslashes in the path are separators.
    ASSERT_TRUE(doc.writeToFile(dir.path() + "\\again.xml"));
    EXPECT_EQ(readBytes(dir.file("again.xml")), SAMPLE_FILE);
}

TEST(xmlDocument, compactTextForm)
{
    xmlDocument doc;
    buildSample(doc);
    EXPECT_EQ(doc.writeTo(), SAMPLE_TEXT);
    const std::string& first = doc.writeTo();
    EXPECT_EQ(&first, &doc.writeTo());
}

TEST(xmlDocument, emptyDocumentWritesNothing)
{
    tempFolder dir;
    xmlDocument doc;
    ASSERT_TRUE(writeBytes(dir.file("old.xml"), "old content"));
    EXPECT_TRUE(doc.writeToFile(dir.file("old.xml")));
    EXPECT_EQ(readBytes(dir.file("old.xml")), "");
    EXPECT_EQ(doc.writeTo(), "");
    EXPECT_FALSE(doc.readFromFile(dir.file("old.xml")));
}

TEST(xmlDocument, writeFailures)
{
    tempFolder dir;
    xmlDocument doc;
    buildSample(doc);
    EXPECT_FALSE(doc.writeToFile(dir.file("no/such/folder/f.xml")));
    EXPECT_FALSE(doc.writeToFile("/dev/full"));
}

TEST(xmlDocument, fileRoundTripKeepsTreeAndOrder)
{
    tempFolder dir;
    xmlDocument doc;
    buildSample(doc);
    ASSERT_TRUE(doc.writeToFile(dir.file("s.xml")));

    xmlDocument back;
    ASSERT_TRUE(back.readFromFile(dir.file("s.xml")));
    ASSERT_EQ(back.getSlavesCount(), 3);
    EXPECT_EQ(back.getChildNode(0)->getType(), XML_COMMENT);
    EXPECT_EQ(back.getChildNode(0)->getValue(), " banner ");
    const xmlDeclaration* d = dynamic_cast<const xmlDeclaration*>(back.getChildNode(1));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getVersion(), "1.0");
    EXPECT_EQ(d->getEncoding(), "");
    const xmlElement* item = dynamic_cast<const xmlElement*>(back.findNode("ROOT")->findNode("ITEM"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getAttribute(0)->getName(), "a");
    EXPECT_EQ(item->getAttribute(1)->getName(), "m");
    EXPECT_EQ(item->getAttribute(2)->getName(), "z");
    EXPECT_EQ(back.findNode("ROOT")->findNode("NAME")->getChildNode(0)->getValue(), "some text");
    EXPECT_EQ(back.writeTo(), SAMPLE_TEXT);

    // A second read appends the nodes again.
    ASSERT_TRUE(back.readFromFile(dir.file("s.xml")));
    EXPECT_EQ(back.getSlavesCount(), 6);
}

TEST(xmlDocument, aHundredThousandSiblingsRoundTrip)
{
    // Elements, comments and text elements side by side under one root, in the compact form.
    const int count = 100000;
    std::string text = "<LIST>";
    for (int i = 0; i < count; ++i)
    {
        const std::string n = std::to_string(i);
        if (i % 10 == 3)
            text += "<!--c" + n + "-->";
        else if (i % 10 == 7)
            text += "<T>t" + n + "</T>";
        else
            text += "<E i=\"" + n + "\" />";
    }
    text += "</LIST>";

    tempFolder dir;
    std::string fileText;
    {
        xmlDocument doc;
        ASSERT_TRUE(doc.readFrom(text));
        const xmlNode* list = doc.getChildNode(0);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getSlavesCount(), count);
        // Every index, in turn and then from the back, names the sibling read at that place.
        int wrong = 0;
        for (int i = 0; i < count; ++i)
            wrong += list->getChildNode(i)->getType() != (i % 10 == 3 ? XML_COMMENT : XML_ELEMENT);
        for (int i = count - 1; i >= 0; i -= 997)
        {
            const xmlElement* e = dynamic_cast<const xmlElement*>(list->getChildNode(i));
            if (i % 10 != 3 && i % 10 != 7)
                wrong += !e || e->getAttributeValue("i") != std::to_string(i);
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(doc.writeTo(), text);
        ASSERT_TRUE(doc.writeToFile(dir.file("many.xml")));
        fileText = readBytes(dir.file("many.xml"));
    }
    xmlDocument back;
    ASSERT_TRUE(back.readFromFile(dir.file("many.xml")));
    EXPECT_EQ(back.writeTo(), text);
    ASSERT_TRUE(back.writeToFile(dir.file("again.xml")));
    EXPECT_EQ(readBytes(dir.file("again.xml")), fileText);
}

TEST(xmlDocument, failedFileReadsLeaveTheDocumentAlone)
{
    tempFolder dir;
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"unclosed", "<a><b></a>"},
        {"garbage", "no xml here"},
        {"bad attribute", "<a b=\"1></a>"},
        {"too deep", nested(xmlDocument::MAX_NESTING + 1)},
    };
    xmlDocument doc;
    xmlComment("kept").connect(&doc, true);
    EXPECT_FALSE(doc.readFromFile(dir.file("missing.xml")));
    for (const Case& c : cases)
    {
        ASSERT_TRUE(writeBytes(dir.file("bad.xml"), c.bytes));
        EXPECT_FALSE(doc.readFromFile(dir.file("bad.xml"))) << c.what;
        ASSERT_EQ(doc.getSlavesCount(), 1) << c.what;
    }
}

TEST(xmlDocument, foreignFilesRead)
{
    tempFolder dir;
    // A byte-order mark, CR LF line ends, a document type, a processing
    // instruction and CDATA, as other programs write them.
    const std::string file = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<!DOCTYPE root>\r\n"
                             "<?app do-something?>\r\n"
                             "<root v='1e-008'>\r\n"
                             "  <![CDATA[a < b & \"c\"]]>\r\n"
                             "</root>\r\n";
    ASSERT_TRUE(writeBytes(dir.file("f.xml"), file));
    xmlDocument doc;
    ASSERT_TRUE(doc.readFromFile(dir.file("f.xml")));
    ASSERT_EQ(doc.getSlavesCount(), 2);
    const xmlDeclaration* d = dynamic_cast<const xmlDeclaration*>(doc.getChildNode(0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getEncoding(), "UTF-8");
    const xmlElement* root = dynamic_cast<const xmlElement*>(doc.getChildNode(1));
    ASSERT_NE(root, nullptr);
    double v = 0;
    EXPECT_TRUE(root->queryDoubleValue("v", v));
    EXPECT_DOUBLE_EQ(v, 1e-8);
    ASSERT_EQ(root->getSlavesCount(), 1);
    EXPECT_EQ(root->getChildNode(0)->getType(), XML_TEXT);
    EXPECT_EQ(root->getChildNode(0)->getValue(), "a < b & \"c\"");
    // Written back as escaped plain text; no byte-order mark.
    EXPECT_EQ(doc.writeTo(), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root v=\"1e-008\">"
                             "a &lt; b &amp; &quot;c&quot;</root>");
}

TEST(xmlDocument, markupCharactersRoundTrip)
{
    tempFolder dir;
    const std::string tricky = "<tag> & \"double\" 'single' \xC3\xA8";
    xmlDocument doc;
    xmlElement e("E");
    e.setAttribute("v", tricky);
    xmlText(tricky).connect(e.connect(&doc, true), true);
    ASSERT_TRUE(doc.writeToFile(dir.file("t.xml")));

    xmlDocument fromFile, fromText;
    ASSERT_TRUE(fromFile.readFromFile(dir.file("t.xml")));
    ASSERT_TRUE(fromText.readFrom(doc.writeTo()));
    for (const xmlDocument* back : {&fromFile, &fromText})
    {
        const xmlElement* read = dynamic_cast<const xmlElement*>(back->findNode("E"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getAttributeValue("v"), tricky);
        EXPECT_EQ(read->getChildNode(0)->getValue(), tricky);
    }
}

TEST(xmlDocument, characterReferencesBecomeUtf8)
{
    // Without a declared encoding a reference above U+00FF must not shrink to its low byte (U+012F would
    // become "/"); text in single bytes (Latin-1 files of other programs) still reads byte for byte.
    struct row
    {
        const char* file;
        const char* value;
    };
    const row rows[] = {
        {"<E v=\"&#x12F;\"/>", "\xC4\xAF"},
        {"<E v=\"a&#x15C;b\"/>", "a\xC5\x9C" "b"},
        {"<E v=\"&#xE8;\"/>", "\xC3\xA8"},
        {"<E v=\"\xC3\xA8&#x12F;\"/>", "\xC3\xA8\xC4\xAF"},
        {"<E v=\"\xE9t\xE9\"/>", "\xE9t\xE9"},
    };
    tempFolder dir;
    for (const row& r : rows)
    {
        ASSERT_TRUE(writeBytes(dir.file("r.xml"), r.file));
        xmlDocument fromFile, fromText;
        ASSERT_TRUE(fromFile.readFromFile(dir.file("r.xml"))) << r.file;
        ASSERT_TRUE(fromText.readFrom(r.file)) << r.file;
        for (const xmlDocument* back : {&fromFile, &fromText})
        {
            const xmlElement* read = dynamic_cast<const xmlElement*>(back->findNode("E"));
            ASSERT_NE(read, nullptr) << r.file;
            EXPECT_EQ(read->getAttributeValue("v"), r.value) << r.file;
        }
    }
}

TEST(xmlDocument, readFromStopsAfterTheFirstElement)
{
    xmlDocument doc;
    ASSERT_TRUE(doc.readFrom("<!--c--><?xml version=\"1.0\"?><first a=\"1\"><x/></first><second/><<<"));
    EXPECT_EQ(doc.getSlavesCount(), 3);
    EXPECT_NE(doc.findNode("first"), nullptr);
    EXPECT_EQ(doc.findNode("second"), nullptr);

    xmlDocument single;
    ASSERT_TRUE(single.readFrom("  <only/>"));
    EXPECT_EQ(single.writeTo(), "<only />");
}

TEST(xmlDocument, malformedTextFailsButKeepsWhatWasRead)
{
    xmlDocument doc;
    EXPECT_FALSE(doc.readFrom("<a><b c=\"1\"/><d>"));
    ASSERT_EQ(doc.getSlavesCount(), 1);
    const xmlNode* a = doc.findNode("a");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->findNode("b"), nullptr);

    for (const char* text : {"", "plain words", "<a></b>", "<a b=1 c='x'"})
    {
        xmlDocument other;
        EXPECT_FALSE(other.readFrom(text)) << text;
    }
    // A UTF-8 lead byte at the very end must not make the parser read on.
    xmlDocument cut;
    EXPECT_FALSE(cut.readFrom("<?xml version=\"1.0\"?><a b=\"\xF0"));
    EXPECT_FALSE(cut.readFrom("<?xml version=\"1.0\"?><a>\xE2"));
}

TEST(xmlDocument, nestingLimit)
{
    tempFolder dir;
    xmlDocument ok;
    ASSERT_TRUE(ok.readFrom(nested(xmlDocument::MAX_NESTING)));
    const xmlNode* n = &ok;
    int depth = 0;
    while (n->getSlavesCount() > 0)
    {
        n = n->getChildNode(0);
        ++depth;
    }
    EXPECT_EQ(depth, xmlDocument::MAX_NESTING);

    xmlDocument deep;
    EXPECT_FALSE(deep.readFrom(nested(xmlDocument::MAX_NESTING + 1)));
    EXPECT_EQ(deep.getSlavesCount(), 0);
    EXPECT_FALSE(deep.readFrom(nested(200000)));

    // Nesting inside comments, CDATA sections and quoted values is only text.
    const std::string hidden = nested(10, "<!--" + nested(1000) + "--><![CDATA[" + nested(1000) +
                                              "]]><v a=\"" + nested(1000) + "\" b='" + nested(1000) + "'/>");
    ASSERT_TRUE(writeBytes(dir.file("hidden.xml"), hidden));
    xmlDocument fine;
    EXPECT_TRUE(fine.readFromFile(dir.file("hidden.xml")));
}

// Once under a locale with a decimal comma: the number texts, the file and
// reading it back are those of the classic locale.
TEST(xmlDocument, numberTextsIgnoreTheProcessLocale)
{
    const char* german = "de_DE.UTF-8";
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, german))
        GTEST_SKIP() << german << " cannot be set: scripts/install-deps generates it";
    std::locale previous;
    try
    {
        previous = std::locale::global(std::locale(german));
    }
    catch (const std::runtime_error&)
    {
        std::setlocale(LC_ALL, before.c_str());
        GTEST_SKIP() << german << " is unknown to the C++ library";
    }
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    EXPECT_STREQ(printed, "0,5") << "the locale is not in effect";

    tempFolder dir;
    xmlDocument doc;
    xmlElement e("N");
    e.setAttribute("f", 0.5f);
    e.setAttribute("d", double(0.1f));
    e.setAttribute("i", 1234567);
    e.setAttribute("u", 4000000000u);
    e.connect(&doc, true);
    ASSERT_TRUE(doc.writeToFile(dir.file("n.xml")));
    EXPECT_EQ(readBytes(dir.file("n.xml")),
              "<N d=\"0.1000000014901161\" f=\"0.5\" i=\"1234567\" u=\"4000000000\" />\n");

    xmlDocument back;
    ASSERT_TRUE(back.readFromFile(dir.file("n.xml")));
    const xmlElement* n = dynamic_cast<const xmlElement*>(back.findNode("N"));
    ASSERT_NE(n, nullptr);
    float f = 0;
    double d = 0;
    int i = 0;
    EXPECT_TRUE(n->queryFloatValue("f", f));
    EXPECT_TRUE(n->queryDoubleValue("d", d));
    EXPECT_TRUE(n->queryIntValue("i", i));
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(float(d), 0.1f);
    EXPECT_EQ(i, 1234567);
    xmlAttribute comma("c", std::string("2,5"));
    EXPECT_TRUE(comma.queryDoubleValue(d));
    EXPECT_EQ(d, 2.0);

    std::locale::global(previous);
    std::setlocale(LC_ALL, before.c_str());
}
