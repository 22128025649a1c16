#include "app/documents/orthoModelSet.h"

#include "engine/io/xmlDocument.h"
#include "tests/app/documents/documentsFixtures.h"
#include "tests/engine/io/fileSizeLimit.h"

#include <gtest/gtest.h>

namespace
{

using namespace documents_test;
using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using matrix4 = RIR::MATH::matrix4<float>;
using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

// The stored part of a polyline: its points (the meshes it lies on are the reader's to give).
bool samePoints(const polylineDescriptor& a, const polylineDescriptor& b)
{
    return a.controlPoints == b.controlPoints;
}

// The document's root element after reading text.
const xmlElement* rootOf(xmlDocument& document, const std::string& text)
{
    if (!document.readFrom(text))
        return nullptr;
    for (int i = 0; i < document.getSlavesCount(); ++i)
        if (document.getChildNode(i)->getType() == RIR::IO::XML::XML_ELEMENT)
            return static_cast<const xmlElement*>(document.getChildNode(i));
    return nullptr;
}

// The set's element written into a fresh document.
const xmlElement* written(orthoModelSet& set, xmlDocument& document, bool includeSetups = false)
{
    std::vector<std::string> members;
    if (!set.saveToXML(&document, "ModelSet0", "u.m", "l.m", false, members, includeSetups, nullptr))
        return nullptr;
    return static_cast<const xmlElement*>(document.getChildNode(document.getSlavesCount() - 1));
}

const xmlElement* meshElement(const xmlElement& set, unsigned arch)
{
    const xmlElement* meshes = polylineDescriptor::childElement(set, "Meshes");
    return meshes ? polylineDescriptor::childElement(*meshes, "Mesh" + std::to_string(arch)) : nullptr;
}

TEST(orthoModelSet, theFlagAccessorsSetTheirOwnBits)
{
    orthoModelSet set("");
    EXPECT_FALSE(set.isLocalOrigoDone());
    EXPECT_FALSE(set.hasOpenMouthTransforms());
    set.setLocalOrigoDone();
    EXPECT_EQ(set.getFlags().getMask(), 8);
    set.setOpenMouthTransforms(translation(1, 0, 0), translation(0, 2, 0));
    EXPECT_EQ(set.getFlags().getMask(), 12);
    EXPECT_TRUE(set.getOpenMouthUpperTransform() == translation(1, 0, 0));
    EXPECT_TRUE(set.getOpenMouthLowerTransform() == translation(0, 2, 0));
    set.onNew();
    EXPECT_EQ(set.getFlags().getMask(), 0);
    EXPECT_TRUE(set.getOpenMouthUpperTransform() == matrix4::IDENTITY());
}

// Each arch moves with its own matrix: mesh, arch polyline, teeth measures and, while valid, the open-mouth
// transform (the arch matrix applied after it).
TEST(orthoModelSet, transformMovesEveryPartOfEachArch)
{
    for (const bool openMouth : {false, true})
    {
        SCOPED_TRACE(openMouth);
        orthoModelSet set("");
        fillArches(set, 6, 6);
        set.archPolylines[0] = polyline(1, 1);
        set.archPolylines[1] = polyline(2, 1);
        set.teethMeasures.upperMeasures[3] = polyline(3, 1);
        set.teethMeasures.lowerMeasures[4] = polyline(4, 1);
        if (openMouth)
            set.setOpenMouthTransforms(translation(0, 0, 5), translation(0, 0, 6));
        const float upperX = set.getMesh(0, false)->vPos(0).x, lowerX = set.getMesh(1, false)->vPos(0).x;
        set.transform({translation(10, 0, 0), translation(20, 0, 0)});
        EXPECT_FLOAT_EQ(set.getMesh(0, false)->vPos(0).x, upperX + 10);
        EXPECT_FLOAT_EQ(set.getMesh(1, false)->vPos(0).x, lowerX + 20);
        EXPECT_FLOAT_EQ(set.archPolylines[0].controlPoints[0].position.x, 11);
        EXPECT_FLOAT_EQ(set.archPolylines[1].controlPoints[0].position.x, 22);
        EXPECT_FLOAT_EQ(set.teethMeasures.upperMeasures[3].controlPoints[0].position.x, 13);
        EXPECT_FLOAT_EQ(set.teethMeasures.lowerMeasures[4].controlPoints[0].position.x, 24);
        EXPECT_TRUE(set.getOpenMouthUpperTransform() ==
                    (openMouth ? translation(10, 0, 0) * translation(0, 0, 5) : matrix4::IDENTITY()));
        EXPECT_TRUE(set.getOpenMouthLowerTransform() ==
                    (openMouth ? translation(20, 0, 0) * translation(0, 0, 6) : matrix4::IDENTITY()));
        set.transform(translation(1, 0, 0));
        EXPECT_FLOAT_EQ(set.getMesh(1, false)->vPos(0).x, lowerX + 21);
        EXPECT_FLOAT_EQ(set.archPolylines[1].controlPoints[0].position.x, 23);
    }
}

TEST(orthoModelSet, openMouthTransformsAreWrittenOnlyWhileValid)
{
    for (const bool valid : {false, true})
    {
        SCOPED_TRACE(valid);
        orthoModelSet set("");
        if (valid)
            set.setOpenMouthTransforms(translation(1, 2, 3), translation(4, 5, 6));
        set.setLocalOrigoDone();
        xmlDocument document;
        const xmlElement* element = written(set, document);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->getAttributeValue("VirtualBase"), valid ? "1" : "0");
        EXPECT_EQ(element->getAttributeValue("LocalOrigo"), "1");
        EXPECT_EQ(polylineDescriptor::childElement(*meshElement(*element, 0), "OpendMouthUpperTransform") != nullptr,
                  valid);
        EXPECT_EQ(polylineDescriptor::childElement(*meshElement(*element, 1), "OpendMouthLowerTransform") != nullptr,
                  valid);
        orthoModelSet back("");
        ASSERT_TRUE(back.openFromXML(*element, nullptr));
        EXPECT_EQ(back.hasOpenMouthTransforms(), valid);
        EXPECT_TRUE(back.isLocalOrigoDone());
        EXPECT_TRUE(back.getOpenMouthUpperTransform() == (valid ? translation(1, 2, 3) : matrix4::IDENTITY()));
        EXPECT_TRUE(back.getOpenMouthLowerTransform() == (valid ? translation(4, 5, 6) : matrix4::IDENTITY()));
        EXPECT_EQ(back.getFilename(0), "u.m");
        EXPECT_EQ(back.getFilename(1), "l.m");
    }
}

