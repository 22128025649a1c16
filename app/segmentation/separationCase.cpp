#include "app/segmentation/separationCase.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/shell/win1.h"
#include "common/case/modelSet.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"

using namespace RIR;

namespace SEPARATION
{

unsigned currentArch(applicationInterface* app)
{
    orthoWorkSheet* sheet = openOrthoCase(app);
    return sheet && sheet->crownSet.cV() == workSheet::CROWN_SET_LOWER ? 1u : 0u;
}

orthoModelSet* currentSet(applicationInterface* app)
{
    orthoWorkSheet* sheet = openOrthoCase(app);
    return sheet ? dynamic_cast<orthoModelSet*>(sheet->getCurrentModelSet()) : nullptr;
}

toothSegmentationDescriptor* caseDescriptor(applicationInterface* app)
{
    orthoModelSet* set = currentSet(app);
    return set ? &set->setups[currentArch(app)].segmentation : nullptr;
}

point3 archUp(unsigned arch)
{
    return arch == 0 ? point3(0, 1, 0) : point3(0, -1, 0);
}

int archViewMode(unsigned arch)
{
    return arch == 0 ? 1 : 0;
}

matrix4 framing(const point3& centre, float diagonal)
{
    matrix4 translate, scale;
    translate.setTranslate(-centre.x, -centre.y, -centre.z);
    scale.setScale(-0.5f / diagonal, 0.5f / diagonal, 0.5f / diagonal);
    return translate * scale;
}

float diagonalOf(const MATH::axisAlignedBox3<float>& box)
{
    const float d = box.diag();
    return d > 0.0f ? d : 1.0f;
}

float archDiagonal(applicationInterface* app)
{
    orthoModelSet* set = currentSet(app);
    editMeshNode* mesh = set ? set->getMesh(currentArch(app), true) : nullptr;
    return mesh ? diagonalOf(mesh->computedBoundingBoxRef(true)) : 1.0f;
}

void drawWithMainRenderer(editMeshNode* mesh, applicationInterface* app)
{
    modelSet::linkToApplication(mesh, app);
}

} // namespace SEPARATION

namespace SEPARATION
{

void waitFor(SYSTEM::thread* worker)
{
    if (worker && worker->isCreate() && !worker->isSuspend())
        PLATFORM::waitForSingleObject(worker->getHandleThread(), PLATFORM::INFINITE);
}

void retireWorker(SYSTEM::thread*& worker)
{
    waitFor(worker);
    delete worker;
    worker = nullptr;
}

SYSTEM::thread* newWorker(SYSTEM::thread*& worker, const SYSTEM::sharedPointer<SYSTEM::delegate>& job)
{
    retireWorker(worker);
    worker = new SYSTEM::thread(job, true);
    return worker;
}

} // namespace SEPARATION

namespace SEPARATION
{

void fillLayerComboboxes(applicationInterface* app)
{
    if (auto* main = dynamic_cast<win1*>(app ? app->getWinMainInterface() : nullptr))
        main->setup.fillLayerComboboxes();
}

} // namespace SEPARATION
