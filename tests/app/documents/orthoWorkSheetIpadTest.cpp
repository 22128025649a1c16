#include "app/documents/orthoWorkSheet.h"

#include "app/documents/orthoIpadFile.h"
#include "app/documents/orthoModelSet.h"
#include "engine/io/byteOrder.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "tests/app/documents/documentsFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace documents_test;
using Bytes = std::vector<char>;
using M4 = orthoIpadFile::M4;
using P3 = orthoIpadFile::P3;

const unsigned long NEXT_STATE = 1098;

bool sameBits(const P3& a, const P3& b)
{
    return std::memcmp(&a, &b, sizeof(P3)) == 0;
}

// The messages the open handed to the main loop, as their texts.
std::vector<std::string> shownTexts(case_test::testApplication& app)
{
    std::vector<std::string> texts;
    for (const RIR::PLATFORM::messageBoxRecord& box : postedBoxes(app))
        texts.push_back(box.text);
    return texts;
}

// Each arch goes into the file without unused vertices and, above the limit, decimated to it; the
// case's own meshes stay as they are.
TEST(orthoWorkSheetIpad, eachArchIsWrittenReducedToTheFaceLimit)
{
    struct row
    {
        unsigned rings, faces;
        bool reduced;
    };
    const row rows[] = {{150, 30000, false}, {600, 120000, true}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.faces);
        orthoModelSet set("");
        editMeshNode& upper = *set.getMesh(0, false);
        torus(upper, r.rings, 100, 0.0f, 40.0f);
        upper.addVertex(500.0f, 500.0f, 500.0f);
        torus(*set.getMesh(1, false), 8, 6, 0.0f);
        set.getFlags().setFlag(modelSet::MODELS_LOADED);
        ASSERT_EQ(upper.fn(), r.faces);

        orthoIpadFile::record content;
        ASSERT_TRUE(set.writeModelsIpad(content, orthoIpadFile::FACE_LIMIT, nullptr));
        const orthoIpadFile::model& written = content.models[0];
        EXPECT_EQ(upper.fn(), r.faces);
        EXPECT_EQ(upper.vn(), r.faces / 2 + 1);
        if (r.reduced)
        {
            EXPECT_LE(written.triangles.size(), std::size_t(orthoIpadFile::FACE_LIMIT));
            EXPECT_GT(written.triangles.size(), std::size_t(orthoIpadFile::FACE_LIMIT) * 9 / 10);
        }
        else
        {
            EXPECT_EQ(written.triangles.size(), std::size_t(r.faces));
            // Only the unused vertex is gone; the others keep their order.
            ASSERT_EQ(written.positions.size(), std::size_t(r.faces / 2));
            EXPECT_TRUE(sameBits(written.positions.back(), upper.vPos(r.faces / 2 - 1)));
            EXPECT_EQ(written.triangles[7], (orthoIpadFile::triangle{upper.fV(7, 0), upper.fV(7, 1), upper.fV(7, 2)}));
        }
        for (const orthoIpadFile::triangle& t : written.triangles)
            for (unsigned v : t)
                ASSERT_LT(v, written.positions.size());
        EXPECT_EQ(content.models[1].triangles.size(), 96u);
    }
}

// A file written from a case opens as that case: the same positions bit for bit, the seven texts (a ü
// as its byte 252), both open-mouth transforms and the flags of an opened tablet file.
TEST(orthoWorkSheetIpad, aWrittenFileOpensAsTheCaseItWasWrittenFrom)
{
    caseRoot c;
    orthoWorkSheet sheet;
    sheet.setApplication(&c.app);
    newSheet(sheet);
    sheet.setPatientName(L"J\u00fcrgen");
    sheet.setPatientCity(L"");
    sheet.setPatientCountry(L"Deutschland");
    orthoModelSet* set = sheet.getOrthoModelSet(0);
    fillArches(*set, 24, 30);
    for (unsigned v = 0; v < set->getMesh(0, false)->vn(); ++v)
        set->getMesh(0, false)->vPos(v).x += 1.0e-7f * float(v);
    M4 upper, lower;
    upper.setRotateDeg(12.5f, 1.0f, 0.2f, 0.0f);
    lower.setTranslate(0.0f, -4.25f, 1.5f);
    set->setOpenMouthTransforms(upper, lower);
    const std::string path = c.dir.file("Rossi.orthoipad");
    ASSERT_TRUE(sheet.writeOrthoIpadFile(path));

    const std::string bytes = roveze_test::readBytes(path);
    EXPECT_NE(bytes.find(std::string("\x06\0\0\0J\xFCrgen", 10)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("\0\0\0\0\x0B\0\0\0Deutschland", 19)), std::string::npos);

    orthoWorkSheet opened;
    opened.setApplication(&c.app);
    newSheet(opened);
    c.app.ownStates.setBusy(true);
    EXPECT_EQ(opened.openOrthoIpadFile(path, NEXT_STATE), 60u);
    EXPECT_EQ(shownTexts(c.app), std::vector<std::string>{translationText(c.app, 60)});
    EXPECT_EQ(c.app.ownStates.changes, std::vector<unsigned long>{NEXT_STATE});
    EXPECT_FALSE(c.app.ownStates.busy.cV());
    orthoModelSet* read = opened.getOrthoModelSet(0);
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        SCOPED_TRACE(arch);
        const editMeshNode& a = *set->getMesh(arch, false);
        const editMeshNode& b = *read->getMesh(arch, false);
        ASSERT_EQ(b.vn(), a.vn());
        ASSERT_EQ(b.fn(), a.fn());
        for (unsigned v = 0; v < a.vn(); ++v)
            ASSERT_TRUE(sameBits(a.vPos(v), b.vPos(v))) << v;
        for (unsigned f = 0; f < a.fn(); ++f)
            for (unsigned k = 0; k < 3; ++k)
                ASSERT_EQ(a.fV(f, k), b.fV(f, k));
    }
    EXPECT_TRUE(read->isLoaded());
    EXPECT_TRUE(read->hasOpenMouthTransforms());
    EXPECT_TRUE(read->isLocalOrigoDone());
    EXPECT_EQ(read->getOpenMouthUpperTransform(), upper);
    EXPECT_EQ(read->getOpenMouthLowerTransform(), lower);
    EXPECT_EQ(opened.getCID(), sheet.getCID());
    EXPECT_EQ(opened.getPatientName(), L"J\u00fcrgen");
    EXPECT_EQ(opened.getDoctorName(), L"Doctor");
    EXPECT_EQ(opened.getPatientCountry(), L"Deutschland");
    // What the file does not hold stays empty.
    EXPECT_TRUE(opened.getPatientFirstName().empty());
    EXPECT_TRUE(opened.getWorkSheetFilename().empty());
    EXPECT_TRUE(read->getFilename(0).empty());
}