// Hand-written elements: what the reader takes of each.
TEST(orthoModelSet, incompleteElementsReadWhatTheyHold)
{
    struct row
    {
        const char* name;
        const char* text;
        bool openMouth;
        const char* upper;
        const char* lower;
    };
    const row rows[] = {
        {"VirtualBase without transforms", "<S VirtualBase=\"1\"><Meshes><Mesh0 MeshFilename=\"a.m\"/></Meshes></S>",
         true, "a.m", ""},
        {"Mesh1 first is no arch",
         "<S><Meshes><Mesh1 MeshFilename=\"b.m\"/><Mesh0 MeshFilename=\"a.m\"/></Meshes></S>", false, "", ""},
        {"arches in place", "<S><Meshes><Mesh0 MeshFilename=\"a.m\"/><Mesh1 MeshFilename=\"b.m\"/></Meshes></S>",
         false, "a.m", "b.m"},
        {"no Meshes", "<S LocalOrigo=\"2\" VirtualBase=\"yes\"><Other/></S>", false, "", ""},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        xmlDocument document;
        const xmlElement* element = rootOf(document, r.text);
        ASSERT_NE(element, nullptr);
        orthoModelSet set("");
        set.setOpenMouthUpperTransform(translation(9, 9, 9));
        ASSERT_TRUE(set.loadFromXML(*element, nullptr));
        EXPECT_EQ(set.hasOpenMouthTransforms(), r.openMouth);
        EXPECT_FALSE(set.isLocalOrigoDone());
        EXPECT_TRUE(set.getOpenMouthUpperTransform() == matrix4::IDENTITY());
        EXPECT_EQ(set.getFilename(0), r.upper);
        EXPECT_EQ(set.getFilename(1), r.lower);
    }
}

