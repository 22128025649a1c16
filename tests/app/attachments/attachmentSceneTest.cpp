// An attachment, a bracket and the label "AB12" from the program's own libraries, placed on a box tooth
// of the teeth-position step and drawn in its scene under Xvfb (PNG artefacts of each).
#include "app/attachments/attachmentAssets.h"
#include "app/attachments/attachmentLibrary.h"
#include "app/attachments/bracketLibrary.h"
#include "app/setup/gwWizardContainerTeethPosition.h"

#include "engine/meshnode/editMeshNode.h"
#include "tests/app/setup/teethPositionCase.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace RIR;
using namespace teeth_position_test;
using point3 = MATH::point3<float>;

namespace
{

// The pixels that differ between two frames.
int changedPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    int n = 0;
    for (std::size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
        n += std::abs(int(a[i]) - int(b[i])) + std::abs(int(a[i + 1]) - int(b[i + 1])) +
                 std::abs(int(a[i + 2]) - int(b[i + 2])) > 30;
    return n;
}

} // namespace

TEST(attachmentScene, anAttachmentABracketAndALabelStandOnTheirTooth)
{
    roveze_test::tempFolder folder;
    ASSERT_TRUE(writeAttachmentAssets(folder.path()));
    teethPositionFrame t;
    ASSERT_NE(t.c, nullptr);
    t.kase.storeLayers(0, 1);
    t.kase.storeLayers(1, 1);
    t.show();
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        std::vector<std::string> files;
        t.kase.setup(arch).virtualSetup.copyTo(t.c->workingSetups[arch], files);
    }
    t.c->tree.build(t.c->archModifiers[0].get(), t.c->archModifiers[1].get());
    // The lower arch's teeth stand where the upper ones do.
    t.kase.sheet.showModelMode.setValue(workSheet::CROWN_SET_UPPER);
    const std::vector<std::uint8_t> empty = t.f.draw(t.c);

    attachmentModifier& attachments = t.c->attachmentEditor;
    label3dModifier& labels = t.c->labelEditor;
    bracketModifier& brackets = t.c->bracketEditor;
    scanLibrary(nullptr, nullptr, folder.path() + "/attachment/", attachments.readingRules(), attachments.library);
    scanLibrary(nullptr, nullptr, folder.path() + "/attachment/label3D/", labels.readingRules(), labels.library);
    std::string loaded;
    ASSERT_TRUE(loadModelFolder(folder.path() + "/brackets/BrandA/Model1/", brackets.readingRules(), brackets.library,
                                loaded));
    vsLayerDescriptor& layer = *t.c->archModifiers[0]->getLayer(t.c->archModifiers[0]->currentLayer);
    const point3 above = t.c->getModel(1, 0)->computedBoundingBoxRef(false).getCenter() + point3(0, 5, 0);

    struct row
    {
        const char* name;
        std::function<attachmentDescriptor*()> place;
    };
    const row rows[] = {
        {"sceneAttachment",
         [&]() -> attachmentDescriptor* {
             layer.attachments.emplace_back();
             layer.attachments.back().fileName = "rect.am";
             return attachments.placeNewItem(true, &layer.attachments.back(), 1, 0, above) ? &layer.attachments.back()
                                                                                            : nullptr;
         }},
        {"sceneBracket",
         [&]() -> attachmentDescriptor* {
             layer.brackets.emplace_back();
             bracketDescriptor& b = layer.brackets.back();
             std::string file;
             unsigned crown = 0;
             if (!toothCrownNumber(t.c->archModifiers[0]->currentSegmentation(), 0, 2, crown) ||
                 !findBracketFile(brackets.library, crown, file) || !brackets.buildItemMesh(&b, file))
                 return nullptr;
             b.index = 2;
             b.group = 0;
             MESH::EDITING::editMeshNode* tooth = t.c->getModel(2, 0);
             return brackets.placeItem(true, &b, tooth, nullptr, tooth->computedBoundingBoxRef(false).getCenter() +
                                                                    point3(0, 5, 0))
                        ? &b
                        : nullptr;
         }},
        {"sceneLabelAB12",
         [&]() -> attachmentDescriptor* {
             t.c->workingSetups[0].labels.emplace_back();
             label3dDescriptor& l = t.c->workingSetups[0].labels.back();
             l.prefix = "ab";
             l.numberText = "12";
             return labels.placeLabel(true, &l, label3dDescriptor::MAIN_MODEL, 1, 0, above) == 1 ? &l : nullptr;
         }},
    };
    std::vector<std::uint8_t> before = empty;
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        attachmentDescriptor* item = r.place();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->mesh && item->mesh->fn() > 0);
        const std::vector<std::uint8_t> shot = t.f.draw(t.c);
        roveze_test::writePngArtefact(r.name, t.f.width, t.f.height, shot);
        EXPECT_GT(changedPixels(before, shot), 50) << "the item is drawn";
        before = shot;
    }
}
