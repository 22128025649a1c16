#include "engine/io/xmlDocument.h"
#include "engine/renderer/fontStorage.h"
#include "engine/renderer/renderGL.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RIR::CORE::fontStorage;
using RIR::RENDERING::renderGL;

namespace
{

struct fontListCase
{
    const char* name;
    const char* text;
    bool read;
    // Expected entries: id, face, size, cached.
    struct font
    {
        const char* id;
        const char* face;
        int size;
        bool cached;
    };
    std::vector<font> fonts;
};

const char* const head = "<!-- banner -->\n<!-- FontStorage - config -->\n<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

std::string withHead(const std::string& body)
{
    return head + body;
}

class fontListTable : public testing::TestWithParam<fontListCase>
{
};

TEST_P(fontListTable, readsTheListAsItsRulesSay)
{
    const fontListCase& c = GetParam();
    roveze_test::tempFolder folder;
    const std::string path = folder.file("fonts.xml");
    ASSERT_TRUE(roveze_test::writeBytes(path, c.text));
    renderGL render;
    fontStorage fonts(&render);
    EXPECT_EQ(fonts.openFromXml(path), c.read);
    ASSERT_EQ(fonts.getEntryCount(), int(c.fonts.size()));
    for (const auto& expected : c.fonts)
    {
        SCOPED_TRACE(expected.id);
        const auto f = fonts.getFont(expected.id);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->getFontName(), expected.face);
        EXPECT_EQ(f->getFontSize(), expected.size);
        EXPECT_EQ(f->isCached(), expected.cached);
    }
}

INSTANTIATE_TEST_SUITE_P(
    fontStorage, fontListTable,
    testing::Values(
        fontListCase{"rootAfterCommentsAndDeclaration",
                     "<!-- one -->\n<!-- two -->\n<?xml version=\"1.0\" ?>\n<fontStorage><Font Id=\"ID_A\" "
                     "Name=\"DejaVuSans\" Size=\"12\"/></fontStorage>",
                     true,
                     {{"ID_A", "DejaVuSans", 12, true}}},
        fontListCase{"sameNameAndSizeUnderTwoIdsKeepsTheFirst",
                     "<fontStorage><Font Id=\"ID_B\" Name=\"DejaVuSans\" Size=\"12\"/><Font Id=\"ID_A\" "
                     "Name=\"DejaVuSans\" Size=\"12\"/></fontStorage>",
                     true,
                     {{"ID_B", "DejaVuSans", 12, true}}},
        fontListCase{"elementWithoutIdAddsNothing",
                     "<fontStorage><Font Name=\"DejaVuSans\" Size=\"12\"/><Font Id=\"ID_A\" Name=\"DejaVuSans\" "
                     "Size=\"14\"/></fontStorage>",
                     true,
                     {{"ID_A", "DejaVuSans", 14, true}}},
        fontListCase{"missingTrueTypeFileLeavesTheIdUncached",
                     "<fontStorage><Font Id=\"ID_A\" Name=\"NoSuchFace\" Size=\"12\"/></fontStorage>",
                     true,
                     {{"ID_A", "NoSuchFace", 12, false}}},
        fontListCase{"firstElementOfAnIdWins",
                     "<fontStorage><Font Id=\"ID_A\" Name=\"NoSuchFace\" Size=\"10\"/><Font Id=\"ID_A\" "
                     "Name=\"DejaVuSans\" Size=\"12\"/></fontStorage>",
                     true,
                     {{"ID_A", "NoSuchFace", 10, false}}},
        fontListCase{"anyElementNameAndMissingSize",
                     "<fontStorage><!-- c --><Face Id=\"ID_A\" Name=\"NoSuchFace\"/></fontStorage>",
                     true,
                     {{"ID_A", "NoSuchFace", 12, false}}},
        fontListCase{"withoutTheRootNothingIsRead",
                     "<fonts><Font Id=\"ID_A\" Name=\"DejaVuSans\" Size=\"12\"/></fonts>",
                     false,
                     {}},
        fontListCase{"damagedFileIsNotRead", "<fontStorage><Font Id=\"ID_A\"", false, {}}),
    [](const testing::TestParamInfo<fontListCase>& info) { return std::string(info.param.name); });

TEST(fontStorage, missingListIsNotRead)
{
    roveze_test::tempFolder folder;
    renderGL render;
    fontStorage fonts(&render);
    EXPECT_FALSE(fonts.openFromXml(folder.file("none.xml")));
    EXPECT_EQ(fonts.getEntryCount(), 0);
}

