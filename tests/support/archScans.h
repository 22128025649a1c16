// Arch scans made by scripts/generate-arch-scans for a test, and what the generator writes beside them:
// the face labels, the landmarks where a person clicks and each scan's frame.
#pragma once

#include "engine/math/point3.h"

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace roveze_test
{

// A row of a test table over the generator's kinds: the test's name and the generator's options.
struct generatorKind
{
    const char* name;
    const char* options;
};

// Listed by its options.
inline void PrintTo(const generatorKind& kind, std::ostream* out)
{
    *out << kind.options;
}

// What to generate. No variants and no crown counts give the old ideal arches (no frames, and no labels
// unless asked).
struct archScanRequest
{
    // Comma list of the generator's variants ("palate,border", "real"), or empty.
    std::string variants;
    // Crowns per arch (12, 14 or 16); 0 leaves the generator's choice and, without variants, the old arches.
    int upperCrowns = 0;
    int lowerCrowns = 0;
    unsigned faces = 20000;
    unsigned seed = 95;
    // The old arches' face labels too (the realistic arches always have them).
    bool labels = false;

    bool labelled() const { return !variants.empty() || upperCrowns || lowerCrowns; }
};

// Runs the generator into folder (upper.stl, lower.stl, landmarks.txt and, when labelled, the label and
// frame files, or the label files when asked); false with the generator's words when it fails or writes no
// scans.
bool generateArchScans(const std::string& folder, const archScanRequest& request, std::string& why);

struct archLandmark
{
    RIR::MATH::point3<float> position;
    // Only for a point hidden along the occlusal axis: the unit direction towards the clicking eye.
    bool tilted = false;
    RIR::MATH::point3<float> view;
};
// By name as the road names them: "lower 6 right ring3" (arch, rank, side, kind).
using archLandmarks = std::map<std::string, archLandmark>;
bool readArchLandmarks(const std::string& path, archLandmarks& out, std::string& why);

// One FDI number (or 0 for gum) per face, in the STL's face order.
bool readFaceLabels(const std::string& path, std::vector<int>& labels, std::string& why);

// Row-major 4x4 matrices taking the generator's canonical frame (the arches in occlusion, occlusal +z for
// the lower, -z for the upper) into each written scan's coordinates.
struct archFrames
{
    std::array<double, 16> upper{}, lower{};
};
bool readArchFrames(const std::string& path, archFrames& out, std::string& why);

// A scan's triangles as the file holds them, positions merged as the engine's reader merges them, and its
// face labels when the folder has them.
struct archScan
{
    std::vector<RIR::MATH::point3<float>> positions;
    std::vector<unsigned> indices;
    std::vector<int> labels;

    size_t faceCount() const { return indices.size() / 3; }
    RIR::MATH::point3<float> corner(size_t face, unsigned k) const
    {
        return positions[indices[3 * face + k]];
    }
};
// arch is "upper" or "lower"; labels are read when the folder has ARCH.labels.
bool readArchScan(const std::string& folder, const std::string& arch, archScan& out, std::string& why);

// The FDI number of a crown by the landmarks' words: arch, rank 0-7 from the central incisor, side.
int fdiNumber(const std::string& arch, int rank, const std::string& side);

} // namespace roveze_test