void patch32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    RIR::IO::storeU32LE(reinterpret_cast<unsigned char*>(bytes.data() + at), value);
}

// Short files, files that are not tablet files and files whose counts, indices or lengths do not fit
// open nothing: message 3 and an empty case.
TEST(orthoWorkSheetIpad, shortOrHostileFilesLeaveAnEmptyCase)
{
    orthoIpadFile::record r;
    for (unsigned i = 0; i < 12; ++i)
        r.models[0].positions.emplace_back(float(i), 0.5f * float(i % 2), 1.0f);
    for (unsigned i = 2; i < 12; ++i)
        r.models[0].triangles.push_back({i - 2, i - 1, i});
    r.texts[0] = L"C-1";
    Bytes valid;
    ASSERT_TRUE(orthoIpadFile::writeTabletFile(r, valid));
    const std::size_t faces = 4 + 8 + 12 * 12, lower = faces + 12 * 10, firstText = lower + 8;
    ASSERT_LT(valid.size(), 1023u);
    struct row
    {
        const char* what;
        std::size_t size; // zero bytes appended up to it
        std::size_t at;
        std::uint32_t value;
        unsigned answer;
    };
    const row rows[] = {
        {"1024 bytes", 1024, 0, orthoIpadFile::MAGIC, 60},
        {"1023 bytes", 1023, 0, orthoIpadFile::MAGIC, 3},
        {"another magic", 1024, 0, orthoIpadFile::MAGIC + 1, 3},
        {"a negative vertex count", 1024, 4, 0xFFFFFFFFu, 3},
        {"a huge vertex count", 1024, 4, 0x7FFFFFFFu, 3},
        {"a huge face count", 1024, 8, 0x7FFFFFFFu, 3},
        {"a triangle on one vertex twice", 1024, faces + 4, 0, 60},
        {"a vertex index equal to V", 1024, faces, 12, 3},
        {"a vertex index far beyond V", 1024, faces + 8, 0xFFFFFFF0u, 3},
        {"a text past the end", 1024, firstText, 2000, 3},
        {"a negative text length", 1024, firstText, 0x80000000u, 3},
        {"no file", 0, 0, 0, 3},
    };
    caseRoot c;
    const std::string path = c.dir.file("case.orthoipad");
    for (const row& x : rows)
    {
        SCOPED_TRACE(x.what);
        Bytes bytes = valid;
        bytes.resize(x.size, '\0');
        patch32(bytes, x.at, x.value);
        fs::remove(path);
        if (x.size)
        {
            ASSERT_TRUE(roveze_test::writeBytes(path, std::string(bytes.begin(), bytes.end())));
        }
        orthoWorkSheet sheet;
        sheet.setApplication(&c.app);
        newSheet(sheet);
        c.app.ownStates.changes.clear();
        EXPECT_EQ(sheet.openOrthoIpadFile(path, NEXT_STATE), x.answer);
        EXPECT_EQ(shownTexts(c.app), std::vector<std::string>{translationText(c.app, x.answer)});
        if (x.answer == 60)
        {
            // A degenerate triangle may be dropped by the mesh, never more.
            EXPECT_GE(sheet.getMesh(0)->fn(), 9u);
            EXPECT_LE(sheet.getMesh(0)->fn(), 10u);
            EXPECT_EQ(sheet.getCID(), L"C-1");
            continue;
        }
        expectEmpty(sheet);
        EXPECT_TRUE(c.app.ownStates.changes.empty());
    }
}

} // namespace
