#include "engine/core/color.h"
#include "engine/geometry/plane3.h"
#include "engine/geometry/sphere3.h"
#include "engine/io/xmlDocument.h"
#include "engine/math/matrix4.h"
#include "engine/math/point2.h"
#include "engine/math/point3.h"
#include "engine/math/point4.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using namespace RIR::IO::XML;
using RIR::CORE::color;
using RIR::MATH::matrix4;
using RIR::MATH::plane3;
using RIR::MATH::point2;
using RIR::MATH::point3;
using RIR::MATH::point4;
using RIR::MATH::sphere3;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

const std::string banner = std::string("<!--") + ENGINE_BANNER + "-->\n";

const xmlElement& onlyElement(const xmlNode& parent)
{
    return dynamic_cast<const xmlElement&>(*parent.getChildNode(parent.getSlavesCount() - 1));
}

// An element P with the given attribute texts.
xmlElement withAttributes(std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    xmlElement e("P");
    for (const auto& a : attributes)
        e.setAttribute(a.first, std::string(a.second));
    return e;
}

template <class M> bool saveMatrix(const M& m, xmlNode* parent)
{
    return m.saveToXML(parent, "M", "fM00", "fM01", "fM02", "fM03", "fM10", "fM11", "fM12", "fM13", "fM20",
                       "fM21", "fM22", "fM23", "fM30", "fM31", "fM32", "fM33");
}

template <class M> bool openMatrix(M& m, const xmlElement& e)
{
    return m.openFromXML(e, "fM00", "fM01", "fM02", "fM03", "fM10", "fM11", "fM12", "fM13", "fM20", "fM21",
                         "fM22", "fM23", "fM30", "fM31", "fM32", "fM33");
}

} // namespace

TEST(xmlValueForms, pointsAreWrittenAsDoubles)
{
    xmlDocument doc;
    EXPECT_TRUE(point3<int>(1, -2, 3).saveToXML(&doc, "I", "X", "Y", "Z"));
    EXPECT_TRUE(point3<float>(1.1f, 2, 3).saveToXML(&doc, "F", "X", "Y", "Z"));
    EXPECT_TRUE(point2<double>(0.5, 1.0 / 3).saveToXML(&doc, "D2", "u", "v"));
    EXPECT_TRUE(point4<float>(1, 2, 3, 0.1f).saveToXML(&doc, "F4", "a", "b", "c", "d"));
    EXPECT_EQ(doc.writeTo(), "<I X=\"1\" Y=\"-2\" Z=\"3\" />"
                             "<F X=\"1.100000023841858\" Y=\"2\" Z=\"3\" />"
                             "<D2 u=\"0.5\" v=\"0.3333333333333333\" />"
                             "<F4 a=\"1\" b=\"2\" c=\"3\" d=\"0.1000000014901161\" />");
    EXPECT_FALSE(point3<int>(1, 2, 3).saveToXML(nullptr, "I", "X", "Y", "Z"));
}

TEST(xmlValueForms, pointsReadAsDoublesConvertedToTheirType)
{
    const xmlElement e = withAttributes({{"X", "2.9"}, {"Y", "-2.9"}, {"Z", "1e-008"}, {"W", "word"}});
    point3<int> i(7, 7, 7);
    EXPECT_TRUE(i.openFromXML(e, "X", "Y", "Z"));
    EXPECT_EQ(i, point3<int>(2, -2, 0));
    point3<float> f;
    EXPECT_TRUE(f.openFromXML(e, "X", "Y", "Z"));
    EXPECT_EQ(f, point3<float>(2.9f, -2.9f, 1e-8f));
    // A present attribute counts as read whatever its text.
    point4<double> d(7, 7, 7, 7);
    EXPECT_TRUE(d.openFromXML(e, "X", "Y", "Z", "W"));
    EXPECT_EQ(d, point4<double>(2.9, -2.9, 1e-8, 0));
    point2<int> two;
    EXPECT_TRUE(two.openFromXML(e, "Y", "X"));
    EXPECT_EQ(two, point2<int>(-2, 2));
}

TEST(xmlValueForms, aMissingOrUnfittingComponentFails)
{
    const xmlElement e = withAttributes({{"X", "1"}, {"Y", "2"}, {"BIG", "1e10"}, {"HUGE", "1e300"}});
    point3<double> p(7, 7, 7);
    EXPECT_FALSE(p.openFromXML(e, "X", "Y", "Z"));
    EXPECT_EQ(p, point3<double>(1, 2, 0));
    // Names are compared with their case.
    EXPECT_FALSE(p.openFromXML(e, "x", "Y", "X"));
    EXPECT_EQ(p, point3<double>(0, 2, 1));

    point3<int> i(7, 7, 7);
    EXPECT_FALSE(i.openFromXML(e, "X", "BIG", "Y"));
    EXPECT_EQ(i, point3<int>(1, 0, 2));
    point3<float> f(7, 7, 7);
    EXPECT_FALSE(f.openFromXML(e, "HUGE", "BIG", "Y"));
    EXPECT_EQ(f, point3<float>(0, 1e10f, 2));
}

