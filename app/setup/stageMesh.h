// The model of one time-line stage as the stage exports write it: the parts chosen in the export
// window merged into one mesh, each placed as the stage shows it.
#pragma once

#include "engine/math/matrix4.h"

#include <string>
#include <vector>

class gSetup;
struct setupStageRecord;

namespace RIR
{
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
} // namespace RIR

// Which parts a stage file holds. Roots count only with the teeth.
struct stageParts
{
    bool gum = false;
    bool teeth = false;
    bool roots = false;
    bool attachments = false;
    bool brackets = false;
    bool labels = false;
};

// What one stage file merges: the gum read from gumPath when withGum (none when the path is empty or the
// file cannot be read), then nodes, each placed by its matrix.
struct stagePieces
{
    bool withGum = false;
    std::string gumPath;
    std::vector<const RIR::MESH::EDITING::editMeshNode*> nodes;
    std::vector<RIR::MATH::matrix4<float>> matrices;
};

// The pieces of a stage, asked of the set-up: the stage's gum from gumPath, the arch's teeth of the stage's
// layer, each placed by the stage's tooth matrix of its position (where the toolset tells none, the next
// matrix in the order found), the stage's labels, then the attachments and the brackets of the layer that
// have faces; a label, attachment or bracket is placed by its own matrix, then by the tooth matrix it
// follows (its own alone when it follows none).
stagePieces stagePiecesOf(const gSetup& setup, unsigned arch, const setupStageRecord& stage,
                          const std::string& gumPath, const stageParts& parts);
// target becomes the pieces merged in their order. Only reads the pieces' nodes, so that threads build
// different stages of the same teeth at once.
void buildStageMesh(const stagePieces& pieces, RIR::MESH::EDITING::editMeshNode& target);
// Both steps in one.
void buildStageMesh(const gSetup& setup, unsigned arch, const setupStageRecord& stage, const std::string& gumPath,
                    const stageParts& parts, RIR::MESH::EDITING::editMeshNode& target);
