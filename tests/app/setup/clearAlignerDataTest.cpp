#include "app/setup/clearAlignerData.h"

#include "engine/io/xmlNode.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

namespace
{

using RIR::IO::XML::xmlElement;

const xmlElement* child(const xmlElement& parent, const std::string& name)
{
    return RIR::MESH::EDITING::MODIFIER::polylineDescriptor::childElement(parent, name);
}

// Aligner data of two stage models with faces.
void fill(clearAlignerData& data)
{
    xmlElement names("ClearAligner");
    names.setAttribute("ClearAligner0", "x");
    names.setAttribute("ClearAligner1", "y");
    ASSERT_TRUE(data.models.openFromXML(&names, clearAlignerData::ELEMENT_NAME));
    for (unsigned i = 0; i < 2; ++i)
    {
        data.models.setFilename(i, "");
        roveze_test::box(*data.models.getModel(i), float(i));
    }
    data.thickness = 0.75f;
    data.trimLines.resize(2);
}

TEST(clearAlignerData, aSaveAnswersWhatItsModelsAnswerAndTheNamesReadBackWithoutTheRest)
{
    roveze_test::tempFolder dir;
    ASSERT_TRUE(roveze_test::writeBytes(dir.file("plain"), "a file"));
    struct saving
    {
        const char* what;
        std::string folder;
        bool saved;
    };
    const saving cases[] = {
        {"a folder that cannot be written", dir.file("plain/folder"), false},
        {"the case folder", dir.path(), true},
    };
    for (const saving& c : cases)
    {
        SCOPED_TRACE(c.what);
        clearAlignerData data;
        fill(data);
        xmlElement parent("Setup");
        EXPECT_EQ(data.saveToXML(&parent, c.folder, nullptr), c.saved);
        const xmlElement* element = child(parent, "ClearAligner");
        ASSERT_NE(element, nullptr);
        if (!c.saved)
            continue;
        EXPECT_EQ(element->getAttributesCount(), 2);
        clearAlignerData back;
        back.thickness = 3.0f;
        ASSERT_TRUE(back.openFromXML(&parent));
        ASSERT_EQ(back.models.modelCount(), 2u);
        EXPECT_EQ(back.models.getFilename(1), data.models.getFilename(1));
        EXPECT_EQ(back.models.getModel(1)->fn(), 0u);
        EXPECT_TRUE(back.isComputed());
        EXPECT_EQ(back.thickness.cV(), 0.0f);
        EXPECT_TRUE(back.trimLines.empty());
        EXPECT_TRUE(back.loadModels(nullptr, dir.path(), nullptr));
        EXPECT_EQ(back.models.getModel(1)->fn(), 12u);
    }
}

TEST(clearAlignerData, copyToGivesTheModelsAndTheThicknessAndKeepsTheTargetsTrimLines)
{
    clearAlignerData source, target;
    fill(source);
    target.trimLines.resize(5);
    xmlElement names("ClearAligner");
    names.setAttribute("ClearAligner0", "old.m");
    ASSERT_TRUE(target.models.openFromXML(&names, clearAlignerData::ELEMENT_NAME));
    std::vector<std::string> files;
    source.copyTo(target, files);
    EXPECT_EQ(files, std::vector<std::string>{"old.m"});
    EXPECT_EQ(target.models.modelCount(), 2u);
    EXPECT_EQ(target.models.getModel(1)->fn(), 12u);
    EXPECT_EQ(target.thickness.cV(), 0.75f);
    EXPECT_EQ(target.trimLines.size(), 5u);
    target.reset();
    EXPECT_TRUE(target.trimLines.empty());
    EXPECT_EQ(target.models.modelCount(), 0u);
    EXPECT_FALSE(target.isComputed());
}

} // namespace