TEST(xmlValueForms, theLargestFloatReadsBackAndWhatRoundsToItFits)
{
    const float big = std::numeric_limits<float>::max();
    xmlDocument doc;
    ASSERT_TRUE(point3<float>(big, -big, 0.1f).saveToXML(&doc, "F", "X", "Y", "Z"));
    ASSERT_TRUE(sphere3<float>(point3<float>(big, 1, 2), big).saveToXML(&doc, "S", "C", "R"));
    point3<float> p;
    ASSERT_TRUE(p.openFromXML(dynamic_cast<const xmlElement&>(*doc.getChildNode(0)), "X", "Y", "Z"));
    EXPECT_EQ(p, point3<float>(big, -big, 0.1f));
    sphere3<float> s;
    ASSERT_TRUE(s.openFromXML(onlyElement(doc), "C", "R"));
    EXPECT_EQ(s.radius, big);
    EXPECT_EQ(s.center, point3<float>(big, 1, 2));
    // Float points go through double texts: every float reads back as itself.
    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 0x7F800000u / 20011u)
    {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        xmlDocument one;
        ASSERT_TRUE(point3<float>(f, -f, 1).saveToXML(&one, "F", "X", "Y", "Z"));
        point3<float> q;
        ASSERT_TRUE(q.openFromXML(onlyElement(one), "X", "Y", "Z")) << f;
        EXPECT_EQ(q, point3<float>(f, -f, 1)) << f;
    }

    struct text
    {
        const char* value;
        bool fits;
        float read;
    };
    // The float's own shortest text, the text of earlier versions, the last double that rounds to the
    // largest float, and the first that rounds to infinity.
    const text texts[] = {{"3.4028235e38", true, big},
                          {"-3.4028235e+38", true, -big},
                          {"3.402823e38", true, 3.402823e38f},
                          {"3.4028235677973362e38", true, big},
                          {"3.4028235677973366e38", false, 0.0f},
                          {"1e39", false, 0.0f}};
    for (const text& t : texts)
    {
        const xmlElement e = withAttributes({{"X", t.value}, {"Y", "1"}});
        point2<float> q(7, 7);
        EXPECT_EQ(q.openFromXML(e, "X", "Y"), t.fits) << t.value;
        EXPECT_EQ(q.x, t.read) << t.value;
    }
}

TEST(xmlValueForms, matricesKeepTheirNumberTypeAndRowMajorOrder)
{
    matrix4<float> f;
    f(0, 0) = 1.1f;
    f(1, 2) = -0.5f;
    f(3, 1) = 1.0f / 3;
    matrix4<double> d;
    d(0, 0) = 1.0 / 3;
    xmlDocument doc;
    EXPECT_TRUE(saveMatrix(f, &doc));
    EXPECT_TRUE(saveMatrix(d, &doc));
    EXPECT_FALSE(saveMatrix(f, nullptr));
    EXPECT_EQ(
        doc.writeTo(),
        "<M fM00=\"1.1\" fM01=\"0\" fM02=\"0\" fM03=\"0\" fM10=\"0\" fM11=\"1\" fM12=\"-0.5\" fM13=\"0\" "
        "fM20=\"0\" fM21=\"0\" fM22=\"1\" fM23=\"0\" fM30=\"0\" fM31=\"0.33333334\" fM32=\"0\" fM33=\"1\" />"
        "<M fM00=\"0.3333333333333333\" fM01=\"0\" fM02=\"0\" fM03=\"0\" fM10=\"0\" fM11=\"1\" fM12=\"0\" "
        "fM13=\"0\" fM20=\"0\" fM21=\"0\" fM22=\"1\" fM23=\"0\" fM30=\"0\" fM31=\"0\" fM32=\"0\" "
        "fM33=\"1\" />");

    const xmlElement& written = onlyElement(doc);
    matrix4<double> back(true);
    EXPECT_TRUE(openMatrix(back, written));
    EXPECT_EQ(back, d);
    matrix4<float> fromFloatTexts(true);
    EXPECT_TRUE(openMatrix(fromFloatTexts, dynamic_cast<const xmlElement&>(*doc.getChildNode(0))));
    EXPECT_EQ(fromFloatTexts(0, 0), 1.1f);
    EXPECT_EQ(fromFloatTexts(3, 1), 1.0f / 3);

    xmlElement missing(written);
    xmlElement partial("M");
    for (int i = 0; i < missing.getAttributesCount(); ++i)
        if (missing.getAttribute(i)->getName() != "fM23")
            partial.setAttribute(*missing.getAttribute(i));
    matrix4<double> incomplete;
    EXPECT_FALSE(openMatrix(incomplete, partial));
    EXPECT_EQ(incomplete(0, 0), 1.0 / 3);
}

