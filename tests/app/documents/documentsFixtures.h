// A data folder with its cases root, a scratch folder and an application for the tests of the ortho case
// and its model sets, a patient database in the program folder, and a listing of a folder tree.
#pragma once

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "engine/system/pathUtilities.h"
#include "platform/fileSystem.h"
#include "tests/common/case/caseFixtures.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/tempFolder.h"

#include <filesystem>
#include <map>
#include <string>

namespace documents_test
{

namespace fs = std::filesystem;
using case_test::torus;
using RIR::MESH::EDITING::editMeshNode;

// Every path under root (links not followed) with the bytes of each file ("<dir>" for a folder, the
// target for a link).
inline std::map<std::string, std::string> listing(const std::string& root)
{
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    {
        const fs::path& p = it->path();
        if (fs::is_symlink(fs::symlink_status(p)))
            entries[p.string()] = "-> " + fs::read_symlink(p).string();
        else if (fs::is_directory(p))
            entries[p.string()] = "<dir>";
        else
            entries[p.string()] = roveze_test::readBytes(p.string());
    }
    return entries;
}

// The listing without what lies under folder.
inline std::map<std::string, std::string> outside(std::map<std::string, std::string> entries,
                                                  const std::string& folder)
{
    for (auto it = entries.begin(); it != entries.end();)
        it = it->first.rfind(folder, 0) == 0 ? entries.erase(it) : std::next(it);
    return entries;
}

// <temp>/data/OrthoData is the cases root, <temp>/tmp the parent of the scratch folder.
class caseRoot
{
public:
    caseRoot()
        : scratchParent((fs::create_directories(dir.path() + "/tmp"), dir.path() + "/tmp")),
          tmpdir("TMPDIR", scratchParent.c_str()), app(dir.path() + "/data")
    {
        fs::create_directories(root());
    }
    std::string root() const { return dir.path() + "/data/OrthoData"; }
    // The case folder of a relative "<name>//case.xml", as the case builds it.
    std::string caseFolder(const std::string& name) const { return dir.path() + "/data//OrthoData//" + name + "//"; }
    // Loads the database plug-in beside the test program and opens a fresh database file.
    bool openDatabase()
    {
        const std::string exe = RIR::PLATFORM::executablePath();
        return app.database.init(exe.substr(0, exe.rfind('/')) + "/db.so") &&
               app.database->openDatabase(dir.file("db.dat"));
    }

    roveze_test::tempFolder dir;
    std::string scratchParent;
    roveze_test::environmentSetting tmpdir;
    case_test::testApplication app;
};

inline RIR::MATH::matrix4<float> translation(float x, float y, float z)
{
    RIR::MATH::matrix4<float> m = RIR::MATH::matrix4<float>::IDENTITY();
    m.setTranslate(x, y, z);
    return m;
}

// A polyline of points on no mesh, at x.
inline RIR::MESH::EDITING::MODIFIER::polylineDescriptor polyline(float x, unsigned points)
{
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor p;
    for (unsigned i = 0; i < points; ++i)
        p.controlPoints.emplace_back(RIR::MATH::point3<float>(x, float(i), 0.5f), i, 0u);
    return p;
}

// A set whose arches are tori of the given sizes, counted as loaded.
inline void fillArches(orthoModelSet& set, unsigned upperSize, unsigned lowerSize)
{
    torus(*set.getMesh(0, false), upperSize, 6, 0.0f);
    torus(*set.getMesh(1, false), lowerSize, 6, 40.0f);
    set.getFlags().setFlag(modelSet::MODELS_LOADED);
}

} // namespace documents_test
