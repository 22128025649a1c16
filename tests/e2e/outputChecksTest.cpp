// The outside checks of written files on small files of known content: STL meshes closed, opened, flipped and
// cut short, a ZIP archive written by python3's zipfile, the set-up report as PDF and XLS, XML texts, and text
// files each tool must refuse.
#include "tests/support/outputChecks.h"

#include "app/documents/reportPdf.h"
#include "app/documents/reportXls.h"
#include "engine/io/ioStl.h"
#include "tests/app/documents/reportPdfFixture.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using RIR::IO::STL::ioStl;
using roveze_test::stlFindings;
using roveze_test::tempFolder;
using point3f = RIR::MATH::point3<float>;

// Indexed triangles as the mesh fixtures add them.
struct triangles
{
    std::vector<point3f> positions;
    std::vector<unsigned> corners;
    unsigned addVertex(float x, float y, float z)
    {
        positions.emplace_back(x, y, z);
        return unsigned(positions.size() - 1);
    }
    void addTriFace(unsigned a, unsigned b, unsigned c) { corners.insert(corners.end(), {a, b, c}); }
};

enum class damage
{
    NONE,
    OPEN_SIDE,    // the two triangles of one side left out
    FLIPPED_FACE, // the first triangle turned the other way
    TRUNCATED,    // a binary file without the last 50 bytes
    ENDS_AT_ENDFACET, // an ASCII file whose text stops directly after its last "endfacet"
};

// The closed box of the fixtures, damaged so, written as binary or ASCII STL.
bool writeBox(const std::string& path, bool binary, damage d)
{
    triangles box;
    roveze_test::box(box, 0.0f);
    if (d == damage::OPEN_SIDE)
        box.corners.erase(box.corners.begin(), box.corners.begin() + 6);
    if (d == damage::FLIPPED_FACE)
        std::swap(box.corners[1], box.corners[2]);
    const std::vector<point3f> normals(box.corners.size() / 3, point3f(0, 0, 0));
    if (!ioStl::writeStlToFile(path, box.positions, box.corners, normals, binary, nullptr))
        return false;
    std::string bytes = roveze_test::readBytes(path);
    if (d == damage::TRUNCATED)
        bytes.resize(bytes.size() - 50);
    if (d == damage::ENDS_AT_ENDFACET)
        bytes.resize(bytes.rfind("endfacet") + 8);
    return roveze_test::writeBytes(path, bytes);
}

struct stlCase
{
    const char* name;
    bool binary;
    damage d;
    bool counted;            // countStlFaces accepts
    bool closed;             // checkClosedStl accepts
    std::size_t faces;
    std::size_t borderEdges, nonManifoldEdges, misorientedEdges;
    const char* reason;      // in the reason of the first refusal
};

TEST(outputChecks, stlFilesAreCountedTwiceAndTheirSurfacesChecked)
{
    const stlCase cases[] = {
        {"closed binary box", true, damage::NONE, true, true, 12, 0, 0, 0, ""},
        {"closed ASCII box", false, damage::NONE, true, true, 12, 0, 0, 0, ""},
        {"binary box without a side", true, damage::OPEN_SIDE, true, false, 10, 4, 0, 0, "4 border edges"},
        {"ASCII box without a side", false, damage::OPEN_SIDE, true, false, 10, 4, 0, 0, "4 border edges"},
        {"binary box with a flipped face", true, damage::FLIPPED_FACE, true, false, 12, 0, 0, 3,
         "3 misoriented edges"},
        {"truncated binary box", true, damage::TRUNCATED, false, false, 0, 0, 0, 0,
         "file size 634 is not that of a binary STL of 12 faces (84 + 50 x 12 = 684)"},
        {"ASCII box ending at its last endfacet", false, damage::ENDS_AT_ENDFACET, false, false, 0, 0, 0, 0,
         "the engine's STL reader read 11 faces, the bytes hold 12"},
    };
    tempFolder dir;
    for (const stlCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file("box.stl");
        ASSERT_TRUE(writeBox(file, c.binary, c.d));
        stlFindings counted, checked;
        std::string countWhy, checkWhy;
        EXPECT_EQ(roveze_test::countStlFaces(file, counted, countWhy), c.counted) << countWhy;
        EXPECT_EQ(roveze_test::checkClosedStl(file, checked, checkWhy), c.closed) << checkWhy;
        if (c.counted)
        {
            EXPECT_EQ(checked.binary, c.binary);
            EXPECT_EQ(counted.faces, c.faces);
            EXPECT_EQ(counted.rawFaces, c.faces);
            EXPECT_EQ(checked.faces, c.faces);
            EXPECT_EQ(checked.vertices, 8u);
            EXPECT_EQ(checked.borderEdges, c.borderEdges);
            EXPECT_EQ(checked.nonManifoldEdges, c.nonManifoldEdges);
            EXPECT_EQ(checked.misorientedEdges, c.misorientedEdges);
        }
        const std::string& why = c.counted ? checkWhy : countWhy;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        if (!c.counted)
        {
            EXPECT_EQ(checkWhy, countWhy);
        }
    }
}

