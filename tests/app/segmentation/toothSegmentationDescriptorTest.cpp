#include "app/segmentation/toothSegmentationDescriptor.h"

#include "engine/io/xmlDocument.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using polylineDescriptor = toothSegmentationDescriptor::polylineDescriptor;
using M4 = RIR::MATH::matrix4<float>;
using P3 = RIR::MATH::point3<float>;

const xmlElement* child(const RIR::IO::XML::xmlNode& parent, const std::string& name)
{
    return polylineDescriptor::childElement(parent, name);
}

std::vector<const xmlElement*> children(const xmlElement* parent)
{
    return parent ? polylineDescriptor::childElements(*parent, "") : std::vector<const xmlElement*>();
}

std::size_t filesIn(const std::string& folder)
{
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator();
         ++it)
        ++n;
    return n;
}

float firstX(const RIR::MESH::EDITING::editMeshNode& node)
{
    float x = 0, y = 0, z = 0;
    node.getvPos(0, x, y, z);
    return x;
}

M4 translation(float x)
{
    M4 m;
    m.setTranslate(x, 0, 0);
    return m;
}

// Teeth outlined in the given slots, in that order: outlines with one point at x = slot, local
// origins moved by slot, tooth k a box at x = 10 slot, a plug per tooth but missingPlug, the gum,
// one merged polyline, one edge and one cycle per tooth, rooted teeth that are never written.
void outline(toothSegmentationDescriptor& d, const std::vector<int>& slots, int missingPlug)
{
    for (std::size_t k = 0; k < slots.size(); ++k)
    {
        const int s = slots[k];
        d.toothIds.push_back(s);
        d.userPolylines[s].controlPoints.emplace_back(P3(float(s), 0, 0), 0u, 0u);
        d.cutPolylines[s].controlPoints.emplace_back(P3(float(s), 1, 0), 0u, 0u);
        d.localOrigoStates[s].reset();
        d.localOrigoStates[s].rigidTranslate(P3(float(s), 2, 0));
        d.localOrigoMatrices[s] = translation(float(s));
        d.roots[s].type = 2;
        d.roots[s].length = 4.5f + float(s);
        roveze_test::box(*d.teeth.getModel(unsigned(k)), 10.0f * float(s));
        roveze_test::box(*d.rootedTeeth.getModel(unsigned(k)), 0.0f);
        if (int(k) != missingPlug)
            roveze_test::box(*d.plugs.getModel(unsigned(k)), 0.0f);
        toothSegmentationDescriptor::cycle c;
        c.polylineIndex = {std::uint32_t(k)};
        d.cycles.push_back(c);
    }
    if (!slots.empty())
    {
        polylineDescriptor piece;
        piece.controlPoints.emplace_back(P3(0, 0, 0), 0u, 0u);
        d.trimLineManager.addPolyline(piece);
        d.trimLineManager.addEdge({0, 0, 0, 1});
        roveze_test::box(*d.gingiva.getModel(0), 0.0f);
    }
}

// The descriptor saved under a "Setup" element, written to a file and read back from it.
struct savedFile
{
    xmlDocument document;
    const xmlElement* setup = nullptr;
    const xmlElement* segmentation = nullptr;
};

bool saveAndRead(toothSegmentationDescriptor& d, const roveze_test::tempFolder& dir, savedFile& out)
{
    xmlDocument doc;
    xmlElement* setup = xmlElement("Setup").connect(&doc, true);
    if (!d.saveToXML(setup, dir.path(), nullptr) || !doc.writeToFile(dir.file("case.xml")) ||
        !out.document.readFromFile(dir.file("case.xml")))
        return false;
    out.setup = child(out.document, "Setup");
    out.segmentation = out.setup ? child(*out.setup, "toothSegmentation") : nullptr;
    return out.segmentation != nullptr;
}

