// The section tool: the models of a case cut by an axis-aligned plane. The container holds the models
// (given as meshes or as PLY files read at the first draw), their colours, auxiliary models shown for
// orientation only, the section data with its saved sections, and its single step, the main page.
#pragma once

#include "common/tools/gwToolContainer.h"
#include "common/tools/sectionData.h"
#include "engine/core/color.h"
#include "engine/postprocessing/triMesh.h"
#include "engine/system/sharedPointer.h"

#include <cstdint>
#include <string>
#include <vector>

class gwSectionMain;

class gwWizardContainerSection : public gwToolContainer
{
public:
    static constexpr std::uint32_t TOOL_STATE = 1091;
    using meshPointer = RIR::SYSTEM::sharedPointer<RIR::MESH::POSTPROCESSING::triMesh>;

    gwWizardContainerSection(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball,
                             bool showOverBiteOverJet);
    ~gwWizardContainerSection() override;

    void setGuiLanguage() override;
    // Visible, the trackball gizmo hidden, then the main page shown at once (no worker).
    void show() override;
    using gwToolContainer::show;
    // The main page's onNew, then every model, file, colour and saved section forgotten.
    void onNew() override;

    // A copy of the node's mesh, drawn with the application's normal rendering.
    void addModel(RIR::MESH::EDITING::editMeshNode* node, const RIR::CORE::color& colour);
    // An empty model whose file load reads.
    void addModel(const std::string& file, const RIR::CORE::color& colour);
    void addAuxModel(const std::string& file);
    // Reads every pending model file (an unreadable one leaves its model empty).
    void load();
    // The union of the models' boxes; with auxiliary models too when asked.
    RIR::MATH::axisAlignedBox3<float> modelsBox(bool withAuxModels) const;

    sectionData data;
    gwSectionMain* mainPage = nullptr;
    RIR::SYSTEM::field<RIR::CORE::color> planeColor{RIR::CORE::color(150, 255, 150, 150)};
    const bool showOverBiteOverJet;
    std::vector<RIR::CORE::color> modelColors;
    std::vector<std::string> modelFiles;
    std::vector<meshPointer> models;
    std::vector<std::string> auxFiles;
    std::vector<meshPointer> auxModels;
    std::vector<bool> pendingLoad;
    std::vector<bool> auxPendingLoad;
    unsigned int planeType = sectionData::PLANE_YZ;

protected:
    // Makes the main page once, then the common set-up, the visible rule, Next and Cancel following
    // the not-busy engine.
    bool widgetsInit() override;

private:
    RIR::RENDERING::renderer* modelRenderer();
};