TEST(outputChecks, aThirdFaceOnAnEdgeMakesItNonManifold)
{
    triangles box;
    roveze_test::box(box, 0.0f);
    // A fin on the edge 0-1 of the closed box, pointing out of it.
    box.addTriFace(0, 1, box.addVertex(0.0f, -3.0f, -3.0f));
    tempFolder dir;
    const std::string file = dir.file("fin.stl");
    ASSERT_TRUE(ioStl::writeStlToFile(file, box.positions, box.corners,
                                      std::vector<point3f>(13, point3f(0, 0, 0)), true, nullptr));
    stlFindings found;
    std::string why;
    EXPECT_FALSE(roveze_test::checkClosedStl(file, found, why));
    EXPECT_EQ(found.faces, 13u);
    EXPECT_EQ(found.nonManifoldEdges, 1u);
    EXPECT_EQ(found.borderEdges, 2u);
    EXPECT_NE(why.find("1 non-manifold edges"), std::string::npos) << why;
}

// A record of the set-up report with that many layer rows.
exporterSettings reportOf(unsigned rows)
{
    exporterSettings record = report_test::companyRecord();
    for (unsigned r = 0; r < rows; ++r)
        record.rows.push_back(report_test::numberedRow(L"Upper - " + std::to_wstring(r + 1)));
    return record;
}

const std::string xlsTemplate = ROVEZE_SOURCE_DIR "/resources/exporter/template.xls";

// What a check found in an accepted file, as one text.
using check = std::function<bool(const std::string& file, std::string& found, std::string& why)>;

bool zipNames(const std::string& file, std::string& found, std::string& why)
{
    std::vector<std::string> names;
    if (!roveze_test::listZipEntries(file, names, why))
        return false;
    for (const std::string& name : names)
        found += name + ";";
    return true;
}

bool pdfPages(const std::string& file, std::string& found, std::string& why)
{
    unsigned pages = 0;
    if (!roveze_test::countPdfPages(file, pages, why))
        return false;
    found = std::to_string(pages) + " pages";
    return true;
}

bool xlsSheets(const std::string& file, std::string& found, std::string& why)
{
    std::vector<roveze_test::workbookSheet> sheets;
    if (!roveze_test::readXlsSheets(file, sheets, why))
        return false;
    for (const roveze_test::workbookSheet& sheet : sheets)
        found += sheet.name + ";";
    return true;
}

bool xmlChecked(const std::string& file, std::string& found, std::string& why)
{
    found = "well-formed";
    return roveze_test::checkWellFormedXml(file, why);
}

bool text(const std::string& file, const std::string& content)
{
    return roveze_test::writeBytes(file, content);
}

struct toolCase
{
    const char* name;
    std::function<bool(const std::string& file)> make;
    check read;
    bool accepted;
    std::string found; // when accepted
    const char* refusal; // in the reason when refused
};

TEST(outputChecks, theOutsideToolsReadWhatTheWritersWroteAndRefuseOtherFiles)
{
    tempFolder dir;
    const std::string notAFile = "plain text, no archive, document or workbook\n";
    const toolCase cases[] = {
        {"ZIP from python3's zipfile",
         [](const std::string& file)
         {
             return roveze_test::commandOutput(
                        "/usr/bin/python3 -c \"import sys, zipfile\n"
                        "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                        "for n in ('upper/stage 0.stl', 'lower/stage 0.stl', 'report.pdf'): z.writestr(n, n * 20)\n"
                        "z.close()\" '" + file + "' && echo written")
                        .find("written") != std::string::npos;
         },
         zipNames, true, "upper/stage 0.stl;lower/stage 0.stl;report.pdf;", ""},
        {"text as ZIP", [&](const std::string& file) { return text(file, notAFile); }, zipNames, false, "",
         "zipinfo refused the file"},
        {"PDF report of three layers", [&](const std::string& file)
         { return writeReportPdf(dir.path(), reportOf(3), file); }, pdfPages, true, "3 pages", ""},
        {"text as PDF", [&](const std::string& file) { return text(file, notAFile); }, pdfPages, false, "",
         "pdfinfo refused the file"},
        {"XLS report of one layer", [](const std::string& file)
         { return writeReportXls(reportOf(1), xlsTemplate, file); }, xlsSheets, true, "Set-up report;", ""},
        {"text as XLS", [&](const std::string& file) { return text(file, notAFile); }, xlsSheets, false, "",
         "python3-xlrd refused the file"},
        {"well-formed XML", [](const std::string& file) { return text(file, "<root><a b=\"1\"/></root>\n"); },
         xmlChecked, true, "well-formed", ""},
        {"XML with an unclosed element", [](const std::string& file) { return text(file, "<root><a></root>\n"); },
         xmlChecked, false, "", "xmllint refused the file"},
    };
    for (const toolCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file("made");
        ASSERT_TRUE(c.make(file));
        std::string found, why;
        EXPECT_EQ(c.read(file, found, why), c.accepted) << why;
        if (c.accepted)
            EXPECT_EQ(found, c.found);
        else
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    }
}

// Each layer of the report adds a block of its caption, the eight column titles and the sixteen tooth rows of
// eight cells.
TEST(outputChecks, theXlsReportsCellsGrowByOneBlockPerLayer)
{
    tempFolder dir;
    std::vector<roveze_test::workbookSheet> one, three;
    std::string why;
    ASSERT_TRUE(writeReportXls(reportOf(1), xlsTemplate, dir.file("one.xls")));
    ASSERT_TRUE(writeReportXls(reportOf(3), xlsTemplate, dir.file("three.xls")));
    ASSERT_TRUE(roveze_test::readXlsSheets(dir.file("one.xls"), one, why)) << why;
    ASSERT_TRUE(roveze_test::readXlsSheets(dir.file("three.xls"), three, why)) << why;
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(three[0].name, one[0].name);
    EXPECT_EQ(three[0].cells - one[0].cells, 2u * (1 + 8 + 16 * 8));
}

} // namespace
