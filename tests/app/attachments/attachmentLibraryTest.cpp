#include "app/attachments/attachmentLibrary.h"

#include "app/attachments/attachmentDescriptor.h"
#include "app/attachments/attachmentReferenceTags.h"
#include "app/attachments/winAttachmentPreview.h"
#include "engine/gui/combobox.h"
#include "engine/gui/picturebox.h"
#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/guiHarness.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using RIR::MESH::EDITING::editMeshNode;
using matrix4 = RIR::MATH::matrix4<float>;

const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// A turn of 90 degrees about z and a shift: a template stored away from its own frame.
const float TURNED[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1};

// A box 2 x 1 x 2 standing on y = 0 (four base corners), its top corner 7 selected.
void standingBox(editMeshNode& node)
{
    roveze_test::box(node, 0.0f);
    RIR::MESH::editMesh& m = node.getEditMesh();
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v).y = m.vPos(v).y > 0 ? 1.0f : 0.0f;
    m.checkMeshState();
    m.selectVert(7);
}

void writeBox(const std::string& path, const float (&reference)[16], const std::string& tag)
{
    editMeshNode shape;
    standingBox(shape);
    ASSERT_TRUE(writeTemplateFile(shape, reference, tag, path));
}

std::vector<unsigned> selectedVertices(const editMeshNode& node)
{
    std::vector<unsigned> out;
    for (unsigned v = 0; v < node.vn(); ++v)
        if (node.isVertexSelected(v))
            out.push_back(v);
    return out;
}

TEST(attachmentLibrary, theListHoldsTheTemplateFilesInNameOrderWithoutFoldersAndCaptionsLoseThreeCharacters)
{
    roveze_test::tempFolder folder;
    const std::string tag = ATTACHMENT_TAGS::attachmentTag();
    writeBox(folder.file("b.am1"), IDENTITY, tag);
    writeBox(folder.file("a.am"), IDENTITY, tag);
    writeBox(folder.file("C.AM2"), IDENTITY, tag);
    writeBox(folder.file("d.stl"), IDENTITY, tag);
    std::filesystem::create_directory(folder.file("sub.am"));

    EXPECT_EQ(listTemplateFiles(folder.path() + "\\", "*.am*"), (std::vector<std::string>{"C.AM2", "a.am", "b.am1"}));
    EXPECT_EQ(libraryCaption(L"a.am"), L"a");
    EXPECT_EQ(libraryCaption(L"b.am1"), L"b.");
    EXPECT_EQ(libraryCaption(L"am"), L"");
    EXPECT_TRUE(listTemplateFiles(folder.file("missing"), "*.am*").empty());

    roveze_test::guiHarness harness;
    RIR::GUI::combobox* list = harness.gui().addCombobox("library");
    attachmentLibrary library;
    scanLibrary(&harness.gui(), list, folder.path(), attachmentTemplateRules(), library);
    ASSERT_EQ(list->getItemCount(), 3);
    const std::wstring captions[] = {L"C.", L"a", L"b."}, files[] = {L"C.AM2", L"a.am", L"b.am1"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(list->getWidgetCaption(i), captions[i]);
        EXPECT_EQ(list->getWidgetUserString(i), files[i]);
        EXPECT_EQ(list->getItemIcon(i), "RES_ATTACHMENT32");
    }
    EXPECT_EQ(library.names(), (std::vector<std::string>{"C.AM2", "a.am", "b.am1"}));
}

