#include "app/setup/stageMesh.h"

#include "app/setup/gSetup.h"
#include "engine/meshnode/editMeshNode.h"

#include <memory>
#include <vector>

namespace
{

using RIR::MESH::EDITING::editMeshNode;
using matrix4 = RIR::MATH::matrix4<float>;

void add(stagePieces& pieces, const editMeshNode* node, const matrix4& matrix)
{
    pieces.nodes.push_back(node);
    pieces.matrices.push_back(matrix);
}

// An item on the arch: its own placement, then the tooth it follows.
void addItem(stagePieces& pieces, const setupPlacedMesh& item, const setupStageRecord& stage)
{
    if (item.toothIndex < setupStageRecord::TOOTH_COUNT)
        add(pieces, item.mesh, item.placement * stage.toothMatrices[item.toothIndex]);
    else
        add(pieces, item.mesh, item.placement);
}

void addItemsWithFaces(stagePieces& pieces, const std::vector<setupPlacedMesh>* items,
                       const setupStageRecord& stage)
{
    if (items)
        for (const setupPlacedMesh& item : *items)
            if (item.mesh && item.mesh->fn() > 0)
                addItem(pieces, item, stage);
}

} // namespace

stagePieces stagePiecesOf(const gSetup& setup, unsigned arch, const setupStageRecord& stage,
                          const std::string& gumPath, const stageParts& parts)
{
    stagePieces pieces;
    pieces.withGum = parts.gum;
    pieces.gumPath = gumPath;
    if (parts.teeth)
    {
        std::size_t placed = 0;
        for (unsigned tooth = 0; tooth < setupStageRecord::TOOTH_COUNT; ++tooth)
        {
            bool extracted = false;
            const editMeshNode* node = setup.getToothNode(arch, stage.layerIndex, tooth, parts.roots, extracted);
            if (!node)
                continue;
            // The stage's matrices are by position: the tooth's own, found by its number.
            unsigned position = unsigned(placed);
            setup.getToothPosition(arch, tooth, position);
            ++placed;
            if (position < setupStageRecord::TOOTH_COUNT)
                add(pieces, node, stage.toothMatrices[position]);
        }
    }
    if (parts.labels)
        for (const setupPlacedMesh& label : stage.labels)
            if (label.mesh)
                addItem(pieces, label, stage);
    if (parts.attachments)
        addItemsWithFaces(pieces, setup.getAttachments(arch, stage.layerIndex), stage);
    if (parts.brackets)
        addItemsWithFaces(pieces, setup.getBrackets(arch, stage.layerIndex), stage);
    return pieces;
}

void buildStageMesh(const stagePieces& pieces, editMeshNode& target)
{
    if (!pieces.withGum)
    {
        target.buildFrom(pieces.nodes, pieces.matrices);
        return;
    }
    std::unique_ptr<editMeshNode> gum(new editMeshNode());
    // A gum that cannot be read leaves the stage without one; the stage is still written.
    if (!pieces.gumPath.empty() && !gum->readEm2FromFile(pieces.gumPath, nullptr))
        gum.reset(new editMeshNode());
    std::vector<const editMeshNode*> nodes{gum.get()};
    std::vector<matrix4> matrices{matrix4::IDENTITY()};
    nodes.insert(nodes.end(), pieces.nodes.begin(), pieces.nodes.end());
    matrices.insert(matrices.end(), pieces.matrices.begin(), pieces.matrices.end());
    target.buildFrom(nodes, matrices);
}

void buildStageMesh(const gSetup& setup, unsigned arch, const setupStageRecord& stage,
                    const std::string& gumPath, const stageParts& parts, editMeshNode& target)
{
    buildStageMesh(stagePiecesOf(setup, arch, stage, gumPath, parts), target);
}