TEST(toothSegmentationDescriptor, roundTrips)
{
    struct roundTrip
    {
        const char* what;
        std::vector<int> outlined;
        int missingPlug;
        // Instead of a saved descriptor: a file with these ToothId attributes and one named tooth.
        const char* ids;
        std::vector<int> expectedIds;
        bool complete;
    };
    const roundTrip cases[] = {
        {"nothing outlined", {}, -1, nullptr, {}, false},
        {"slots 9, 7 and 8", {9, 7, 8}, -1, nullptr, {9, 7, 8}, true},
        {"a plug missing", {9, 7, 8}, 2, nullptr, {9, 7, 8}, false},
        {"Id0 and Id2 without Id1", {}, -1, "Id0=\"4\" Id2=\"6\"", {4}, false},
        {"id 16", {}, -1, "Id0=\"3\" Id1=\"16\"", {}, false},
        {"a negative id", {}, -1, "Id0=\"-1\"", {}, false},
        {"a repeated id", {}, -1, "Id0=\"5\" Id1=\"2\" Id2=\"5\"", {}, false},
    };
    for (const roundTrip& c : cases)
    {
        SCOPED_TRACE(c.what);
        roveze_test::tempFolder dir;
        toothSegmentationDescriptor back;
        savedFile file;
        if (c.ids)
        {
            ASSERT_TRUE(
                file.document.readFrom(std::string("<Setup><toothSegmentation><ToothId ") + c.ids +
                                       "/><ToothUserPolyline><Polyline CurrCP=\"0\"/></ToothUserPolyline>"
                                       "<Teeth Model0=\"t.m\"/></toothSegmentation></Setup>"));
            file.setup = child(file.document, "Setup");
        }
        else
        {
            toothSegmentationDescriptor d;
            outline(d, c.outlined, c.missingPlug);
            EXPECT_EQ(d.isComputed(), c.complete);
            ASSERT_TRUE(saveAndRead(d, dir, file));
            const xmlElement* ids = child(*file.segmentation, "ToothId");
            ASSERT_NE(ids, nullptr);
            EXPECT_EQ(ids->getAttributesCount(), int(c.outlined.size()));
        }
        EXPECT_TRUE(back.openFromXML(file.setup));
        EXPECT_EQ(back.toothIds, c.expectedIds);
        EXPECT_EQ(back.isComputed(), c.complete);
        if (c.ids)
        {
            EXPECT_EQ(back.teeth.getFilename(0), c.expectedIds.empty() ? "" : "t.m");
            continue;
        }
        // Model k belongs to the slot at position k, and the per-slot members come back to their slots.
        ASSERT_TRUE(back.teeth.loadModels(nullptr, dir.path(), nullptr, false));
        for (std::size_t k = 0; k < c.outlined.size(); ++k)
        {
            const int s = c.outlined[k];
            EXPECT_EQ(firstX(*back.teeth.getModel(unsigned(k))), 10.0f * float(s) - 1.0f);
            ASSERT_EQ(back.userPolylines[s].controlPoints.size(), 1u);
            EXPECT_EQ(back.userPolylines[s].controlPoints[0].position.x, float(s));
            EXPECT_EQ(back.cutPolylines[s].controlPoints.size(), 1u);
            EXPECT_EQ(back.localOrigoMatrices[s], translation(float(s)));
            EXPECT_EQ(back.localOrigoStates[s].getCenter().x, float(s));
            EXPECT_EQ(back.roots[s].type, 2);
            EXPECT_EQ(back.roots[s].length.cV(), 4.5f + float(s));
        }
        EXPECT_EQ(back.cycles.size(), c.outlined.size());
        EXPECT_EQ(back.trimLineManager.polylineCount(), c.outlined.empty() ? 0u : 1u);
        EXPECT_EQ(back.trimLineManager.getEdgeVector().size(), c.outlined.empty() ? 0u : 1u);
        EXPECT_EQ(back.rootedTeeth.presentCount(), 0u);
        // Teeth, plugs and the gum, nothing for the rooted teeth.
        const std::size_t plugs = c.outlined.size() - (c.missingPlug >= 0 ? 1 : 0);
        EXPECT_EQ(filesIn(dir.path()), 1 + c.outlined.size() + plugs + (c.outlined.empty() ? 0 : 1));
    }
}

