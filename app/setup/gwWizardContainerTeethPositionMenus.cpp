// The teeth-position step: what its context menus do on a tooth and how they find a picked item.
#include "app/setup/gwWizardContainerTeethPosition.h"

#include "app/segmentation/toothSegmentationDescriptor.h"
#include "common/frame/applicationInterface.h"
#include "platform/messageBox.h"

#include <iterator>

using namespace RIR;

namespace
{
void notice(applicationInterface* app, unsigned text)
{
    if (app)
        app->postMessageBox(text, PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
}
} // namespace

bool gwWizardContainerTeethPosition::resetEditableTooth(unsigned position, unsigned arch)
{
    if (stepBusy())
        return false;
    const virtualSetupModifier* m = arch < ARCHES ? archModifiers[arch].get() : nullptr;
    const toothSegmentationDescriptor* segmentation = m ? m->currentSegmentation() : nullptr;
    if (!segmentation || position >= segmentation->toothIds.size() || isToothExtracted(arch, position))
    {
        notice(appInterface, gwToothToolbox::TEXT_NO_TOOTH);
        return false;
    }
    if (!showsLastLayer(arch))
    {
        notice(appInterface, gwToothToolbox::TEXT_NOT_LAST_LAYER);
        return false;
    }
    resetTooth(position, arch);
    return true;
}

bool gwWizardContainerTeethPosition::toggleToothExtraction(unsigned position, unsigned arch)
{
    if (stepBusy())
        return false;
    virtualSetupModifier* m = arch < ARCHES ? archModifiers[arch].get() : nullptr;
    const toothSegmentationDescriptor* segmentation = m ? m->currentSegmentation() : nullptr;
    vsLayerDescriptor* layer = m ? m->getLayer(m->currentLayer) : nullptr;
    const int crown = segmentation && position < segmentation->toothIds.size() ? segmentation->toothIds[position] : -1;
    if (crown < 0 || unsigned(crown) >= vsLayerDescriptor::TOOTH_COUNT)
    {
        notice(appInterface, gwToothToolbox::TEXT_NO_TOOTH);
        return false;
    }
    if (!layer || !showsLastLayer(arch))
    {
        notice(appInterface, gwToothToolbox::TEXT_NOT_LAST_LAYER);
        return false;
    }
    unsigned char& extracted = layer->toothExtracted[unsigned(crown)];
    extracted = extracted ? 0 : 1;
    resetTooth(position, arch);
    if (extracted)
    {
        // Nothing may stay selected on the items that go.
        deselectAll();
        attachmentEditor.removeToothAttachments(arch, position);
        bracketEditor.removeToothBrackets(arch, position);
        labelEditor.removeToothLabels(arch, position);
    }
    deselectAll();
    return true;
}

attachmentDescriptor* gwWizardContainerTeethPosition::layerItemAt(unsigned arch, std::int32_t kind, std::uint32_t index)
{
    virtualSetupModifier* m = arch < ARCHES ? archModifiers[arch].get() : nullptr;
    vsLayerDescriptor* layer = m ? m->getLayer(m->currentLayer) : nullptr;
    if (!layer)
        return nullptr;
    if (kind == KIND_ATTACHMENT && index < layer->attachments.size())
        return &*std::next(layer->attachments.begin(), std::ptrdiff_t(index));
    if (kind == KIND_BRACKET && index < layer->brackets.size())
        return &*std::next(layer->brackets.begin(), std::ptrdiff_t(index));
    return nullptr;
}
