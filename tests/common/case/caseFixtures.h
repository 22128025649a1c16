// A small application, state manager, model set and case for the tests of the open case, and
// generated scan meshes.
#pragma once

#include "common/case/modelSet.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace case_test
{

using RIR::MESH::EDITING::editMeshNode;

class testStateManager : public applicationStateManagerInterface
{
public:
    void changeTo(unsigned long state, void*) override { changes.push_back(state); }
    std::vector<unsigned long> changes;
};

class testApplication : public applicationInterface
{
public:
    explicit testApplication(const std::string& dataFolder = "/nonexistent") : applicationInterface("", L"Test")
    {
        settings = &ownSettings;
        stateManager = &ownStates;
        ownSettings.setZelvarFolderData(dataFolder);
    }
    void changeMeshRenderingToNormal(meshInterface*) const override { ++normalPresets; }
    applicationSettingsInterface ownSettings;
    testStateManager ownStates;
    mutable int normalPresets = 0;
};

// Reads PLY and STL by extension, as the program's own set does.
class fileModelSet : public modelSet
{
public:
    using modelSet::modelSet;
    bool loadModelFromFile(editMeshNode* node, const std::string& path) override
    {
        ++reads;
        const std::string ext = path.size() > 4 ? path.substr(path.size() - 4) : std::string();
        if (ext == ".ply")
            return node->readPlyFromFile(path, nullptr);
        if (ext == ".stl")
            return node->readStlFromFile(path, true, nullptr);
        return false;
    }
    using modelSet::buildMesh;
    using modelSet::deleteFileAfterSave;
    using modelSet::openCreationTimeToXML;
    using modelSet::saveCreationTimeToXML;
    int reads = 0;
};

// A case of two-mesh file sets that owns its sets.
class testCase : public workSheet
{
public:
    testCase() : workSheet(2, 0) {}
    ~testCase() override
    {
        waitForImport();
        for (modelSet* set : modelSets)
            delete set;
    }
    void addModelSet() override
    {
        fileModelSet* set = new fileModelSet(meshesPerModelSet, getOrthoCaseFolderFrom(workSheetFilename));
        set->setApplication(application);
        modelSets.push_back(set);
    }
    using workSheet::addModelSet;
    using workSheet::buildCaseNameFromId;
    using workSheet::delegateGetCaseAll;
    // The number of a path's "C-" folder name.
    bool getCaseIdFromFile(const std::string& path, int& number) override
    {
        readPaths.push_back(path);
        const std::size_t at = path.rfind("C-");
        if (at == std::string::npos)
            return false;
        number = std::atoi(path.c_str() + at + 2);
        return true;
    }
    std::vector<std::string> readPaths;
};

// A closed torus of 2 * u * v triangles, shifted along x.
inline void torus(editMeshNode& n, unsigned u, unsigned v, float shift, float radius = 10.0f)
{
    const unsigned base = n.vn();
    const float pi = 3.14159265f;
    for (unsigned i = 0; i < u; ++i)
        for (unsigned j = 0; j < v; ++j)
        {
            const float a = 2 * pi * i / u, b = 2 * pi * j / v;
            const float r = radius + 3.0f * std::cos(b);
            n.addVertex(shift + r * std::cos(a), r * std::sin(a), 3.0f * std::sin(b));
        }
    for (unsigned i = 0; i < u; ++i)
        for (unsigned j = 0; j < v; ++j)
        {
            const unsigned a = base + i * v + j, b = base + ((i + 1) % u) * v + j,
                           c = base + ((i + 1) % u) * v + (j + 1) % v, d = base + i * v + (j + 1) % v;
            n.addTriFace(a, b, c);
            n.addTriFace(a, c, d);
        }
}

// A flat strip of count triangles, each joined to the next through a side, at height z.
inline void strip(editMeshNode& n, unsigned count, float z)
{
    const unsigned base = n.vn();
    for (unsigned i = 0; i < count + 2; ++i)
        n.addVertex(float(i / 2), float(i % 2), z);
    for (unsigned i = 0; i < count; ++i)
        if (i % 2 == 0)
            n.addTriFace(base + i, base + i + 2, base + i + 1);
        else
            n.addTriFace(base + i, base + i + 1, base + i + 2);
}

// The flaws a scanner leaves, added to a mesh whose vertices 0 to 11 lie on a closed surface (a torus from
// torus()): a fin on the side 0-1 (a third face on that edge), a triangle of its own far off, a face on
// the side 10-11 whose two last corners are one vertex.
enum SCAN_FLAW
{
    FIN = 1,
    LONE_TRIANGLE = 2,
    REPEATED_CORNER = 4,
};
inline void addFlaws(editMeshNode& n, int flaws)
{
    if (flaws & FIN)
    {
        const RIR::MATH::point3<float> a = n.getEditMesh().vPos(0), b = n.getEditMesh().vPos(1);
        const unsigned top = n.addVertex((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f + 2.0f);
        n.addTriFace(0, 1, top);
    }
    if (flaws & LONE_TRIANGLE)
    {
        const unsigned v = n.addVertex(200.0f, 0.0f, 0.0f);
        n.addVertex(201.0f, 0.0f, 0.0f);
        n.addVertex(200.0f, 1.0f, 0.0f);
        n.addTriFace(v, v + 1, v + 2);
    }
    if (flaws & REPEATED_CORNER)
        n.addTriFace(10, 11, 11);
}

inline std::vector<unsigned> pieceSizes(editMeshNode& n)
{
    std::vector<unsigned> sizes;
    n.countIsolatePieces(sizes);
    return sizes;
}

} // namespace case_test
