#include "app/attachments/bracketLibrary.h"

#include "app/attachments/attachmentDescriptor.h"
#include "app/attachments/attachmentLibrary.h"
#include "app/attachments/attachmentReferenceTags.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "engine/gui/combobox.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/guiHarness.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using RIR::MESH::EDITING::editMeshNode;

const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A bracket template: a box of half depth depth, so that templates tell apart by their z extent.
void writeBracket(const std::string& path, float depth)
{
    editMeshNode shape;
    roveze_test::box(shape, 0.0f, depth);
    shape.getEditMesh().checkMeshState();
    shape.getEditMesh().selectVert(0);
    ASSERT_TRUE(writeTemplateFile(shape, IDENTITY, ATTACHMENT_TAGS::bracketTag(), path));
}

float depthOf(const editMeshNode* node)
{
    if (!node || node->fn() == 0)
        return 0.0f;
    editMeshNode copy(*node);
    const RIR::MATH::axisAlignedBox3<float>& box = copy.computedBoundingBoxRef(true);
    return (box.max.z - box.min.z) / 2.0f;
}

TEST(bracketLibrary, aToothTakesTheFirstNameWithItsNumberThatIsNoKey)
{
    struct choice
    {
        const char* what;
        std::vector<std::string> names;
        unsigned crown;
        bool found;
        std::string name;
    };
    const choice cases[] = {
        {"key and a longer number", {"bracket_21.bm", "key_21.bm", "bracket_210.bm"}, 21, true, "bracket_21.bm"},
        {"name order decides", {"b_210.bm", "a_21.bm"}, 21, true, "a_21.bm"},
        {"only a key", {"key_21.bm", "bracket_11.bm"}, 21, false, ""},
        {"a key in capitals is no key", {"KEY_21.bm"}, 21, true, "KEY_21.bm"},
        {"an empty library", {}, 11, false, ""},
    };
    for (const choice& c : cases)
    {
        SCOPED_TRACE(c.what);
        attachmentLibrary library;
        for (const std::string& n : c.names)
            library.add(n);
        std::string name = "old";
        EXPECT_EQ(findBracketFile(library, c.crown, name), c.found);
        EXPECT_EQ(name, c.name);
    }
}

TEST(bracketLibrary, aToothPositionFindsItsBracketByItsCrownNumber)
{
    attachmentLibrary library;
    for (const char* n : {"bracket_11.bm", "bracket_21.bm", "bracket_41.bm", "key_21.bm"})
        library.add(n);
    toothSegmentationDescriptor segmentation;
    // Slots 7 and 8 of the upper arch are 11 and 21; slot 7 of the lower arch is 41.
    segmentation.toothIds = {7, 8, -1};
    struct tooth
    {
        unsigned arch, position;
        bool found;
        std::string name;
    };
    const tooth cases[] = {{0, 0, true, "bracket_11.bm"}, {0, 1, true, "bracket_21.bm"}, {1, 0, true, "bracket_41.bm"},
                           {0, 2, false, ""},               {0, 5, false, ""}};
    for (const tooth& c : cases)
    {
        SCOPED_TRACE(c.position);
        std::string name = "old";
        EXPECT_EQ(findBracketFile(library, &segmentation, c.arch, c.position, name), c.found);
        EXPECT_EQ(name, c.name);
    }
    std::string name = "old";
    EXPECT_FALSE(findBracketFile(library, nullptr, 0, 0, name));
    EXPECT_EQ(name, "");
}

