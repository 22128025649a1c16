// The arch scans of scripts/generate-arch-scans as the cut-and-close tests and benchmark read them: an
// arch's mesh, a label per face (FDI number, 0 for gum) and the occlusal direction its frame gives (the
// canonical +z for the lower, -z for the upper); and how its crowns lie against a cut plane.
#pragma once

#include "engine/geometry/plane3.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/commandOutput.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace roveze_test
{

struct generatedScan
{
    RIR::MESH::EDITING::editMeshNode mesh;
    std::vector<int> labels;
    RIR::MATH::point3<float> occlusal;
};

// Both arches of the variant (a comma list) into folder; false with what the generator said.
inline bool generateScans(const std::string& folder, const std::string& variant, const std::string& crowns,
                          unsigned faces, std::string& why)
{
    bool ok = false;
    why = commandOutput("python3 '" + std::string(ROVEZE_SOURCE_DIR) + "/scripts/generate-arch-scans' '" + folder +
                            "' --seed 95 --faces " + std::to_string(faces) + " --variant " + variant +
                            (crowns.empty() ? "" : " --crowns " + crowns),
                        &ok);
    return ok;
}

// arch is "upper" or "lower"; false unless the mesh, one label per face and the frame were read.
inline bool readScan(const std::string& folder, const std::string& arch, generatedScan& out)
{
    if (!out.mesh.getEditMesh().loadMeshFromStl(folder + "/" + arch + ".stl", true, nullptr, false, false, false))
        return false;
    std::ifstream labels(folder + "/" + arch + ".labels");
    for (int l; labels >> l;)
        out.labels.push_back(l);
    std::ifstream frames(folder + "/frames.txt");
    for (std::string line; std::getline(frames, line);)
    {
        std::istringstream words(line);
        std::string name;
        float m[16] = {0};
        words >> name;
        for (float& x : m)
            words >> x;
        // Row-major, taking column points: the canonical z axis is the third column.
        if (name == arch)
            out.occlusal = RIR::MATH::point3<float>(m[2], m[6], m[10]) * (arch == "upper" ? -1.0f : 1.0f);
    }
    out.mesh.getEditMesh().computeBBox();
    return out.labels.size() == out.mesh.fn() && out.occlusal.length() > 0.5f;
}

// How the crown faces (label not 0) lie against a plane: the largest signed distance of their corners
// (the nearest to the plane from its kept side) and how many corners lie on its cut side.
struct crownSide
{
    float nearest = -1e9f;
    unsigned cut = 0;
};

inline crownSide crownsAgainst(const RIR::MATH::plane3<float>& plane, const RIR::MESH::EDITING::editMeshNode& node,
                               const std::vector<int>& labels)
{
    crownSide side;
    const RIR::MESH::editMesh& m = node.getEditMesh();
    for (unsigned f = 0; f < m.fn() && f < labels.size(); ++f)
        for (unsigned k = 0; labels[f] != 0 && k < m.F2VNUM(f); ++k)
        {
            const float d = plane.distanceTo(m.vPos(m.F2V(f, k)));
            side.nearest = std::max(side.nearest, d);
            side.cut += d >= 0.0f;
        }
    return side;
}

} // namespace roveze_test
