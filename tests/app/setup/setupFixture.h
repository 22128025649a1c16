// A set-up toolset that holds a time line the test fills: the selected layer of each arch, stage
// records, per-layer attachment and bracket lists, gingiva files and tooth matrices and the segmented
// teeth of each layer, with the calls the tools made counted. Attach it to a gSetup (gSetup::attach) to stand for the set-up toolbar.
#pragma once

#include "app/setup/gSetup.h"
#include "engine/meshnode/editMeshNode.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace setup_test
{

class fixtureSetupTools : public setupToolset
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    using toothMatrices = std::array<RIR::MATH::matrix4<float>, setupStageRecord::TOOTH_COUNT>;

    void setApplication(applicationInterface* app) override { application = app; }
    bool init(RIR::GUI::guiController*, RIR::GUI::panel*, std::vector<gWinInterface*>&,
              RIR::CAM::trackballNode*, RIR::GUI::tab*) override
    {
        ++inits;
        return true;
    }
    void onNew() override {}
    void setGuiLanguage() override {}
    void refreshLayerCombos() override {}
    int getSelectedLayer0() const override { return selectedLayer[0]; }
    int getSelectedLayer1() const override { return selectedLayer[1]; }
    void registerStateVariables() override {}
    void resizeToolbar() override {}

    std::size_t getStageCount(unsigned arch) const override { return arch < 2 ? stages[arch].size() : 0; }
    const setupStageRecord* getStage(unsigned arch, std::size_t index) const override
    {
        ++stageReads;
        return arch < 2 && index < stages[arch].size() ? &stages[arch][index] : nullptr;
    }
    const std::vector<setupPlacedMesh>* getAttachments(unsigned arch, std::int32_t layer) const override
    {
        return find(attachments, arch, layer);
    }
    const std::vector<setupPlacedMesh>* getBrackets(unsigned arch, std::int32_t layer) const override
    {
        return find(brackets, arch, layer);
    }
    editMeshNode* getToothNode(unsigned arch, std::int32_t layer, unsigned tooth, bool withRoot,
                               bool& extracted) const override
    {
        ++toothReads;
        lastWithRoot = withRoot;
        auto it = teeth.find({arch, tooth});
        if (it == teeth.end())
            return nullptr;
        auto gone = extractedTeeth.find({arch, layer});
        extracted = gone != extractedTeeth.end() && gone->second.count(tooth) > 0;
        return it->second.get();
    }

    bool getLayerGumFile(unsigned arch, std::int32_t layer, std::string& file) const override
    {
        auto it = gumFiles.find({arch, layer});
        if (it == gumFiles.end())
            return false;
        file = it->second;
        return true;
    }
    bool getLayerToothMatrices(unsigned arch, std::int32_t layer, toothMatrices& matrices) const override
    {
        auto it = layerMatrices.find({arch, layer});
        if (it == layerMatrices.end())
            return false;
        matrices = it->second;
        return true;
    }

    // A segmented tooth of arch at the next position: the given mesh, the same in every layer.
    void addTooth(unsigned arch, unsigned tooth, std::unique_ptr<editMeshNode> mesh)
    {
        teeth[{arch, tooth}] = std::move(mesh);
        if (arch < 2)
            toothIds[arch].push_back(tooth);
    }
    bool getToothPosition(unsigned arch, unsigned tooth, unsigned& position) const override
    {
        for (std::size_t p = 0; arch < 2 && p < toothIds[arch].size(); ++p)
            if (toothIds[arch][p] == tooth)
            {
                position = unsigned(p);
                return true;
            }
        return false;
    }
    void extract(unsigned arch, std::int32_t layer, unsigned tooth)
    {
        extractedTeeth[{arch, layer}].insert(tooth);
    }
    // A mesh kept by the fixture for a label, attachment or bracket record.
    editMeshNode* keep(std::unique_ptr<editMeshNode> mesh)
    {
        kept.push_back(std::move(mesh));
        return kept.back().get();
    }

    applicationInterface* application = nullptr;
    int inits = 0;
    std::array<int, 2> selectedLayer{{-1, -1}};
    std::array<std::vector<setupStageRecord>, 2> stages;
    std::map<std::pair<unsigned, std::int32_t>, std::vector<setupPlacedMesh>> attachments, brackets;
    // Per arch: the tooth numbers in position order.
    std::array<std::vector<unsigned>, 2> toothIds;
    // Per arch and layer: the gingiva's file name and, when valid, the tooth matrices.
    std::map<std::pair<unsigned, std::int32_t>, std::string> gumFiles;
    std::map<std::pair<unsigned, std::int32_t>, toothMatrices> layerMatrices;
    mutable int stageReads = 0, toothReads = 0;
    mutable bool lastWithRoot = false;

private:
    static const std::vector<setupPlacedMesh>*
    find(const std::map<std::pair<unsigned, std::int32_t>, std::vector<setupPlacedMesh>>& lists,
         unsigned arch, std::int32_t layer)
    {
        auto it = lists.find({arch, layer});
        return it == lists.end() ? nullptr : &it->second;
    }

    std::map<std::pair<unsigned, unsigned>, std::unique_ptr<editMeshNode>> teeth;
    std::map<std::pair<unsigned, std::int32_t>, std::set<unsigned>> extractedTeeth;
    std::vector<std::unique_ptr<editMeshNode>> kept;
};

} // namespace setup_test
