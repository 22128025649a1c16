// The sculpt step of the ortho workflow: the framework's sculpt step set up for the case's two arches.
// With the scan set current it sculpts the upper and the lower scan; with a set-up set current, the
// gingiva of each arch's selected set-up layer, shown with that layer's teeth (which are not sculpted),
// or the scan of an arch without one. Next puts every sculpted model back: into the scan set's mesh, or
// into the layer's gingiva file.
#pragma once

#include "common/tools/gwSculpt.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class gSetup;
class orthoWorkSheet;

namespace RIR
{
namespace MESH
{
class editMesh;
}
} // namespace RIR

class gwOrthoSculpt : public gwSculpt
{
public:
    // The brush settings the ortho workflow opens with.
    static constexpr float BRUSH_SIZE = 1.25f;
    static constexpr float AMPLITUDE = 0.1f;
    static constexpr float MAX_MATERIAL = 0.5f;
    static constexpr float SMOOTH_FACTOR_SCALE = 10.0f;
    static constexpr unsigned char BRUSH_ALPHA = 150;

    gwOrthoSculpt(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwOrthoSculpt() override;

    // The per-target copies and locked vertices freed, the framework's New, then the ortho brush settings
    // (smooth tool current). Its callers hold the GUI mutex.
    void onNew() override;
    // On the container's show worker: the scene of the current model set, each sculpted model with a
    // working copy and its border vertices locked, then the descriptor given to the panel.
    void show() override;
    using gwSculpt::show;
    // On the job thread: each sculpted arch back into the case; a layer file that cannot be written is
    // left as it was, 59 is shown and the tool stays open.
    void delegateSave() override;

    // One bit per vertex of mesh, set for the vertices of its border edges (the edges are computed).
    static std::vector<std::uint32_t> borderVertexBits(RIR::MESH::editMesh& mesh);

private:
    struct targetData
    {
        std::unique_ptr<RIR::MESH::EDITING::editMeshNode> reference;
        std::unique_ptr<std::vector<std::uint32_t>> locked;
    };

    orthoWorkSheet* sheet() const;
    gSetup* setupTools() const;
    // The scan set's arch as group arch's model, shown normally and made a target.
    void addScanArch(unsigned arch, RIR::MATH::axisAlignedBox3<float>& box);
    // The layer's gingiva read from its file as group arch's model and made a target, then its teeth as
    // the group's auxiliary models. False when the gingiva cannot be read.
    bool addLayer(unsigned arch, int layer, const std::string& gumFile, const gSetup& setup,
                  RIR::MATH::axisAlignedBox3<float>& box);
    void addTarget(RIR::MESH::EDITING::editMeshNode* node, RIR::MATH::axisAlignedBox3<float>& box);
    void setBrushSettings();

    std::vector<targetData> targetsData;
};