TEST(orthoModelSet, measuresAndArchPolylinesRoundTrip)
{
    orthoModelSet set("");
    for (float x : {1.0f, 2.0f, 3.0f})
        set.freeMeasures.push_back(polyline(x, 2));
    set.archPolylines[0] = polyline(7, 3);
    set.archPolylines[1] = polyline(8, 1);
    set.teethMeasures.lowerMeasures[5] = polyline(4, 2);
    xmlDocument document;
    const xmlElement* element = written(set, document);
    ASSERT_NE(element, nullptr);
    const xmlElement* free = polylineDescriptor::childElement(
        *polylineDescriptor::childElement(*element, "Meshes"), "FreeMeasures");
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(polylineDescriptor::childElements(*free, "POLYLINE").size(), 3u);
    orthoModelSet back("");
    ASSERT_TRUE(back.openFromXML(*element, nullptr));
    ASSERT_EQ(back.freeMeasures.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(samePoints(back.freeMeasures[i], set.freeMeasures[i])) << i;
    EXPECT_TRUE(samePoints(back.archPolylines[0], set.archPolylines[0]));
    EXPECT_TRUE(samePoints(back.archPolylines[1], set.archPolylines[1]));
    EXPECT_TRUE(samePoints(back.teethMeasures.lowerMeasures[5], set.teethMeasures.lowerMeasures[5]));
}

TEST(orthoModelSet, modelFilesAreReadByTheirExtension)
{
    roveze_test::tempFolder dir;
    editMeshNode source;
    torus(source, 8, 6, 0.0f);
    ASSERT_TRUE(source.writeStlToFile(dir.file("scan.Stl"), true, nullptr));
    ASSERT_TRUE(source.writePlyToFile(dir.file("scan.m"), false, true, nullptr));
    ASSERT_TRUE(source.writePlyToFile(dir.file("scan.obj"), false, true, nullptr));
    orthoModelSet set("");
    for (const char* name : {"scan.Stl", "scan.m"})
    {
        editMeshNode read;
        EXPECT_TRUE(set.loadModelFromFile(&read, dir.file(name))) << name;
        EXPECT_EQ(read.fn(), source.fn()) << name;
    }
    editMeshNode other;
    EXPECT_FALSE(set.loadModelFromFile(&other, dir.file("scan.obj")));
    EXPECT_EQ(other.fn(), 0u);
}

TEST(orthoModelSet, aSecondSaveReusesTheFileNames)
{
    roveze_test::tempFolder dir;
    const std::string folder = dir.path() + "/";
    orthoModelSet set(folder);
    fillArches(set, 8, 10);
    xmlDocument first;
    ASSERT_TRUE(set.saveToCaseFolder(&first, "ModelSet0", nullptr));
    const std::string upper = set.getFilename(0), lower = set.getFilename(1);
    ASSERT_FALSE(upper.empty());
    ASSERT_NE(upper, lower);
    EXPECT_EQ(roveze_test::readBytes(dir.file(upper)).rfind("ply\nformat binary_big_endian", 0), 0u);
    set.getMesh(0, false)->clear();
    torus(*set.getMesh(0, false), 12, 6, 0.0f);
    xmlDocument second;
    ASSERT_TRUE(set.saveToCaseFolder(&second, "ModelSet0", nullptr));
    EXPECT_EQ(set.getFilename(0), upper);
    EXPECT_EQ(set.getFilename(1), lower);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
    orthoModelSet back(folder);
    back.setFilename(0, upper);
    back.setFilename(1, lower);
    EXPECT_EQ(back.getMesh(0, true)->fn(), 2u * 12u * 6u);
    EXPECT_EQ(back.getMesh(1, true)->fn(), 2u * 10u * 6u);
}

TEST(orthoModelSet, archiveModelFilesGoToTheScratchFolderOnly)
{
    caseRoot c;
    orthoModelSet set(c.caseFolder("C-00001"));
    set.setApplication(&c.app);
    fillArches(set, 8, 8);
    xmlDocument document;
    std::vector<std::string> members;
    ASSERT_TRUE(set.saveToArchive(&document, "ModelSet0", members, false, nullptr));
    ASSERT_EQ(members.size(), 2u);
    std::string scratch;
    ASSERT_TRUE(c.app.getScratchFolder(scratch));
    EXPECT_EQ(scratch.rfind(c.scratchParent, 0), 0u);
    for (const std::string& name : members)
    {
        editMeshNode read;
        EXPECT_TRUE(read.readEm2FromFile(RIR::SYSTEM::joinPath(scratch, name), nullptr)) << name;
        EXPECT_EQ(read.fn(), 96u);
    }
    const xmlElement* set0 = static_cast<const xmlElement*>(document.getChildNode(0));
    EXPECT_EQ(meshElement(*set0, 0)->getAttributeValue("MeshFilename"), members[0]);
    EXPECT_TRUE(set.getFilename(0).empty());
}

// Names read from a case file or queued by a swap never reach outside the case folder.
TEST(orthoModelSet, namesThatLeaveTheCaseFolderAreRefused)
{
    caseRoot c;
    const std::string folder = c.caseFolder("C-00001");
    fs::create_directories(folder);
    fs::create_directories(c.dir.path() + "/outside");
    ASSERT_TRUE(roveze_test::writeBytes(c.dir.path() + "/outside/x.m", "theirs"));
    ASSERT_TRUE(roveze_test::writeBytes(c.root() + "/x.m", "theirs"));
    ASSERT_TRUE(roveze_test::writeBytes(c.dir.path() + "/x", "theirs"));
    fs::create_directory_symlink(c.dir.path() + "/outside", folder + "link");
    const std::string names[] = {"../x.m", c.dir.path() + "/outside/x.m", "a/b/../../x", "link/x.m"};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const auto before = outside(listing(c.dir.path()), c.root() + "/C-00001");
        // Read as a model file name or a set-up model's name: the element is refused and nothing of it stays.
        const std::string elements[] = {
            "<S><Meshes><Mesh0 MeshFilename=\"" + name + "\"/><Mesh1 MeshFilename=\"l.m\"/></Meshes></S>",
            "<S><Meshes><Mesh0 MeshFilename=\"u.m\"/><Mesh1 MeshFilename=\"l.m\"><Setup><toothSegmentation>"
            "<Gingiva Model=\"" + name + "\"/></toothSegmentation></Setup></Mesh1></Meshes></S>"};
        for (const std::string& text : elements)
        {
            xmlDocument document;
            const xmlElement* element = rootOf(document, text);
            ASSERT_NE(element, nullptr);
            orthoModelSet read(folder);
            EXPECT_FALSE(read.loadFromXML(*element, nullptr)) << text;
            EXPECT_TRUE(read.getFilename(0).empty());
            EXPECT_TRUE(read.getFilename(1).empty());
            EXPECT_TRUE(read.setups[1].segmentation.gingiva.getFilename(0).empty());
        }
        // Queued for deletion after a save: the save deletes nothing outside.
        orthoModelSet saved(folder);
        fillArches(saved, 6, 6);
        saved.addFilenameToDeleteAfterSave({name});
        xmlDocument out;
        ASSERT_TRUE(saved.saveToCaseFolder(&out, "ModelSet0", nullptr));
        saved.deleteFilesQueuedForSave();
        EXPECT_EQ(outside(listing(c.dir.path()), c.root() + "/C-00001"), before);
    }
}

