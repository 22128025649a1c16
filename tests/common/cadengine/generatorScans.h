// Arch scans written by scripts/generate-arch-scans for the closing tests, read and cleaned as the program
// imports a scan and turned back from the scan's own frame into the generator's canonical one (occlusal
// axis +z for the lower arch, -z for the upper one); and the cut the cut-and-close tool makes.
#pragma once

#include "closingChecks.h"
#include "common/case/modelSet.h"
#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/commandOutput.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace roveze_test
{

struct generatedScan
{
    RIR::MESH::EDITING::editMeshNode mesh;
    RIR::MATH::point3<float> occlusal; // towards the crowns
    float lowestCrown = 0;             // the lowest crown vertex along occlusal, before the clean-up
    float bottom = 0, top = 0;         // the scan's extent along occlusal
};

// Writes the pair for these generator options into folder; false when the script fails.
inline bool writeGeneratedPair(const std::string& folder, const std::string& options)
{
    bool ok = false;
    commandOutput("python3 '" + std::string(ROVEZE_SOURCE_DIR) + "/scripts/generate-arch-scans' '" + folder + "' " +
                      options,
                  &ok);
    return ok;
}

// Reads arch ("upper" or "lower") of the pair in folder. False when a file is missing or unreadable.
inline bool readGeneratedScan(const std::string& folder, const std::string& arch, generatedScan& scan)
{
    using RIR::MATH::point3;
    RIR::MESH::EDITING::editMeshNode& node = scan.mesh;
    if (!node.readStlFromFile(folder + "/" + arch + ".stl", true, nullptr))
        return false;
    // The scan's frame: the matrix times canonical points (column vectors, the translation in its last
    // column); the engine's points are rows, so it is read transposed, and undone with its inverse.
    RIR::MATH::matrix4<float> frame = RIR::MATH::matrix4<float>::IDENTITY();
    std::ifstream frames(folder + "/frames.txt");
    for (std::string line; std::getline(frames, line);)
    {
        std::istringstream in(line);
        std::string name;
        in >> name;
        if (name != arch)
            continue;
        for (int k = 0; k < 16; ++k)
            in >> frame(k % 4, k / 4);
    }
    node.transform(frame.getInverse());
    scan.occlusal = point3<float>(0, 0, arch == "upper" ? -1.0f : 1.0f);
    std::vector<int> labels;
    std::ifstream labelFile(folder + "/" + arch + ".labels");
    for (int label; labelFile >> label;)
        labels.push_back(label);
    const RIR::MESH::editMesh& m = node.getEditMesh();
    scan.lowestCrown = 1e30f;
    for (unsigned f = 0; f < m.fn() && f < labels.size(); ++f)
        for (unsigned k = 0; labels[f] != 0 && k < m.F2VNUM(f); ++k)
            scan.lowestCrown = std::min(scan.lowestCrown, m.vPos(m.F2V(f, k)).dot(scan.occlusal));
    modelSet::applyALotOfFilter(&node, 4294967295u, false, true, 40, 80, 8, 1000, 5, nullptr);
    scan.bottom = 1e30f;
    scan.top = -1e30f;
    for (unsigned v = 0; v < m.vn(); ++v)
        if (!m.isVertDeleted(v))
        {
            scan.bottom = std::min(scan.bottom, m.vPos(v).dot(scan.occlusal));
            scan.top = std::max(scan.top, m.vPos(v).dot(scan.occlusal));
        }
    return m.fn() > 0;
}

// The tool's cut: the plane across d at height level along it, every vertex at or below it on the cut
// side, the faces on them deleted with their corners selected, then only the largest piece kept.
inline void cutAcross(RIR::MESH::EDITING::editMeshNode& node, const RIR::MATH::point3<float>& d, float level)
{
    cutFacesWhere(node.getEditMesh(), [&](const RIR::MATH::point3<float>& p) { return p.dot(d) <= level; });
    node.keepLargestPiece();
}

} // namespace roveze_test