TEST(xmlValueForms, fileFormsOfPointsAndMatrices)
{
    tempFolder dir;
    ASSERT_TRUE(
        point3<float>(1, 2.5f, -3).saveToXML(dir.file("p.xml"), "ROOT", "value", "X", "THICKNESS", "Z"));
    EXPECT_EQ(readBytes(dir.file("p.xml")), banner + "<?xml version=\"1.0\" ?>\n"
                                                     "<ROOT>\n"
                                                     "    <value THICKNESS=\"2.5\" X=\"1\" Z=\"-3\" />\n"
                                                     "</ROOT>\n");
    point3<float> p(0, 0, 0);
    EXPECT_TRUE(p.openFromXML(dir.file("p.xml"), "ROOT", "value", "X", "THICKNESS", "Z"));
    EXPECT_EQ(p, point3<float>(1, 2.5f, -3));
    EXPECT_FALSE(p.openFromXML(dir.file("p.xml"), "root", "value", "X", "THICKNESS", "Z"));
    EXPECT_FALSE(p.openFromXML(dir.file("p.xml"), "ROOT", "VALUE", "X", "THICKNESS", "Z"));
    EXPECT_FALSE(p.openFromXML(dir.file("none.xml"), "ROOT", "value", "X", "THICKNESS", "Z"));
    EXPECT_FALSE(point3<float>().saveToXML(dir.file("no/folder.xml"), "ROOT", "value", "X", "Y", "Z"));

    matrix4<float> m;
    m(3, 0) = 12.5f;
    ASSERT_TRUE(m.saveToXML(dir.file("m.xml"), "MATRIX_FILE", "M", "fM00", "fM01", "fM02", "fM03", "fM10",
                            "fM11", "fM12", "fM13", "fM20", "fM21", "fM22", "fM23", "fM30", "fM31", "fM32",
                            "fM33"));
    const std::string text = readBytes(dir.file("m.xml"));
    EXPECT_EQ(text.substr(0, banner.size() + 23), banner + "<?xml version=\"1.0\" ?>\n");
    matrix4<float> back(true);
    EXPECT_TRUE(back.openFromXML(dir.file("m.xml"), "MATRIX_FILE", "M", "fM00", "fM01", "fM02", "fM03",
                                 "fM10", "fM11", "fM12", "fM13", "fM20", "fM21", "fM22", "fM23", "fM30",
                                 "fM31", "fM32", "fM33"));
    EXPECT_EQ(back, m);
}

TEST(xmlValueForms, onlyTheFirstRootCounts)
{
    tempFolder dir;
    ASSERT_TRUE(writeBytes(dir.file("two.xml"),
                           "<ROOT><other/></ROOT>\n<ROOT><value X=\"1\" Y=\"2\" Z=\"3\"/></ROOT>"));
    point3<double> p(7, 7, 7);
    EXPECT_FALSE(p.openFromXML(dir.file("two.xml"), "ROOT", "value", "X", "Y", "Z"));
    EXPECT_EQ(p, point3<double>(7, 7, 7));
}

TEST(xmlValueForms, planes)
{
    xmlDocument doc;
    EXPECT_TRUE(plane3<int>(point3<int>(0, 0, 1), 5).saveToXML(&doc, "PI", "N", "C"));
    EXPECT_TRUE(plane3<float>(point3<float>(0.1f, 0, 1), 1.0f / 3).saveToXML(&doc, "PF", "N", "C"));
    EXPECT_TRUE(plane3<double>(point3<double>(0, 1, 0), 1.0 / 3).saveToXML(&doc, "PD", "N", "C"));
    EXPECT_FALSE(plane3<double>().saveToXML(nullptr, "PD", "N", "C"));
    EXPECT_EQ(doc.writeTo(), "<PI C=\"5\"><N X=\"0\" Y=\"0\" Z=\"1\" /></PI>"
                             "<PF C=\"0.33333334\"><N X=\"0.1000000014901161\" Y=\"0\" Z=\"1\" /></PF>"
                             "<PD C=\"0.3333333333333333\"><N X=\"0\" Y=\"1\" Z=\"0\" /></PD>");

    plane3<float> back;
    EXPECT_TRUE(back.openFromXML(dynamic_cast<const xmlElement&>(*doc.getChildNode(1)), "N", "C"));
    EXPECT_EQ(back.d, 1.0f / 3);
    EXPECT_EQ(back.normal, point3<float>(0.1f, 0, 1));

    xmlDocument cases;
    ASSERT_TRUE(
        cases.readFrom("<all><a C=\"2\"><N X=\"1\"/></a><b C=\"2\"/><c><N X=\"1\" Y=\"1\" Z=\"1\"/></c>"
                       "<d C=\"4\"><!--N--><N X=\"3\" Y=\"0\" Z=\"0\"/></d></all>"));
    const xmlNode* all = cases.findNode("all");
    plane3<double> p;
    // A normal child missing coordinates still counts.
    EXPECT_TRUE(p.openFromXML(dynamic_cast<const xmlElement&>(*all->findNode("a")), "N", "C"));
    EXPECT_EQ(p.d, 2.0);
    EXPECT_EQ(p.normal, point3<double>(1, 0, 0));
    EXPECT_FALSE(p.openFromXML(dynamic_cast<const xmlElement&>(*all->findNode("b")), "N", "C"));
    p = plane3<double>(point3<double>(5, 5, 5), 9);
    EXPECT_FALSE(p.openFromXML(dynamic_cast<const xmlElement&>(*all->findNode("c")), "N", "C"));
    EXPECT_EQ(p.normal, point3<double>(5, 5, 5));
    // The first child of the name is a comment: there is no normal element to read.
    EXPECT_FALSE(p.openFromXML(dynamic_cast<const xmlElement&>(*all->findNode("d")), "N", "C"));
}

