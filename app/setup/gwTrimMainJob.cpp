// The aligner job of the trim-line editor: the aligner of every stage of both arches, made several stages at
// a time on the task threads from the stage model its trim line lies on, the line and the thickness, and taken
// up on the container's worker stage by stage in order; then the aligners go into the case's set-up, where
// they are saved with the case.
#include "app/setup/gwTrim.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/separationCase.h"
#include "app/setup/clearAlignerData.h"
#include "app/setup/gwWizardContainerClearAligner.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "engine/algo/alignerShell.h"
#include "engine/gui/guiController.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/parallelTasks.h"
#include "platform/messageBox.h"

#include <algorithm>

using namespace RIR;
using polylineDescriptor = gwTrim::polylineDescriptor;

namespace
{
const unsigned TEXT_UPPER = 147, TEXT_LOWER = 148, TEXT_STAGE = 363;
const unsigned TEXT_NOT_MADE = 1700, TEXT_NOT_CLOSED = 1701, TEXT_NO_MODEL = 1702, TEXT_BAD_REQUEST = 1703;

// A stage of the job and what its making gave.
struct stageWork
{
    unsigned arch = 0;
    std::size_t stage = 0;
    unsigned why = 0;
    MESH::ALGO::triangleWorkMesh shell;
};
} // namespace

unsigned gwTrimMain::makeAligner(unsigned arch, std::size_t stage, float clearance,
                                 MESH::ALGO::triangleWorkMesh& shell) const
{
    const clearAlignerData& data = owner->setups[arch].clearAligner;
    const polylineDescriptor& line = data.trimLines[stage];
    const MESH::meshInterface* model = line.meshes.empty() ? nullptr : line.meshes[0];
    MESH::ALGO::triangleWorkMesh work;
    if (!model || !MESH::ALGO::loadGeometryFromMeshInterface(model, &work) || work.faces.empty())
        return TEXT_NO_MODEL;
    MESH::ALGO::alignerShellRequest request;
    for (const polylineDescriptor::polylineControlPoint& p : line.controlPoints)
        request.trimLine.push_back(p.position);
    request.thickness = data.thickness.cV();
    request.clearance = clearance;
    // About as many faces as the stage model.
    request.faceTarget = work.faces.size();
    // The crowns point against the arch's up vector.
    request.occlusal = SEPARATION::archUp(arch) * -1.0f;
    switch (MESH::ALGO::computeAlignerShell(work, request, shell))
    {
    case MESH::ALGO::ALIGNER_SHELL_DONE:
        return 0;
    case MESH::ALGO::ALIGNER_SHELL_TRIM_NOT_CLOSED:
        return TEXT_NOT_CLOSED;
    case MESH::ALGO::ALIGNER_SHELL_BAD_INPUT:
        return TEXT_BAD_REQUEST;
    default:
        return TEXT_NO_MODEL;
    }
}

std::wstring gwTrimMain::stageName(unsigned arch, std::size_t stage) const
{
    if (!appInterface)
        return std::wstring();
    return appInterface->getTranslation(arch == 0 ? TEXT_UPPER : TEXT_LOWER) + L" - " +
           appInterface->getTranslation(TEXT_STAGE) + L" " + std::to_wstring(stage);
}

void gwTrimMain::alignerJob()
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    const float clearance =
        appInterface && appInterface->settings ? appInterface->settings->AlignerClearance.cV() : 0.05f;
    std::vector<stageWork> stages;
    std::size_t largest = 0;
    for (unsigned a = 0; a < gwWizardContainerClearAligner::ARCHES; ++a)
    {
        const clearAlignerData& data = owner->setups[a].clearAligner;
        for (std::size_t k = 0; k < data.trimLines.size(); ++k)
        {
            stages.emplace_back();
            stages.back().arch = a;
            stages.back().stage = k;
            const polylineDescriptor& line = data.trimLines[k];
            if (!line.meshes.empty() && line.meshes[0])
                largest = std::max<std::size_t>(largest, line.meshes[0]->fn());
        }
    }
    const std::size_t total = stages.size();
    std::size_t made = 0;
    std::wstring failure;
    // Each stage's shell depends on its own stage alone, so several are made at once; they are taken up in
    // the serial order, so what is kept, the message and the progress are those of one stage after another.
    SYSTEM::runTasksInOrderUntil(
        total, MESH::ALGO::alignerShellsAtOnce(largest),
        [&](std::size_t i)
        {
            // Cancel: no stage starts after it.
            if (stopRequested)
                return false;
            stageWork& w = stages[i];
            w.why = makeAligner(w.arch, w.stage, clearance, w.shell);
            return w.why == 0;
        },
        [&](std::size_t i)
        {
            // Cancel takes effect between stages: what was made after it is dropped.
            if (stopRequested)
                return false;
            stageWork& w = stages[i];
            MESH::EDITING::editMeshNode* target = owner->setups[w.arch].clearAligner.models.getModel(unsigned(w.stage));
            if (w.why == 0 && !(target && w.shell.writeToMeshInterface(target, polylineDescriptor::NONE)))
                w.why = TEXT_NO_MODEL;
            w.shell = MESH::ALGO::triangleWorkMesh();
            if (w.why != 0)
            {
                failure = appInterface ? appInterface->getTranslation(TEXT_NOT_MADE) + L" " + stageName(w.arch, w.stage) +
                                             L": " + appInterface->getTranslation(w.why)
                                       : std::wstring();
                if (failure.empty())
                    failure = L"-";
                return false;
            }
            ++made;
            if (s)
                s->progress.setValue(1.0f + 98.0f * float(made) / float(total));
            return true;
        });
    // What was made goes into the case's set-up, so that it is saved with the case.
    if (orthoModelSet* set = openOrthoModelSet(appInterface))
        underGuiMutex(getGuiController(),
                      [&]
                      {
                          std::vector<std::string> replaced;
                          for (unsigned a = 0; a < gwWizardContainerClearAligner::ARCHES; ++a)
                              owner->setups[a].clearAligner.copyTo(set->setups[a].clearAligner, replaced);
                          set->addFilenameToDeleteAfterSave(replaced);
                      });
    if (!failure.empty() && appInterface)
        appInterface->postMessageBoxText(failure, PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
    // Every aligner made: the step is done and the case's set-up tools take over.
    if (failure.empty() && !stopRequested && made > 0 && s)
        underGuiMutex(getGuiController(), [s] { s->changeTo(0, nullptr); });
    endJob(true);
}
