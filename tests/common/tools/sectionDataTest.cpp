#include "common/tools/sectionData.h"

#include "engine/io/xmlDocument.h"

#include <gtest/gtest.h>

using namespace RIR;
using IO::XML::xmlDocument;
using IO::XML::xmlElement;
using MESH::EDITING::MODIFIER::polylineDescriptor;

namespace
{

struct expectedItem
{
    std::wstring caption;
    unsigned planeType;
    float offset;
    std::size_t points;
};

sectionData::sectionItem* makeItem(const std::wstring& caption, unsigned type, float offset, std::size_t points)
{
    auto* item = new sectionData::sectionItem();
    item->caption = caption;
    item->planeType = type;
    item->offset = offset;
    for (std::size_t p = 0; p < points; ++p)
        item->measure.controlPoints.emplace_back(MATH::point3<float>(float(p), 2.5f, -1.0f), unsigned(p + 3), 0u);
    return item;
}

const xmlElement* sectionsOf(const xmlDocument& doc)
{
    return polylineDescriptor::childElement(doc, "Sections");
}

void expectItems(const sectionData& data, const std::vector<expectedItem>& expected)
{
    ASSERT_EQ(data.items.size(), expected.size());
    std::size_t i = 0;
    for (const sectionData::sectionItem* item : data.items)
    {
        const expectedItem& e = expected[i++];
        EXPECT_EQ(item->caption, e.caption) << i;
        EXPECT_EQ(item->planeType, e.planeType) << i;
        EXPECT_FLOAT_EQ(item->offset, e.offset) << i;
        EXPECT_EQ(item->measure.controlPoints.size(), e.points) << i;
    }
}

} // namespace

TEST(sectionData, savesEveryItemAsSectionAndPositionAndReadsThemBack)
{
    sectionData data;
    data.items = {makeItem(L"Front", 1, -12.5f, 2), makeItem(L"Seitlich \u00e8", 0, 50.0f, 0),
                  makeItem(L"", 2, 0.25f, 1)};
    xmlDocument doc;
    ASSERT_TRUE(data.saveToXML(&doc, "Sections"));
    const std::string text = doc.writeTo();

    const xmlElement* sections = sectionsOf(doc);
    ASSERT_NE(sections, nullptr);
    const auto children = polylineDescriptor::childElements(*sections, "");
    ASSERT_EQ(children.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(children[i]->getValue(), "SECTION" + std::to_string(i));
        for (const char* a : {"Caption", "PlaneType", "Offset"})
            EXPECT_TRUE(children[i]->isAttribute(a)) << i << a;
        EXPECT_EQ(polylineDescriptor::childElements(*children[i], "").size(), 1u);
        EXPECT_NE(polylineDescriptor::childElement(*children[i], "MEASURES0"), nullptr);
    }

    xmlDocument read;
    ASSERT_TRUE(read.readFrom(text));
    sectionData back;
    ASSERT_TRUE(back.openFromXML(*sectionsOf(read)));
    expectItems(back, {{L"Front", 1, -12.5f, 2}, {L"Seitlich \u00e8", 0, 50.0f, 0}, {L"", 2, 0.25f, 1}});
    auto original = data.items.begin();
    for (const sectionData::sectionItem* item : back.items)
        EXPECT_EQ(item->measure, (*original++)->measure);
}