TEST(xmlValueForms, planeFile)
{
    tempFolder dir;
    const plane3<float> plane(point3<float>(0, 0, 1), 2.5f);
    ASSERT_TRUE(plane.saveToXML(dir.file("plane.xml")));
    EXPECT_EQ(readBytes(dir.file("plane.xml")), "<?xml version=\"1.0\" ?>\n"
                                                "<myPlane3>\n"
                                                "    <PLANE3 Constant=\"2.5\">\n"
                                                "        <Normal X=\"0\" Y=\"0\" Z=\"1\" />\n"
                                                "    </PLANE3>\n"
                                                "</myPlane3>\n");
    plane3<float> back;
    EXPECT_TRUE(back.openFromXML(dir.file("plane.xml")));
    EXPECT_EQ(back.d, 2.5f);
    EXPECT_EQ(back.normal, plane.normal);

    ASSERT_TRUE(writeBytes(dir.file("other.xml"), "<plane3><PLANE3 Constant=\"1\"/></plane3>"));
    EXPECT_FALSE(back.openFromXML(dir.file("other.xml")));
    EXPECT_FALSE(back.openFromXML(dir.file("none.xml")));
}

TEST(xmlValueForms, spheres)
{
    xmlDocument doc;
    EXPECT_TRUE(sphere3<float>(point3<float>(1.1f, 0, -1), 0.5f).saveToXML(&doc, "S", "C", "R"));
    EXPECT_FALSE(sphere3<float>().saveToXML(nullptr, "S", "C", "R"));
    EXPECT_EQ(doc.writeTo(), "<S R=\"0.5\"><C X=\"1.100000023841858\" Y=\"0\" Z=\"-1\" /></S>");
    sphere3<float> back;
    EXPECT_TRUE(back.openFromXML(onlyElement(doc), "C", "R"));
    EXPECT_EQ(back.radius, 0.5f);
    EXPECT_EQ(back.center, point3<float>(1.1f, 0, -1));

    sphere3<int> s(point3<int>(1, 1, 1), 9);
    EXPECT_FALSE(s.openFromXML(withAttributes({{"R", "4"}}), "C", "R"));
    EXPECT_EQ(s.radius, 4);
    EXPECT_FALSE(s.openFromXML(withAttributes({}), "C", "R"));
    EXPECT_EQ(s.radius, 4);
}

TEST(xmlValueForms, colours)
{
    xmlDocument doc;
    EXPECT_TRUE(color(255, 0, 128, 7).saveToXML(&doc, "COLOR", "R", "G", "B", "A"));
    EXPECT_FALSE(color().saveToXML(nullptr, "COLOR", "R", "G", "B", "A"));
    EXPECT_EQ(doc.writeTo(), "<COLOR A=\"7\" B=\"128\" G=\"0\" R=\"255\" />");
    color back;
    EXPECT_TRUE(back.openFromXML(onlyElement(doc), "R", "G", "B", "A"));
    EXPECT_EQ(back, color(255, 0, 128, 7));

    color c(1, 2, 3, 4);
    EXPECT_TRUE(c.openFromXML(withAttributes({{"R", "256"}, {"G", "-1"}, {"B", " 300 "}, {"A", "0"}}), "R",
                              "G", "B", "A"));
    EXPECT_EQ(c, color(0, 255, 44, 0));
    c = color(1, 2, 3, 4);
    EXPECT_FALSE(c.openFromXML(withAttributes({{"R", "9"}, {"G", "1.5"}, {"A", "8"}}), "R", "G", "B", "A"));
    EXPECT_EQ(c, color(9, 2, 3, 8));
}