TEST(toothSegmentationDescriptor, anEmptyDescriptorWritesEveryPerSlotSectionInFull)
{
    roveze_test::tempFolder dir;
    toothSegmentationDescriptor d;
    savedFile file;
    ASSERT_TRUE(saveAndRead(d, dir, file));
    std::vector<std::string> names;
    for (const xmlElement* section : children(file.segmentation))
        names.push_back(section->getValue());
    EXPECT_EQ(names, (std::vector<std::string>{"ToothId", "ToothUserPolyline", "ToothCutPolyline",
                                               "TrimLineModifierManager", "ToothCycle", "ToothLocalOrigo",
                                               "ToothLocalOrigoMatrix", "Roots", "Teeth",
                                               "ToothPlugExtraction", "Gingiva"}));
    EXPECT_EQ(child(*file.segmentation, "ToothId")->getAttributesCount(), 0);
    for (const char* section :
         {"ToothUserPolyline", "ToothCutPolyline", "ToothLocalOrigo", "ToothLocalOrigoMatrix", "Roots"})
        EXPECT_EQ(children(child(*file.segmentation, section)).size(), 16u) << section;
    for (const xmlElement* m : children(child(*file.segmentation, "ToothLocalOrigoMatrix")))
    {
        EXPECT_EQ(m->getValue(), "MATRIX4");
        EXPECT_EQ(m->getAttributesCount(), 16);
        EXPECT_EQ(m->getAttributeValue("fM00"), m->getAttributeValue("fM33"));
        float diagonal = 0, offDiagonal = 1;
        EXPECT_TRUE(m->queryFloatValue("fM11", diagonal));
        EXPECT_TRUE(m->queryFloatValue("fM23", offDiagonal));
        EXPECT_EQ(diagonal, 1.0f);
        EXPECT_EQ(offDiagonal, 0.0f);
    }
    for (const xmlElement* r : children(child(*file.segmentation, "Roots")))
    {
        EXPECT_EQ(r->getValue(), "rootDescriptor");
        EXPECT_EQ(r->getAttributeValue("Type"), "0");
        float length = 0;
        EXPECT_TRUE(r->queryFloatValue("Length", length));
        EXPECT_EQ(length, 10.0f);
    }
    for (const char* store : {"Teeth", "ToothPlugExtraction", "Gingiva"})
        EXPECT_EQ(child(*file.segmentation, store)->getAttributesCount(), 0) << store;
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(toothSegmentationDescriptor, aSecondSaveKeepsTheNamesAndACopySaveListsFreshOnes)
{
    roveze_test::tempFolder dir;
    toothSegmentationDescriptor d;
    outline(d, {3, 4}, -1);
    savedFile first, second;
    ASSERT_TRUE(saveAndRead(d, dir, first));
    ASSERT_TRUE(saveAndRead(d, dir, second));
    const std::string tooth0 = child(*first.segmentation, "Teeth")->getAttributeValue("Model0");
    EXPECT_FALSE(tooth0.empty());
    EXPECT_EQ(child(*second.segmentation, "Teeth")->getAttributeValue("Model0"), tooth0);
    EXPECT_EQ(child(*second.segmentation, "Gingiva")->getAttributeValue("Model"),
              child(*first.segmentation, "Gingiva")->getAttributeValue("Model"));
    EXPECT_EQ(filesIn(dir.path()), 1u + 2 + 2 + 1);

    std::vector<std::string> files;
    xmlElement parent("Setup");
    ASSERT_TRUE(d.saveCopyToXML(&parent, dir.path(), files, nullptr));
    ASSERT_EQ(files.size(), 5u);
    const xmlElement* copy = child(parent, "toothSegmentation");
    EXPECT_EQ(child(*copy, "Teeth")->getAttributeValue("Model0"), files[0]);
    EXPECT_EQ(child(*copy, "Teeth")->getAttributeValue("Model1"), files[1]);
    EXPECT_EQ(child(*copy, "ToothPlugExtraction")->getAttributeValue("Model0"), files[2]);
    EXPECT_EQ(child(*copy, "Gingiva")->getAttributeValue("Model"), files[4]);
    EXPECT_NE(files[0], tooth0);
    EXPECT_EQ(d.teeth.getFilename(0), tooth0);
    EXPECT_EQ(filesIn(dir.path()), 1u + 2 * 5);
}

TEST(toothSegmentationDescriptor, aModelThatCannotBeWrittenFailsTheSaveWhileTheOtherStoresAreWritten)
{
    roveze_test::tempFolder dir;
    toothSegmentationDescriptor d;
    outline(d, {3}, -1);
    d.teeth.setFilename(0, "tooth.m");
    std::filesystem::create_directory(dir.file("tooth.m"));
    xmlElement parent("Setup");
    EXPECT_FALSE(d.saveToXML(&parent, dir.path(), nullptr));
    const xmlElement* written = child(parent, "toothSegmentation");
    EXPECT_EQ(child(*written, "Teeth")->getAttributesCount(), 0);
    EXPECT_FALSE(child(*written, "ToothPlugExtraction")->getAttributeValue("Model0").empty());
    EXPECT_FALSE(child(*written, "Gingiva")->getAttributeValue("Model").empty());
}

TEST(toothSegmentationDescriptor, aPerSlotSectionReadsAtMostSixteenChildren)
{
    std::string roots = "<Roots>";
    for (int j = 0; j < 17; ++j)
        roots += "<rootDescriptor Type=\"" + std::to_string(j + 1) + "\"/>";
    xmlDocument doc;
    ASSERT_TRUE(doc.readFrom("<Setup><toothSegmentation>" + roots + "</Roots></toothSegmentation></Setup>"));
    toothSegmentationDescriptor d;
    ASSERT_TRUE(d.openFromXML(child(doc, "Setup")));
    ASSERT_EQ(d.roots.size(), 16u);
    EXPECT_EQ(d.roots[0].type, 1);
    EXPECT_EQ(d.roots[15].type, 16);
}

TEST(toothSegmentationDescriptor, copyToCopiesEveryMemberAndTheTargetGetsNewFilesAtItsNextSave)
{
    toothSegmentationDescriptor source, target;
    outline(source, {9, 7, 8}, -1);
    source.teeth.setFilename(0, "kept.m");
    target.plugs.setFilename(0, "old plug.m");
    std::vector<std::string> files;
    source.copyTo(target, files);
    EXPECT_EQ(files, std::vector<std::string>{"old plug.m"});
    EXPECT_EQ(target.toothIds, source.toothIds);
    EXPECT_TRUE(target.isComputed());
    EXPECT_TRUE(target.teeth.getFilename(0).empty());
    EXPECT_EQ(target.rootedTeeth.presentCount(), 3u);
    EXPECT_EQ(target.cycles.size(), 3u);
    EXPECT_EQ(target.trimLineManager.polylineCount(), 1u);
    EXPECT_EQ(target.localOrigoMatrices[7], translation(7.0f));
    EXPECT_EQ(target.localOrigoStates[7], source.localOrigoStates[7]);
    EXPECT_EQ(target.roots[8].length.cV(), source.roots[8].length.cV());
    EXPECT_EQ(target.userPolylines[9], source.userPolylines[9]);
}

} // namespace