TEST(sectionData, readingSkipsChildrenOutOfSequenceAndNeverFails)
{
    const char* const point = "<CP00 F=\"900000\" MeshIndex=\"0\"><POS X=\"1\" Y=\"2\" Z=\"3\"/></CP00>";
    const std::string farFace = std::string("<MEASURES0 CurrCP=\"0\">") + point + "</MEASURES0>";
    struct readCase
    {
        const char* name;
        std::string body;
        std::vector<expectedItem> items;
    };
    const std::vector<readCase> cases = {
        {"another name between",
         "<SECTION0 Caption=\"a\" PlaneType=\"1\" Offset=\"3\"/><OTHER/><SECTION2 Caption=\"c\" PlaneType=\"2\" "
         "Offset=\"-4\"/>",
         {{L"a", 1, 3.0f, 0}, {L"c", 2, -4.0f, 0}}},
        {"a gap moves the last one out of place",
         "<SECTION0 Caption=\"a\"/><SECTION2 Caption=\"c\"/>",
         {{L"a", 0, 0.0f, 0}}},
        {"missing plane type and offset", "<SECTION0 Caption=\"x\"/>", {{L"x", 0, 0.0f, 0}}},
        {"unreadable numbers keep the defaults", "<SECTION0 PlaneType=\"abc\" Offset=\"\"/>", {{L"", 0, 0.0f, 0}}},
        {"no children", "", {}},
        {"an unknown plane type and a face beyond any model",
         "<SECTION0 Caption=\"odd\" PlaneType=\"7\" Offset=\"10\">" + farFace + "</SECTION0>",
         {{L"odd", 7, 10.0f, 1}}},
        {"the last ruler wins",
         "<SECTION0><MEASURES0 CurrCP=\"0\"/>" + farFace + "</SECTION0>",
         {{L"", 0, 0.0f, 1}}},
    };
    for (const readCase& c : cases)
    {
        xmlDocument doc;
        ASSERT_TRUE(doc.readFrom("<Sections>" + c.body + "</Sections>")) << c.name;
        sectionData data;
        data.items.push_back(makeItem(L"held before", 1, 1.0f, 0));
        EXPECT_TRUE(data.openFromXML(*sectionsOf(doc))) << c.name;
        SCOPED_TRACE(c.name);
        expectItems(data, c.items);
    }
}

TEST(sectionData, oddValuesAreWrittenBackAsRead)
{
    xmlDocument doc;
    ASSERT_TRUE(doc.readFrom("<Sections><SECTION0 Caption=\"odd\" PlaneType=\"7\" Offset=\"10\"><MEASURES0 "
                             "CurrCP=\"0\"><CP00 F=\"900000\" MeshIndex=\"4\"><POS X=\"1\" Y=\"2\" "
                             "Z=\"3\"/></CP00></MEASURES0></SECTION0></Sections>"));
    sectionData data;
    data.openFromXML(*sectionsOf(doc));
    xmlDocument written;
    data.saveToXML(&written, "Sections");
    sectionData again;
    again.openFromXML(*sectionsOf(written));
    ASSERT_EQ(again.items.size(), 1u);
    const sectionData::sectionItem& item = *again.items.front();
    EXPECT_EQ(item.planeType, 7u);
    ASSERT_EQ(item.measure.controlPoints.size(), 1u);
    EXPECT_EQ(item.measure.controlPoints[0].face, 900000u);
    EXPECT_EQ(item.measure.controlPoints[0].meshIndex, 4u);
    EXPECT_EQ(item.measure, data.items.front()->measure);
}

TEST(sectionData, onNewForgetsOutlinesPatchesItemsAndResetsThePlane)
{
    sectionData data;
    data.outlines3D.resize(2);
    data.outlines2D.resize(2);
    data.planePatch3D.getEditMesh().addVertex(1, 2, 3);
    data.plane = MATH::plane3<float>(MATH::point3<float>(0, 0, 1), 4.0f);
    data.items.push_back(makeItem(L"a", 1, 1.0f, 1));
    data.clear();
    EXPECT_TRUE(data.outlines3D.empty());
    EXPECT_TRUE(data.outlines2D.empty());
    EXPECT_EQ(data.planePatch3D.vn(), 0u);
    EXPECT_TRUE(data.items.empty());
    EXPECT_EQ(data.plane.normal, MATH::point3<float>(1, 0, 0));
    EXPECT_FLOAT_EQ(data.plane.d, 0.0f);
}