TEST(attachmentLibrary, thePreviewShowsTheSelectedEntrysTemplateOrNothing)
{
    roveze_test::tempFolder folder;
    writeBox(folder.file("a.am"), IDENTITY, ATTACHMENT_TAGS::attachmentTag());
    writeBox(folder.file("b.am"), IDENTITY, ATTACHMENT_TAGS::labelTag());
    roveze_test::guiHarness harness;
    RIR::GUI::combobox* list = harness.gui().addCombobox("library");
    attachmentLibrary library;
    scanLibrary(&harness.gui(), list, folder.path(), attachmentTemplateRules(), library);
    winAttachmentPreview* preview =
        addAttachmentPreview(&harness.gui(), &harness.win, nullptr, harness.gui().addPicturebox("holder"));
    ASSERT_NE(preview, nullptr);

    struct choice
    {
        int entry;
        unsigned faces;
    };
    // a.am is read; b.am keeps its entry with an empty template; no selection shows nothing.
    const choice choices[] = {{0, 12}, {1, 0}, {0, 12}, {-1, 0}};
    for (const choice& c : choices)
    {
        SCOPED_TRACE(c.entry);
        list->setItemSelect(c.entry, false);
        updatePreview(preview, list, library);
        EXPECT_EQ(preview->model.fn(), c.faces);
    }
    updatePreview(nullptr, list, library);

    attachmentDescriptor item;
    item.thickness.setValue(2.0f);
    EXPECT_TRUE(buildItemMesh(item, "a.am", library, nullptr));
    ASSERT_NE(item.mesh, nullptr);
    EXPECT_EQ(item.fileName, "a.am");
    EXPECT_NEAR(item.mesh->computedBoundingBoxRef(true).max.y, 2.0f, 1e-6f);
    EXPECT_FALSE(buildItemMesh(item, "c.am", library, nullptr));
    EXPECT_EQ(item.mesh->fn(), 0u);
    EXPECT_EQ(narrowed(L"Brand\u00E9\u0141"), "Brand\xE9\x41");
}

TEST(attachmentLibrary, aTemplateWithoutItsTaggedChannelKeepsAnEmptyEntry)
{
    roveze_test::tempFolder folder;
    writeBox(folder.file("a.am"), IDENTITY, ATTACHMENT_TAGS::attachmentTag());
    writeBox(folder.file("b.am1"), IDENTITY, ATTACHMENT_TAGS::labelTag());

    attachmentLibrary library;
    scanLibrary(nullptr, nullptr, folder.path(), attachmentTemplateRules(), library);
    ASSERT_EQ(library.names(), (std::vector<std::string>{"a.am", "b.am1"}));
    EXPECT_EQ(library.find("a.am")->fn(), 12u);
    EXPECT_EQ(library.find("b.am1")->fn(), 0u);
}

TEST(attachmentLibrary, aTemplateIsReadInItsOwnFrameWithItsBaseVerticesOrRefused)
{
    struct reading
    {
        const char* what;
        const float* reference;
        std::string writtenTag;
        templateRules rules;
        bool read;
        std::vector<unsigned> base;
        float minY;
        float maxY;
    };
    const std::string tag = ATTACHMENT_TAGS::attachmentTag();
    const std::vector<unsigned> bottom = {0, 1, 4, 5};
    const reading cases[] = {
        {"identity reference", IDENTITY, tag, attachmentTemplateRules(), true, bottom, 0.0f, 1.0f},
        {"turned and shifted reference", TURNED, ATTACHMENT_TAGS::labelTag(), labelTemplateRules(), true, bottom,
         0.0f, 1.0f},
        // A bracket is used as stored (turned: y runs from 3 to 5); its file's selection is its base.
        {"bracket", TURNED, ATTACHMENT_TAGS::bracketTag(), bracketTemplateRules(), true, {7}, 3.0f, 5.0f},
        {"another editor's tag", IDENTITY, ATTACHMENT_TAGS::labelTag(), attachmentTemplateRules(), false, {}, 0.0f, 0.0f},
        {"a longer name", IDENTITY, tag + "1", attachmentTemplateRules(), false, {}, 0.0f, 0.0f},
        {"a shorter name", IDENTITY, tag.substr(0, tag.size() - 1), attachmentTemplateRules(), false, {}, 0.0f, 0.0f},
    };
    for (const reading& c : cases)
    {
        SCOPED_TRACE(c.what);
        roveze_test::tempFolder folder;
        float reference[16];
        std::copy(c.reference, c.reference + 16, reference);
        writeBox(folder.file("t.am"), reference, c.writtenTag);
        editMeshNode node;
        EXPECT_EQ(readAttachmentFile(node, folder.file("t.am"), c.rules), c.read);
        EXPECT_EQ(selectedVertices(node), c.base);
        if (!c.read)
        {
            EXPECT_EQ(node.vn(), 0u);
            continue;
        }
        const RIR::MATH::axisAlignedBox3<float>& box = node.computedBoundingBoxRef(true);
        EXPECT_NEAR(box.min.y, c.minY, 1e-5f);
        EXPECT_NEAR(box.max.y, c.maxY, 1e-5f);
    }
}

