// The generator's arches as the aligner tests use them: an arch scan as a work mesh in its canonical frame,
// its face labels, and a trim line along the landmarks on the gum round the crowns (buccal from the left
// second molar to the right one, behind it, lingual back, behind the left one), made once per process.
#pragma once

#include "engine/algo/triangleWorkMesh.h"
#include "tests/support/archScans.h"
#include "tests/support/tempFolder.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace aligner_test
{

using point = RIR::MATH::point3<float>;

struct generatedArch
{
    RIR::MESH::ALGO::triangleWorkMesh model;
    std::vector<int> labels;
    std::vector<point> trimLine;
    // The crowns' highest points and the central incisors' outer faces.
    std::vector<point> crownPoints;
    point occlusal{0.0f, 0.0f, 1.0f};
    std::string why;
};

// The scan's faces and labels into out, its occlusal direction the canonical frame's.
inline void scanFaces(const roveze_test::archScan& scan, const std::string& arch, generatedArch& out)
{
    out.model.vertices = scan.positions;
    out.model.faces.clear();
    for (std::size_t f = 0; f < scan.faceCount(); ++f)
        out.model.faces.push_back({{std::int32_t(scan.indices[3 * f]), std::int32_t(scan.indices[3 * f + 1]),
                                    std::int32_t(scan.indices[3 * f + 2])}});
    out.labels = scan.labels;
    out.occlusal = arch == "lower" ? point(0.0f, 0.0f, 1.0f) : point(0.0f, 0.0f, -1.0f);
}

inline bool loadGeneratedArch(const std::string& folder, const std::string& arch, generatedArch& out)
{
    roveze_test::archScan scan;
    roveze_test::archLandmarks marks;
    if (!roveze_test::readArchScan(folder, arch, scan, out.why) ||
        !roveze_test::readArchLandmarks(folder + "/landmarks.txt", marks, out.why))
        return false;
    scanFaces(scan, arch, out);
    const auto mark = [&](int rank, const char* side, const char* kind) {
        const auto found = marks.find(arch + " " + std::to_string(rank) + " " + side + " " + kind);
        return found == marks.end() ? nullptr : &found->second.position;
    };
    // Behind a second molar the line bends round its foot: an arc about the crown's axis from the buccal
    // point through the point behind it to the lingual one, 1.2 mm farther out than the point behind.
    const auto behind = [&](const char* side, bool buccalFirst) {
        std::vector<point> arc;
        const point* top = mark(6, side, "top");
        const point* back = mark(6, side, "behind");
        const point* from = mark(6, side, buccalFirst ? "buccal" : "lingual");
        const point* to = mark(6, side, buccalFirst ? "lingual" : "buccal");
        if (!top || !back || !from || !to)
            return arc;
        const auto angle = [&](const point& p) { return std::atan2(p.y - top->y, p.x - top->x); };
        const float radius = std::hypot(back->x - top->x, back->y - top->y) + 1.2f;
        const float a0 = angle(*from), a1 = angle(*back), a2 = angle(*to);
        // The way round that passes behind.
        const auto towards = [](float a, float b) {
            float d = b - a;
            while (d > 3.14159265f)
                d -= 6.2831853f;
            while (d < -3.14159265f)
                d += 6.2831853f;
            return d;
        };
        const float d1 = towards(a0, a1), d2 = towards(a1, a2);
        for (const float a : {a0 + d1 * 0.25f, a0 + d1 * 0.5f, a0 + d1 * 0.75f, a1, a1 + d2 * 0.25f, a1 + d2 * 0.5f,
                              a1 + d2 * 0.75f})
            arc.push_back(point(top->x + radius * std::cos(a), top->y + radius * std::sin(a), from->z));
        return arc;
    };
    std::vector<const point*> order;
    for (int r = 6; r >= 0; --r)
        order.push_back(mark(r, "left", "buccal"));
    for (int r = 0; r <= 6; ++r)
        order.push_back(mark(r, "right", "buccal"));
    const std::vector<point> rightBehind = behind("right", true), leftBehind = behind("left", false);
    if (rightBehind.empty() || leftBehind.empty())
    {
        out.why = "a molar landmark is missing";
        return false;
    }
    const auto appendMarks = [&] {
        for (const point* p : order)
        {
            if (!p)
                return false;
            out.trimLine.push_back(*p);
        }
        order.clear();
        return true;
    };
    bool found = appendMarks();
    out.trimLine.insert(out.trimLine.end(), rightBehind.begin(), rightBehind.end());
    for (int r = 6; r >= 0; --r)
        order.push_back(mark(r, "right", "lingual"));
    for (int r = 0; r <= 6; ++r)
        order.push_back(mark(r, "left", "lingual"));
    found = appendMarks() && found;
    out.trimLine.insert(out.trimLine.end(), leftBehind.begin(), leftBehind.end());
    if (!found)
    {
        out.why = "a trim landmark is missing";
        return false;
    }
    for (const char* side : {"left", "right"})
    {
        for (int r = 0; r <= 6; ++r)
            if (const point* p = mark(r, side, "top"))
                out.crownPoints.push_back(*p);
        if (const point* p = mark(0, side, "front"))
            out.crownPoints.push_back(*p);
    }
    return true;
}

// The arch as a stage model is made: the gum, and each crown a piece of its own (its corners copied), as the
// staging writes the segmented teeth beside the gum.
inline RIR::MESH::ALGO::triangleWorkMesh crownsApart(const generatedArch& arch)
{
    RIR::MESH::ALGO::triangleWorkMesh out;
    out.vertices = arch.model.vertices;
    std::map<std::pair<int, std::int32_t>, std::int32_t> copies;
    for (std::size_t f = 0; f < arch.model.faces.size(); ++f)
    {
        RIR::MESH::ALGO::triangleWorkMesh::face face = arch.model.faces[f];
        const int crown = arch.labels[f];
        if (crown != 0)
            for (int k = 0; k < 3; ++k)
            {
                const auto key = std::make_pair(crown, face[k]);
                auto found = copies.find(key);
                if (found == copies.end())
                {
                    found = copies.emplace(key, std::int32_t(out.vertices.size())).first;
                    out.vertices.push_back(arch.model.vertices[std::size_t(face[k])]);
                }
                face[k] = found->second;
            }
        out.faces.push_back(face);
    }
    return out;
}

// The arch of the generator's scans that request asks for, made into a folder that lives as long as the
// process, and read by load; once per process and key.
inline const generatedArch& sharedGenerated(const std::string& key, const roveze_test::archScanRequest& request,
                                            const std::string& arch,
                                            bool (*load)(const std::string&, const std::string&, generatedArch&))
{
    static std::vector<std::unique_ptr<roveze_test::tempFolder>> folders;
    static std::vector<std::pair<std::string, std::unique_ptr<generatedArch>>> made;
    for (const auto& [name, archMade] : made)
        if (name == key)
            return *archMade;
    folders.emplace_back(new roveze_test::tempFolder());
    std::unique_ptr<generatedArch> result(new generatedArch());
    if (roveze_test::generateArchScans(folders.back()->path(), request, result->why))
        load(folders.back()->path(), arch, *result);
    made.emplace_back(key, std::move(result));
    return *made.back().second;
}

// The generator's ideal arches of the given size.
inline const generatedArch& sharedArch(const std::string& arch, unsigned faces)
{
    roveze_test::archScanRequest request;
    request.faces = faces;
    request.labels = true;
    return sharedGenerated(arch + std::to_string(faces), request, arch, &loadGeneratedArch);
}

// The scan and its labels alone, no trim line.
inline bool loadScannedArch(const std::string& folder, const std::string& arch, generatedArch& out)
{
    roveze_test::archScan scan;
    if (!roveze_test::readArchScan(folder, arch, scan, out.why))
        return false;
    scanFaces(scan, arch, out);
    if (out.labels.size() == out.model.faces.size())
        return true;
    out.why = "the labels do not match the faces";
    return false;
}

// The generator's arches as a scanner leaves them (variants, and 12, 14 or 16 crowns per arch) in their
// canonical frame, with their face labels; no trim line.
inline const generatedArch& sharedScannedArch(const std::string& arch, const std::string& variants, int crowns,
                                              unsigned faces)
{
    roveze_test::archScanRequest request;
    request.variants = variants;
    request.upperCrowns = request.lowerCrowns = crowns;
    request.faces = faces;
    return sharedGenerated(arch + " " + variants + " " + std::to_string(crowns) + " " + std::to_string(faces), request,
                           arch, &loadScannedArch);
}

// The faces of the crowns (labels not 0) of a stage model, each with corners of its own.
inline RIR::MESH::ALGO::triangleWorkMesh crownFacesOf(const RIR::MESH::ALGO::triangleWorkMesh& stage,
                                                     const std::vector<int>& labels)
{
    RIR::MESH::ALGO::triangleWorkMesh crowns;
    for (std::size_t f = 0; f < stage.faces.size(); ++f)
        if (labels[f] != 0)
        {
            RIR::MESH::ALGO::triangleWorkMesh::face g;
            for (int k = 0; k < 3; ++k)
            {
                g[k] = std::int32_t(crowns.vertices.size());
                crowns.vertices.push_back(stage.vertices[std::size_t(stage.faces[f][k])]);
            }
            crowns.faces.push_back(g);
        }
    return crowns;
}

} // namespace aligner_test
