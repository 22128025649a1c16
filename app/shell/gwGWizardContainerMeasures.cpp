#include "app/shell/gwGWizardContainerMeasures.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/item.h"

using namespace RIR;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

namespace
{

const unsigned long WORK_STATE = 0;
const unsigned ANGLE_POINTS = 3;

} // namespace

void gwGWizardContainerMeasures::show()
{
    gwWizardContainerMeasures::show();
    if (prevItem)
        prevItem->enabled.setValue(false);
    if (nextItem)
        nextItem->enabled.setValue(true);
    measureManager.clear();
    if (const orthoModelSet* set = openOrthoModelSet(appInterface))
        for (const polylineDescriptor& measure : set->freeMeasures)
        {
            const std::size_t points = measure.controlPoints.size();
            if (points < 2 || points > ANGLE_POINTS)
                continue;
            measureManager.maxControlPoints.setValue(unsigned(points));
            measureManager.addPolyline(measure);
        }
    // The current tab decides again how many points a new measure takes.
    onChangeTab(nullptr);
    refreshGui();
}

void gwGWizardContainerMeasures::renderScene(RENDERING::renderingContext* ctx)
{
    if (!ctx)
        return;
    const orthoWorkSheet* sheet = openOrthoCase(appInterface);
    const unsigned long shown = sheet ? sheet->showModelMode.cV() : workSheet::CROWN_SET_BOTH;
    const bool drawn[] = {shown == workSheet::CROWN_SET_UPPER || shown == workSheet::CROWN_SET_BOTH,
                          shown == workSheet::CROWN_SET_LOWER || shown == workSheet::CROWN_SET_BOTH};
    const std::size_t models = getGroupCount() > 0 ? getModelsCount(0) : 0;
    for (std::size_t m = 0; m < 2 && m < models; ++m)
    {
        MESH::EDITING::editMeshNode* model = getModel(m, 0);
        model->setVisible(drawn[m]);
        model->render(ctx);
    }
    renderPolyline(ctx);
}

void gwGWizardContainerMeasures::onNext(const SYSTEM::INPUT::inputEvent*)
{
    if (orthoModelSet* set = openOrthoModelSet(appInterface))
    {
        set->freeMeasures.clear();
        for (std::size_t i = 0; i < measureManager.polylineCount(); ++i)
        {
            const polylineDescriptor* measure = measureManager.getScheme(i).descriptor;
            if (!measure || measure->controlPoints.size() < 2)
                continue;
            set->freeMeasures.push_back(*measure);
            // The tool's models go with onNew: a stored measure keeps its points, not their meshes.
            set->freeMeasures.back().meshes.clear();
        }
    }
    onNew();
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(WORK_STATE, nullptr);
}