TEST(attachmentLibrary, truncatedFilesAndShortOrBrokenReferenceChannelsAreRefused)
{
    roveze_test::tempFolder folder;
    const std::string tag = ATTACHMENT_TAGS::attachmentTag();
    writeBox(folder.file("whole.am"), IDENTITY, tag);
    const std::string whole = roveze_test::readBytes(folder.file("whole.am"));
    ASSERT_GT(whole.size(), 100u);

    struct broken
    {
        const char* what;
        std::vector<float> channel;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const broken channels[] = {
        {"fifteen values", std::vector<float>(IDENTITY, IDENTITY + 15)},
        {"no value", {}},
        {"a value that is not a number", {1, 0, 0, 0, 0, nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"a matrix without inverse", std::vector<float>(16, 0.0f)},
    };
    for (const broken& c : channels)
    {
        SCOPED_TRACE(c.what);
        editMeshNode shape;
        standingBox(shape);
        shape.getEditMesh().addAuxFloatData(tag).data = c.channel;
        ASSERT_TRUE(shape.writeEm2ToFile(folder.file("short.am"), nullptr));
        editMeshNode node;
        EXPECT_FALSE(readAttachmentFile(node, folder.file("short.am"), attachmentTemplateRules()));
        EXPECT_EQ(node.vn(), 0u);
    }
    for (std::size_t size : {std::size_t(0), std::size_t(8), whole.size() / 2, whole.size() - 1})
    {
        SCOPED_TRACE(size);
        ASSERT_TRUE(roveze_test::writeBytes(folder.file("cut.am"), whole.substr(0, size)));
        editMeshNode node;
        EXPECT_FALSE(readAttachmentFile(node, folder.file("cut.am"), attachmentTemplateRules()));
        EXPECT_EQ(node.vn(), 0u);
    }
}

TEST(attachmentLibrary, anItemMeshIsTheTemplateScaledByTheThicknessAlongY)
{
    roveze_test::tempFolder folder;
    writeBox(folder.file("a.am"), TURNED, ATTACHMENT_TAGS::attachmentTag());
    attachmentLibrary library;
    scanLibrary(nullptr, nullptr, folder.path(), attachmentTemplateRules(), library);

    for (float thickness : {1.0f, 2.0f, 0.5f})
    {
        SCOPED_TRACE(thickness);
        editMeshNode item;
        ASSERT_TRUE(buildLibraryMesh(item, thickness, "a.am", library, nullptr));
        const RIR::MATH::axisAlignedBox3<float>& box = item.computedBoundingBoxRef(true);
        EXPECT_NEAR(box.max.y - box.min.y, thickness, 1e-5f);
        EXPECT_NEAR(box.max.x - box.min.x, 2.0f, 1e-5f);
        EXPECT_EQ(selectedVertices(item), (std::vector<unsigned>{0, 1, 4, 5}));
        EXPECT_EQ(item.getSurfaceDisplayMode(), 0u);
    }
    editMeshNode item;
    roveze_test::box(item, 0.0f);
    EXPECT_FALSE(buildLibraryMesh(item, 1.0f, "b.am", library, nullptr));
    EXPECT_EQ(item.vn(), 0u);
}

} // namespace
