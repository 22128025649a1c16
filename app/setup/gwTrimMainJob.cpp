// The aligner job of the trim-line editor: the aligner of every stage of both arches, one after another on
// the container's worker, from the stage model its trim line lies on, the line and the thickness; then the
// aligners go into the case's set-up, where they are saved with the case.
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
#include "platform/messageBox.h"

using namespace RIR;
using polylineDescriptor = gwTrim::polylineDescriptor;

namespace
{
const unsigned TEXT_UPPER = 147, TEXT_LOWER = 148, TEXT_STAGE = 363;
const unsigned TEXT_NOT_MADE = 1700, TEXT_NOT_CLOSED = 1701, TEXT_NO_MODEL = 1702, TEXT_BAD_REQUEST = 1703;
} // namespace

unsigned gwTrimMain::makeAligner(unsigned arch, std::size_t stage, float clearance)
{
    clearAlignerData& data = owner->setups[arch].clearAligner;
    const polylineDescriptor& line = data.trimLines[stage];
    MESH::EDITING::editMeshNode* target = data.models.getModel(unsigned(stage));
    const MESH::meshInterface* model = line.meshes.empty() ? nullptr : line.meshes[0];
    MESH::ALGO::triangleWorkMesh work;
    if (!target || !model || !MESH::ALGO::loadGeometryFromMeshInterface(model, &work) || work.faces.empty())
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
    MESH::ALGO::triangleWorkMesh shell;
    switch (MESH::ALGO::computeAlignerShell(work, request, shell))
    {
    case MESH::ALGO::ALIGNER_SHELL_DONE:
        return shell.writeToMeshInterface(target, polylineDescriptor::NONE) ? 0u : TEXT_NO_MODEL;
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
    std::size_t total = 0, made = 0;
    for (const setupDescriptor& setup : owner->setups)
        total += setup.clearAligner.trimLines.size();
    std::wstring failure;
    for (unsigned a = 0; a < gwWizardContainerClearAligner::ARCHES && failure.empty(); ++a)
        for (std::size_t k = 0; k < owner->setups[a].clearAligner.trimLines.size() && failure.empty(); ++k)
        {
            // Cancel takes effect between stages.
            if (stopRequested)
                break;
            if (const unsigned why = makeAligner(a, k, clearance))
            {
                failure = appInterface ? appInterface->getTranslation(TEXT_NOT_MADE) + L" " + stageName(a, k) + L": " +
                                             appInterface->getTranslation(why)
                                       : std::wstring();
                if (failure.empty())
                    failure = L"-";
                break;
            }
            ++made;
            if (s)
                s->progress.setValue(1.0f + 98.0f * float(made) / float(total));
        }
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