TEST(bracketLibrary, brandAndModelFoldersBecomeEntriesAndAModelIsReadOnceUntilItChanges)
{
    roveze_test::tempFolder folder;
    const std::string brackets = folder.path() + "/brackets/";
    std::filesystem::create_directories(brackets + "BrandA/Model1");
    std::filesystem::create_directories(brackets + "BrandA/Model2");
    ASSERT_TRUE(roveze_test::writeBytes(brackets + "BrandA/readme.txt", "not a model"));
    writeBracket(brackets + "BrandA/Model1/b_11.bm", 1.0f);
    writeBracket(brackets + "BrandA/Model1/b_21.bm", 2.0f);

    roveze_test::guiHarness harness;
    RIR::GUI::combobox* list = harness.gui().addCombobox("models");
    ASSERT_NE(list, nullptr);
    list->addItem(L"stale");
    scanFolders(&harness.gui(), list, brackets + "BrandA\\", "RES_BRACKETS16");
    ASSERT_EQ(list->getItemCount(), 2);
    std::vector<std::wstring> captions;
    for (int i = 0; i < 2; ++i)
    {
        captions.push_back(list->getWidgetCaption(i));
        EXPECT_EQ(list->getWidgetUserString(i), L"" + std::wstring(brackets.begin(), brackets.end()) + L"BrandA\\" +
                                                      list->getWidgetCaption(i));
        EXPECT_EQ(list->getItemIcon(i), "RES_BRACKETS16");
    }
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Model1", L"Model2"}));

    attachmentLibrary library;
    std::string loaded;
    const std::string model1 = brackets + "BrandA/Model1/";
    EXPECT_TRUE(loadModelFolder(model1, bracketTemplateRules(), library, loaded));
    EXPECT_EQ(loaded, model1);
    EXPECT_EQ(library.names(), (std::vector<std::string>{"b_11.bm", "b_21.bm"}));
    EXPECT_EQ(depthOf(library.find("b_21.bm")), 2.0f);
    // The same model again reads nothing; one more file in it reads it again.
    EXPECT_FALSE(loadModelFolder(model1, bracketTemplateRules(), library, loaded));
    writeBracket(model1 + "b_31.bm", 3.0f);
    EXPECT_TRUE(loadModelFolder(model1, bracketTemplateRules(), library, loaded));
    EXPECT_EQ(library.size(), 3u);
    EXPECT_TRUE(loadModelFolder(brackets + "BrandA/Model2/", bracketTemplateRules(), library, loaded));
    EXPECT_TRUE(library.empty());
}

TEST(bracketLibrary, choosingABrandListsItsModelsAndChoosingAModelReadsItsTemplates)
{
    roveze_test::tempFolder folder;
    const std::string brackets = folder.path() + "\\brackets\\";
    std::filesystem::create_directories(folder.path() + "/brackets/BrandA/Model1");
    std::filesystem::create_directories(folder.path() + "/brackets/BrandB");
    writeBracket(folder.path() + "/brackets/BrandA/Model1/b_21.bm", 2.0f);

    roveze_test::guiHarness harness;
    RIR::GUI::combobox* brands = harness.gui().addCombobox("brands");
    RIR::GUI::combobox* models = harness.gui().addCombobox("models");
    attachmentLibrary library;
    std::string loaded, brand = "none", model = "none";
    // Nothing to choose: nothing listed, read or named.
    EXPECT_FALSE(showBrandModels(&harness.gui(), brands, models));
    EXPECT_FALSE(loadChosenModel(models, bracketTemplateRules(), library, loaded));
    EXPECT_FALSE(chosenBrandAndModel(brands, models, brand, model));
    EXPECT_EQ(brand, "none");

    scanFolders(&harness.gui(), brands, brackets, "RES_TREE_GROUP");
    ASSERT_EQ(brands->getItemCount(), 2);
    EXPECT_FALSE(chosenBrandAndModel(brands, models, brand, model));
    ASSERT_TRUE(brands->setItemSelect(std::wstring(L"BrandA"), false));
    ASSERT_TRUE(showBrandModels(&harness.gui(), brands, models));
    ASSERT_EQ(models->getItemCount(), 1);
    EXPECT_EQ(models->getItemIcon(0), "RES_BRACKETS16");
    ASSERT_TRUE(models->setItemSelect(0, false));
    EXPECT_TRUE(loadChosenModel(models, bracketTemplateRules(), library, loaded));
    EXPECT_EQ(library.names(), (std::vector<std::string>{"b_21.bm"}));
    EXPECT_TRUE(chosenBrandAndModel(brands, models, brand, model));
    EXPECT_EQ(brand, "BrandA");
    EXPECT_EQ(model, "Model1");

    // A brand without models empties the model list.
    ASSERT_TRUE(brands->setItemSelect(std::wstring(L"BrandB"), false));
    ASSERT_TRUE(showBrandModels(&harness.gui(), brands, models));
    EXPECT_EQ(models->getItemCount(), 0);
    EXPECT_FALSE(loadChosenModel(models, bracketTemplateRules(), library, loaded));
    EXPECT_FALSE(chosenBrandAndModel(brands, models, brand, model));
    EXPECT_EQ(model, "Model1");
}

