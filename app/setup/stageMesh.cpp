#include "app/setup/stageMesh.h"

#include "app/setup/gSetup.h"
#include "engine/meshnode/editMeshNode.h"

#include <memory>
#include <vector>

namespace
{

using RIR::MESH::EDITING::editMeshNode;
using matrix4 = RIR::MATH::matrix4<float>;

// The nodes of a stage and the matrix of each, in the order they are merged.
struct stagePieces
{
    std::vector<const editMeshNode*> nodes;
    std::vector<matrix4> matrices;

    void add(const editMeshNode* node, const matrix4& matrix)
    {
        nodes.push_back(node);
        matrices.push_back(matrix);
    }
    // An item on the arch: its own placement, then the tooth it follows.
    void addItem(const setupPlacedMesh& item, const setupStageRecord& stage)
    {
        if (item.toothIndex < setupStageRecord::TOOTH_COUNT)
            add(item.mesh, item.placement * stage.toothMatrices[item.toothIndex]);
        else
            add(item.mesh, item.placement);
    }
    void addItemsWithFaces(const std::vector<setupPlacedMesh>* items, const setupStageRecord& stage)
    {
        if (items)
            for (const setupPlacedMesh& item : *items)
                if (item.mesh && item.mesh->fn() > 0)
                    addItem(item, stage);
    }
};

} // namespace

void buildStageMesh(const gSetup& setup, unsigned arch, const setupStageRecord& stage, const std::string& gumPath,
                    const stageParts& parts, editMeshNode& target)
{
    stagePieces pieces;
    std::unique_ptr<editMeshNode> gum;
    if (parts.gum)
    {
        gum.reset(new editMeshNode());
        // A gum that cannot be read leaves the stage without one; the stage is still written.
        if (!gumPath.empty() && !gum->readEm2FromFile(gumPath, nullptr))
            gum.reset(new editMeshNode());
        pieces.add(gum.get(), matrix4::IDENTITY());
    }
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
                pieces.add(node, stage.toothMatrices[position]);
        }
    }
    if (parts.labels)
        for (const setupPlacedMesh& label : stage.labels)
            if (label.mesh)
                pieces.addItem(label, stage);
    if (parts.attachments)
        pieces.addItemsWithFaces(setup.getAttachments(arch, stage.layerIndex), stage);
    if (parts.brackets)
        pieces.addItemsWithFaces(setup.getBrackets(arch, stage.layerIndex), stage);
    target.buildFrom(pieces.nodes, pieces.matrices);
}
