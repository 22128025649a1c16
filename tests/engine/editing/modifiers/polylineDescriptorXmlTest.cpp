#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/io/xmlDocument.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <string>

using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using P3 = RIR::MATH::point3<float>;

namespace
{

constexpr unsigned NONE = 0xFFFFFFFFu;

// The descriptor element of a document text, or null.
const xmlElement* element(xmlDocument& doc, const std::string& text)
{
    if (!doc.readFrom(text))
        return nullptr;
    return dynamic_cast<const xmlElement*>(doc.findNode("POLYLINE"));
}

std::string point(const char* name, const char* f = "F=\"3\"", const char* x = "X=\"1\"")
{
    return std::string("<") + name + " " + f + " MeshIndex=\"0\"><POS " + x + " Y=\"2\" Z=\"3\"/></" + name + ">";
}

} // namespace

TEST(polylineDescriptorXml, elementNamesAndNumberTexts)
{
    EXPECT_EQ(polylineDescriptor::controlPointElementName(0), "CP00");
    EXPECT_EQ(polylineDescriptor::controlPointElementName(9), "CP09");
    EXPECT_EQ(polylineDescriptor::controlPointElementName(10), "CP10");
    EXPECT_EQ(polylineDescriptor::controlPointElementName(100), "CP100");

    polylineDescriptor d;
    d.controlPoints.emplace_back(P3(0.1f, 1.5f, -2.0f), NONE, 7u);
    xmlDocument doc;
    ASSERT_TRUE(d.saveToXML(&doc, "POLYLINE"));
    const std::string text = doc.writeTo();
    for (const char* expected : {"CurrCP=\"4294967295\"", "<CP00", "F=\"4294967295\"", "MeshIndex=\"7\"",
                                 "X=\"0.1000000014901161\"", "Y=\"1.5\"", "Z=\"-2\""})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    EXPECT_LT(text.find("F=\""), text.find("MeshIndex"));
}

TEST(polylineDescriptorXml, readingStopsAtAGapAndNeedsTheCurrentPoint)
{
    struct readCase
    {
        const char* name;
        std::string text;
        bool result;
        std::size_t points;
        unsigned current;
    };
    const readCase cases[] = {
        {"CP00, CP01 and CP03 read two points", "<POLYLINE CurrCP=\"1\">" + point("CP00") + point("CP03") +
                                                    point("CP01") + "</POLYLINE>",
         true, 2, 1},
        {"without CurrCP every point is read", "<POLYLINE>" + point("CP00") + point("CP01") + "</POLYLINE>", false, 2,
         NONE},
        {"a missing face", "<POLYLINE CurrCP=\"0\">" + point("CP00", "") + "</POLYLINE>", false, 1, 0},
        {"an unreadable face", "<POLYLINE CurrCP=\"0\">" + point("CP00", "F=\"x\"") + "</POLYLINE>", false, 1, 0},
        {"an unreadable coordinate", "<POLYLINE CurrCP=\"0\">" + point("CP00", "F=\"3\"", "X=\"abc\"") + "</POLYLINE>",
         false, 1, 0},
        {"no point", "<POLYLINE CurrCP=\"5\"/>", true, 0, 5},
    };
    for (const readCase& c : cases)
    {
        xmlDocument doc;
        const xmlElement* e = element(doc, c.text);
        ASSERT_NE(e, nullptr) << c.name;
        polylineDescriptor d;
        d.controlPoints.emplace_back(P3(9, 9, 9), 1u, 1u);
        EXPECT_EQ(d.openFromXML(*e), c.result) << c.name;
        EXPECT_EQ(d.controlPoints.size(), c.points) << c.name;
        EXPECT_EQ(d.currentControlPoint.cV(), c.current) << c.name;
    }
    // What could not be read keeps the default of a fresh point.
    xmlDocument doc;
    polylineDescriptor d;
    d.openFromXML(*element(doc, "<POLYLINE CurrCP=\"0\">" + point("CP00", "F=\"x\"", "X=\"abc\"") + "</POLYLINE>"));
    ASSERT_EQ(d.controlPoints.size(), 1u);
    EXPECT_EQ(d.controlPoints[0].face, NONE);
    EXPECT_EQ(d.controlPoints[0].position, P3(0, 2, 3));
}

TEST(polylineDescriptorXml, aFileRoundTripsAndAWrongRootReadsNothing)
{
    roveze_test::tempFolder folder;
    polylineDescriptor d;
    for (unsigned i = 0; i < 12; ++i)
        d.controlPoints.emplace_back(P3(0.1f * float(i), -1.0f / 3.0f, 1e-7f * float(i)), i * 5, i % 2);
    d.controlPoints[3].flags.setFlag(1);
    d.currentControlPoint = 11;
    const std::string path = folder.file("outline.xml");
    ASSERT_TRUE(d.saveToXML(path));
    const std::string text = roveze_test::readBytes(path);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>", 0), 0u) << text;
    EXPECT_EQ(text.find("<!--"), std::string::npos);
    EXPECT_NE(text.find("<polylineDescriptor>"), std::string::npos);

    polylineDescriptor back;
    ASSERT_TRUE(back.openFromXML(path));
    EXPECT_EQ(back.currentControlPoint.cV(), 11u);
    ASSERT_EQ(back.controlPoints.size(), 12u);
    for (unsigned i = 0; i < 12; ++i)
    {
        EXPECT_EQ(back.controlPoints[i].position, d.controlPoints[i].position) << i;
        EXPECT_EQ(back.controlPoints[i].face, d.controlPoints[i].face) << i;
        EXPECT_EQ(back.controlPoints[i].meshIndex, d.controlPoints[i].meshIndex) << i;
    }
    // Flags are not stored.
    EXPECT_FALSE(back.controlPoints[3].isSplineControlPoint());

    const std::string wrongRoot = folder.file("wrong.xml");
    ASSERT_TRUE(roveze_test::writeBytes(wrongRoot, "<?xml version=\"1.0\" ?><outline><POLYLINE CurrCP=\"0\">" +
                                                       point("CP00") + "</POLYLINE></outline>"));
    EXPECT_FALSE(back.openFromXML(wrongRoot));
    EXPECT_TRUE(back.controlPoints.empty());
    EXPECT_EQ(back.currentControlPoint.cV(), NONE);
    EXPECT_FALSE(back.openFromXML(folder.file("missing.xml")));
}