TEST(bracketLibrary, aBracketWithoutTemplateKeepsBrandModelFileAndMeshAndEndsTheReplacement)
{
    roveze_test::tempFolder folder;
    writeBracket(folder.file("n_11.bm"), 1.5f);
    writeBracket(folder.file("n_13.bm"), 2.5f);
    attachmentLibrary library;
    std::string loaded;
    ASSERT_TRUE(loadModelFolder(folder.path() + "/", bracketTemplateRules(), library, loaded));

    virtualSetupModifier upper(0);
    virtualSetupModifier lower(1);
    // Upper: teeth 11 and 12 (no template for 12), then 13; lower: 13.
    const unsigned upperTeeth[] = {11, 12, 13};
    for (unsigned crown : upperTeeth)
    {
        upper.getLayer(0)->brackets.emplace_back();
        bracketDescriptor& b = upper.getLayer(0)->brackets.back();
        b.index = crown;
        b.group = 0;
        b.brand = "OldBrand";
        b.model = "OldModel";
        b.fileName = "old.bm";
        b.mesh = new editMeshNode();
        roveze_test::box(*b.mesh, 0.0f, 0.25f);
        b.thickness.setValue(1.0f);
    }
    lower.getLayer(0)->brackets.emplace_back();
    lower.getLayer(0)->brackets.back().index = 13;

    std::vector<unsigned> placed;
    bracketReplacement how;
    how.findFile = [&](const bracketDescriptor& b, std::string& name) {
        return findBracketFile(library, unsigned(b.index), name);
    };
    how.place = [&](bracketDescriptor& b, const RIR::MATH::point3<float>&) { placed.push_back(unsigned(b.index)); };

    EXPECT_FALSE(replaceAllBrackets(&upper, nullptr, "NewBrand", "NewModel", library, nullptr, how));
    EXPECT_EQ(upper.getLayer(0)->brackets.front().brand, "OldBrand");

    EXPECT_FALSE(replaceAllBrackets(&upper, &lower, "NewBrand", "NewModel", library, nullptr, how));
    struct expected
    {
        std::string brand;
        std::string model;
        std::string file;
        float depth;
    };
    const expected after[] = {{"NewBrand", "NewModel", "n_11.bm", 1.5f},
                              {"OldBrand", "OldModel", "old.bm", 0.25f},
                              {"OldBrand", "OldModel", "old.bm", 0.25f}};
    auto it = upper.getLayer(0)->brackets.begin();
    for (const expected& e : after)
    {
        SCOPED_TRACE(e.file);
        EXPECT_EQ(it->brand, e.brand);
        EXPECT_EQ(it->model, e.model);
        EXPECT_EQ(it->fileName, e.file);
        EXPECT_EQ(depthOf(it->mesh), e.depth);
        ++it;
    }
    EXPECT_EQ(placed, (std::vector<unsigned>{11}));
    EXPECT_EQ(lower.getLayer(0)->brackets.front().brand, "");

    // Without the tooth that has no template, every bracket of both arches is replaced and placed again.
    upper.getLayer(0)->brackets.erase(std::next(upper.getLayer(0)->brackets.begin()));
    placed.clear();
    EXPECT_TRUE(replaceAllBrackets(&upper, &lower, "NewBrand", "NewModel", library, nullptr, how));
    EXPECT_EQ(placed, (std::vector<unsigned>{11, 13, 13}));
    EXPECT_EQ(depthOf(lower.getLayer(0)->brackets.front().mesh), 2.5f);
    EXPECT_EQ(lower.getLayer(0)->brackets.front().model, "NewModel");
}

} // namespace
