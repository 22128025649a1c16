#include "app/attachments/attachmentDescriptor.h"

#include "app/setup/vsLayerDescriptor.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/app/setup/setupFixtures.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

namespace
{

using namespace setup_test;
using matrix4 = attachmentDescriptor::matrix4;

const std::string PLACEMENT = "<Plane Constant=\"2\"><Normal X=\"0\" Y=\"0\" Z=\"1\"/></Plane>"
                              "<RotMatrix fM00=\"1\" fM11=\"1\" fM22=\"1\" fM33=\"1\"/>"
                              "<TraMatrix fM00=\"1\" fM11=\"1\" fM22=\"1\" fM33=\"1\" fM30=\"4\"/>";
const std::string SCA = "<ScaMatrix><ReferenceManipShape/><ManipShape/></ScaMatrix>";
const std::string FIT = "<BestFitMatrix fM00=\"2\" fM11=\"1\" fM22=\"1\" fM33=\"1\"/>";

TEST(attachmentDescriptor, aReadNeedsEveryPlacementPartButBestFitAndARefusedOneIsLeftReset)
{
    struct reading
    {
        const char* what;
        std::string element;
        bool read;
        float traX;
        float fitX;
        std::uint64_t group;
    };
    const std::string attributes = "FileName=\"a.am\" Thickness=\"0.75\" IndexGroup=\"1\" Index=\"-1\"";
    const reading cases[] = {
        {"whole", "<A " + attributes + ">" + PLACEMENT + SCA + FIT + "</A>", true, 4.0f, 2.0f, 1},
        {"children in another order", "<A " + attributes + ">" + FIT + SCA + PLACEMENT + "</A>", true, 4.0f, 2.0f, 1},
        {"without BestFitMatrix", "<A " + attributes + ">" + PLACEMENT + SCA + "</A>", true, 4.0f, 1.0f, 1},
        {"without ScaMatrix", "<A " + attributes + ">" + PLACEMENT + FIT + "</A>", false, 0.0f, 1.0f,
         objManipulatorPositionData::NONE},
        {"without Thickness", "<A FileName=\"a.am\" IndexGroup=\"1\" Index=\"2\">" + PLACEMENT + SCA + "</A>", false,
         0.0f, 1.0f, objManipulatorPositionData::NONE},
        {"without Index", "<A FileName=\"a.am\" Thickness=\"1\" IndexGroup=\"1\">" + PLACEMENT + SCA + "</A>", false,
         0.0f, 1.0f, objManipulatorPositionData::NONE},
    };
    for (const reading& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<xmlDocument> doc = parse(c.element);
        attachmentDescriptor item;
        place(item, "old.am", 3, 9.0f);
        EXPECT_EQ(item.openFromXML(child(*doc, "A")), c.read);
        EXPECT_EQ(item.fileName, c.read ? "a.am" : "");
        EXPECT_EQ(item.thickness.cV(), c.read ? 0.75f : 0.5f);
        EXPECT_EQ(item.group, c.group);
        EXPECT_EQ(item.index, objManipulatorPositionData::NONE);
        EXPECT_EQ(item.traMatrix[3][0], c.traX);
        EXPECT_EQ(item.bestFitMatrix[0][0], c.fitX);
        // The empty placement of the file is not taken.
        EXPECT_EQ(item.placement, globalManipulatorState());
        EXPECT_EQ(item.plane.d, c.read ? 2.0f : 0.0f);
    }
}

TEST(attachmentDescriptor, eachKindSavesAndReadsBackEveryStoredFieldWithNoneAsMinusOne)
{
    attachmentDescriptor attachment;
    place(attachment, "a.am", 4, 1.5f);
    attachment.group = objManipulatorPositionData::NONE;
    attachment.thickness = 0.625f;
    attachment.rotMatrix[0][1] = 0.5f;
    attachment.bestFitMatrix[2][2] = 3.0f;
    bracketDescriptor bracket;
    place(bracket, "b.bm", 5, 2.5f);
    bracket.brand = "Brand";
    bracket.model = "M";
    label3dDescriptor label;
    place(label, "", 6, 3.5f);
    label.prefix = "UP";
    label.numberText = "12";
    label.sceneObjectType = label3dDescriptor::MAIN_MODEL;
    xmlElement parent("P");
    EXPECT_TRUE(attachment.saveToXML(&parent, "AttachmentDescriptor", nullptr));
    EXPECT_FALSE(bracket.saveToXML(&parent, "BracketDescriptor", nullptr));
    EXPECT_FALSE(label.saveToXML(&parent, "Label3dDescriptor", nullptr));
    EXPECT_EQ(child(parent, "AttachmentDescriptor")->getAttributeValue("IndexGroup"), "-1");
    EXPECT_FALSE(child(parent, "Label3dDescriptor")->isAttribute("FileName"));

    attachmentDescriptor attachmentBack;
    bracketDescriptor bracketBack;
    label3dDescriptor labelBack;
    ASSERT_TRUE(attachmentBack.openFromXML(child(parent, "AttachmentDescriptor")));
    ASSERT_TRUE(bracketBack.openFromXML(child(parent, "BracketDescriptor")));
    ASSERT_TRUE(labelBack.openFromXML(child(parent, "Label3dDescriptor")));
    EXPECT_FALSE(attachmentBack.differsFrom(attachment));
    EXPECT_EQ(attachmentBack.group, objManipulatorPositionData::NONE);
    EXPECT_FALSE(bracketBack.differsFrom(bracket) || bracketBack.differsFromBracket(bracket));
    EXPECT_TRUE(bracketBack.isComputed());
    EXPECT_FALSE(labelBack.differsFrom(label));
    EXPECT_EQ(labelBack.prefix, "UP");
    EXPECT_EQ(labelBack.sceneObjectType, label3dDescriptor::MAIN_MODEL);
    EXPECT_TRUE(labelBack.numberText.empty());
}

TEST(attachmentDescriptor, aLabelsHideFlagIsTrueForAnyNonZeroValueAndFalseWhenMissing)
{
    for (const auto& [attribute, hidden] : {std::make_pair("", false), std::make_pair(" HideNumbers=\"2\"", true),
                                            std::make_pair(" HideNumbers=\"0\"", false)})
    {
        SCOPED_TRACE(attribute);
        const std::unique_ptr<xmlDocument> doc =
            parse(std::string("<L Thickness=\"1\" SCENE_OBJECT_TYPE=\"0\" IndexGroup=\"0\" Index=\"2\"") + attribute +
                  ">" + PLACEMENT + SCA + "</L>");
        label3dDescriptor label;
        label.hideNumbers = !hidden;
        ASSERT_TRUE(label.openFromXML(child(*doc, "L")));
        EXPECT_EQ(label.hideNumbers, hidden);
    }
}

TEST(attachmentDescriptor, isNearAllowsATenthOnPlaneMatricesAndPointsButNoThicknessDifference)
{
    struct nearness
    {
        const char* what;
        void (*change)(attachmentDescriptor&);
        bool near;
    };
    const nearness cases[] = {
        {"the same", [](attachmentDescriptor&) {}, true},
        {"another file, group and index",
         [](attachmentDescriptor& a) {
             a.fileName = "x";
             a.group = 1;
             a.index = 9;
         },
         true},
        {"a TraMatrix element off by 0.05", [](attachmentDescriptor& a) { a.traMatrix[3][1] += 0.05f; }, true},
        {"a TraMatrix element off by 0.2", [](attachmentDescriptor& a) { a.traMatrix[3][1] += 0.2f; }, false},
        {"a BestFitMatrix element off by 0.2", [](attachmentDescriptor& a) { a.bestFitMatrix[0][0] += 0.2f; }, false},
        {"the placement moved by 0.05", [](attachmentDescriptor& a) { a.placement = moved(0.05f); }, true},
        {"the placement moved by 0.2", [](attachmentDescriptor& a) { a.placement = moved(0.2f); }, false},
        {"a thousandth of thickness", [](attachmentDescriptor& a) { a.thickness = 0.501f; }, false},
        {"the plane's normal off by 0.2", [](attachmentDescriptor& a) { a.plane.normal.y = 0.2f; }, false},
        {"more points than this one holds",
         [](attachmentDescriptor& a) { a.placement.manipShape.push_back(a.placement.manipShape.back()); }, false},
    };
    for (const nearness& c : cases)
    {
        SCOPED_TRACE(c.what);
        attachmentDescriptor mine, other;
        place(mine, "a.am", 1, 0.0f);
        place(other, "a.am", 1, 0.0f);
        c.change(other);
        EXPECT_EQ(mine.isNear(other), c.near);
    }
}

TEST(attachmentDescriptor, copyToClonesAMeshWithFacesAndAnEmptyOneLeavesTheTargetsNodeEmpty)
{
    for (const bool faces : {true, false})
    {
        SCOPED_TRACE(faces);
        bracketDescriptor source, target;
        place(source, "b.bm", 2, 1.0f);
        source.brand = "B";
        source.model = "M";
        source.mesh = new RIR::MESH::EDITING::editMeshNode();
        if (faces)
            roveze_test::box(*source.mesh, 0.0f);
        target.mesh = new RIR::MESH::EDITING::editMeshNode();
        roveze_test::box(*target.mesh, 5.0f);
        const RIR::MESH::EDITING::editMeshNode* targetNode = target.mesh;
        source.copyAllTo(target);
        ASSERT_EQ(target.mesh, targetNode);
        EXPECT_EQ(target.mesh->fn(), faces ? 12u : 0u);
        EXPECT_FALSE(target.differsFrom(source));
        EXPECT_TRUE(target.isSameBracket(source));
    }
}

TEST(vsLayerDescriptor, aBracketWithoutBrandAndAnAttachmentItsReaderRefusesAreLeftOutOfTheLayer)
{
    const std::string whole = "FileName=\"b.bm\" Thickness=\"1\" IndexGroup=\"0\" Index=\"1\"";
    const std::unique_ptr<xmlDocument> doc =
        parse("<LayerDescriptor><ToothBrackets><B Brand=\"\" Model=\"m\" " + whole + ">" + PLACEMENT + SCA +
              "</B><B Brand=\"b\" Model=\"m\" " + whole + ">" + PLACEMENT + SCA +
              "</B></ToothBrackets><ToothAttachment><A " + whole + ">" + PLACEMENT + "</A><A " + whole + ">" +
              PLACEMENT + SCA + "</A></ToothAttachment></LayerDescriptor>");
    vsLayerDescriptor layer;
    ASSERT_TRUE(layer.openFromXML(child(*doc, "LayerDescriptor")));
    ASSERT_EQ(layer.brackets.size(), 1u);
    EXPECT_EQ(layer.brackets.front().brand, "b");
    EXPECT_EQ(layer.attachments.size(), 1u);
    EXPECT_FALSE(layer.openFromXML(child(*child(*doc, "LayerDescriptor"), "ToothBrackets")));
    EXPECT_TRUE(layer.brackets.empty());
}

} // namespace
