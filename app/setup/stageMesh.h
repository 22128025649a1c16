// The model of one time-line stage as the stage exports write it: the parts chosen in the export
// window merged into one mesh, each placed as the stage shows it.
#pragma once

#include <string>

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

// target becomes, in this order: the stage's gum read from gumPath (nothing when it is empty or cannot
// be read), the arch's teeth of the stage's layer, each placed by the stage's tooth matrix of its
// position (where the toolset tells none, the next matrix in the order found), the stage's labels, then the attachments and
// the brackets of the layer that have faces; a label, attachment or bracket is placed by its own
// matrix, then by the tooth matrix it follows (its own alone when it follows none).
void buildStageMesh(const gSetup& setup, unsigned arch, const setupStageRecord& stage, const std::string& gumPath,
                    const stageParts& parts, RIR::MESH::EDITING::editMeshNode& target);