// A model file that cannot be written: the save says so and the files already there keep their bytes.
TEST(orthoModelSet, aModelFileThatCannotBeWrittenFailsTheSave)
{
    for (const bool fullDisk : {true, false})
    {
        SCOPED_TRACE(fullDisk ? "file-size limit" : "a folder where the model goes");
        roveze_test::tempFolder dir;
        const std::string folder = dir.path() + "/";
        orthoModelSet set(folder);
        fillArches(set, 8, 8);
        ASSERT_TRUE(roveze_test::writeBytes(dir.file("u.m"), "old upper"));
        set.setFilename(0, "u.m");
        set.setFilename(1, fullDisk ? "l.m" : "lower.m");
        set.getFlags().setFlag(modelSet::MODELS_LOADED);
        if (fullDisk)
        {
            ASSERT_TRUE(roveze_test::writeBytes(dir.file("l.m"), "old lower"));
            set.getMesh(1, false)->clear();
            torus(*set.getMesh(1, false), 200, 50, 0.0f);
        }
        else
            fs::create_directory(dir.file("lower.m"));
        const auto before = listing(dir.path());
        bool saved = true;
        {
            roveze_test::fileSizeLimit limit(fullDisk ? 65536 : RLIM_INFINITY);
            xmlDocument document;
            saved = set.saveToCaseFolder(&document, "ModelSet0", nullptr);
        }
        EXPECT_FALSE(saved);
        auto after = listing(dir.path());
        // The upper model was written before the lower one failed.
        EXPECT_NE(after[dir.file("u.m")], "old upper");
        after[dir.file("u.m")] = "old upper";
        EXPECT_EQ(after, before);
    }
}

} // namespace
