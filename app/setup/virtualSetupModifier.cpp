#include "app/setup/virtualSetupModifier.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/winPlugin.h"

virtualSetupModifier::virtualSetupModifier(std::int64_t archIndex) : arch(archIndex) {}

virtualSetupModifier::~virtualSetupModifier()
{
    gingivaEditor.reset();
    workMesh.clear();
    currentLayer = 0;
    treeFlag = true;
}

vsLayerDescriptor* virtualSetupModifier::getLayer(std::uint64_t n)
{
    if (n == 0)
        return &baseLayer;
    return descriptor ? descriptor->getLayer(n) : nullptr;
}

const vsLayerDescriptor* virtualSetupModifier::getLayer(std::uint64_t n) const
{
    if (n == 0)
        return &baseLayer;
    return descriptor ? static_cast<const virtualSetupDescriptor*>(descriptor)->getLayer(n) : nullptr;
}

const toothSegmentationDescriptor* virtualSetupModifier::currentSegmentation() const
{
    orthoWorkSheet* sheet = openOrthoCase(application);
    const orthoModelSet* set = sheet ? dynamic_cast<const orthoModelSet*>(sheet->getCurrentModelSet()) : nullptr;
    if (!set || arch < 0 || arch >= std::int64_t(orthoModelSet::ARCHES))
        return nullptr;
    return &set->setups[arch].segmentation;
}

bool virtualSetupModifier::hasCompleteSegmentation() const
{
    const toothSegmentationDescriptor* segmentation = currentSegmentation();
    return segmentation && segmentation->isComputed();
}

std::uint64_t virtualSetupModifier::getLayerCount() const
{
    if (!hasCompleteSegmentation())
        return 1;
    return (descriptor ? descriptor->layers.size() : 0) + 1;
}

void virtualSetupModifier::setCurrentLayer(std::uint64_t n)
{
    currentLayer = n;
    if (!hasCompleteSegmentation() || !descriptor || descriptor->layers.empty())
        return;
    const vsLayerDescriptor* layer = getLayer(n);
    if (!layer)
        return;
    for (unsigned p = 0; p < vsLayerDescriptor::TOOTH_COUNT; ++p)
        gingivaEditor.setToothMatrix(p, layer->getToothMatrix(p), true);
}

std::uint64_t virtualSetupModifier::addLayer(const std::wstring& caption)
{
    if (!descriptor)
        return NO_LAYER;
    descriptor->layers.emplace_back();
    descriptor->layers.back().caption = caption;
    return descriptor->layers.size() - 1;
}

bool virtualSetupModifier::init()
{
    gingivaEditor.reset();
    workMesh.clear();
    currentLayer = 0;
    treeFlag = true;
    orthoWorkSheet* sheet = openOrthoCase(application);
    auto* set = sheet ? dynamic_cast<orthoModelSet*>(sheet->getCurrentModelSet()) : nullptr;
    if (!set || arch < 0 || arch >= std::int64_t(orthoModelSet::ARCHES))
        return true;
    setupDescriptor& archData = set->setups[arch];
    const bool segmented = archData.segmentation.isComputed();
    if (!segmented)
    {
        workMesh.clone(set->getMesh(unsigned(arch), true));
        if (application->settings)
            workMesh.setVertexColor(application->settings->FaceMaterial.frontAmbient.cV());
        workMesh.computeVertexFaceNormalizedNormals(true);
        workMesh.getEditMesh().computeEdges(false);
        workMesh.getEditMesh().computeVE(true);
    }
    winPlugin::linkToSettings(&workMesh, application);
    if (segmented && descriptor && descriptor->layers.empty())
    {
        descriptor->reset();
        addLayer(application->getTranslation(TEXT_NEW_LAYER));
    }
    currentLayer = getLayerCount() - 1;
    gingivaEditor.gingivaMesh = &workMesh;
    gingivaEditor.setupData = &archData;
    if (currentLayer == 0)
        return true;
    return gingivaEditor.run(&archData);
}

void virtualSetupModifier::removeLayer(std::uint64_t k)
{
    if (!descriptor || k >= descriptor->layers.size())
        return;
    auto at = descriptor->layers.begin();
    std::advance(at, std::ptrdiff_t(k));
    descriptor->layers.erase(at);
}