TEST(fontStorage, everyElementWithAnIdPrintsItsLine)
{
    roveze_test::tempFolder folder;
    const std::string path = folder.file("fonts.xml");
    ASSERT_TRUE(roveze_test::writeBytes(
        path, withHead("<fontStorage><Font Id=\"ID_A\" Name=\"NoSuchFace\" Size=\"9\"/><Font Id=\"ID_B\" "
                       "Name=\"NoSuchFace\" Size=\"9\"/></fontStorage>")));
    renderGL render;
    fontStorage fonts(&render);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(fonts.openFromXml(path));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("fontStorage::addFont ID_A NoSuchFace 9\n"), std::string::npos);
    EXPECT_NE(out.find("fontStorage::addFont ID_B NoSuchFace 9\n"), std::string::npos);
    EXPECT_FALSE(fonts.isValid("ID_B"));
}

TEST(fontStorage, savesTheFontsInAscendingIdOrder)
{
    roveze_test::tempFolder folder;
    const std::string path = folder.file("fonts.xml");
    ASSERT_TRUE(roveze_test::writeBytes(
        path, withHead("<fontStorage><Font Id=\"ID_Z\" Name=\"NoSuchFace\" Size=\"9\"/><Font Id=\"ID_B\" "
                       "Name=\"Other\" Size=\"20\"/><Font Id=\"ID_A\" Name=\"NoSuchFace\" Size=\"11\"/>"
                       "</fontStorage>")));
    renderGL render;
    fontStorage fonts(&render);
    ASSERT_TRUE(fonts.openFromXml(path));
    const std::string saved = folder.file("saved.xml");
    ASSERT_TRUE(fonts.saveToXml(saved));

    RIR::IO::XML::xmlDocument doc;
    ASSERT_TRUE(doc.readFromFile(saved));
    ASSERT_EQ(doc.getSlavesCount(), 4);
    EXPECT_EQ(doc.getChildNode(1)->getValue(), "FontStorage - config");
    const auto* declaration = dynamic_cast<const RIR::IO::XML::xmlDeclaration*>(doc.getChildNode(2));
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->getVersion(), "1.0");
    EXPECT_EQ(declaration->getEncoding(), "UTF-8");
    const auto* root = dynamic_cast<const RIR::IO::XML::xmlElement*>(doc.getChildNode(3));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getValue(), "fontStorage");
    const char* const expected[][3] = {{"ID_A", "NoSuchFace", "11"}, {"ID_B", "Other", "20"}, {"ID_Z", "NoSuchFace", "9"}};
    ASSERT_EQ(root->getSlavesCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const auto* e = dynamic_cast<const RIR::IO::XML::xmlElement*>(root->getChildNode(i));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getValue(), "Font");
        ASSERT_EQ(e->getAttributesCount(), 3);
        EXPECT_EQ(e->getAttribute(0)->getName(), "Id");
        EXPECT_EQ(e->getAttribute(1)->getName(), "Name");
        EXPECT_EQ(e->getAttribute(2)->getName(), "Size");
        EXPECT_EQ(e->getAttributeValue("Id"), expected[i][0]);
        EXPECT_EQ(e->getAttributeValue("Name"), expected[i][1]);
        EXPECT_EQ(e->getAttributeValue("Size"), expected[i][2]);
    }
}

TEST(fontStorage, saveAnswersTheResultOfTheWrite)
{
    roveze_test::tempFolder folder;
    renderGL render;
    fontStorage fonts(&render);
    EXPECT_FALSE(fonts.saveToXml(folder.file("no/such/folder/fonts.xml")));
    EXPECT_TRUE(fonts.saveToXml(folder.file("fonts.xml")));
}

TEST(fontStorage, theProgramFolderListDefinesTheFontsOfTheGuiWithDejaVuFaces)
{
    renderGL render;
    fontStorage fonts(&render);
    ASSERT_TRUE(fonts.openFromXml());
    for (const char* id : {"ID_FONT1", "ID_FONT1_BOLD", "ID_FONT_BIG_TEXT"})
    {
        SCOPED_TRACE(id);
        const auto f = fonts.getFont(id);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->getFontName().rfind("DejaVu", 0), 0u);
        EXPECT_TRUE(f->isCached());
    }
}

} // namespace
