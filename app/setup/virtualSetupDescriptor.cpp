#include "app/setup/virtualSetupDescriptor.h"

#include "app/segmentation/toothSegmentationDescriptor.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/io/xmlNode.h"
#include "engine/meshnode/editMeshNode.h"

#include <iostream>

namespace
{

using RIR::IO::XML::xmlElement;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using matrix4 = RIR::MATH::matrix4<float>;

// The position of the crown index in the segmentation's tooth list, or -1.
int positionOf(const toothSegmentationDescriptor& segmentation, unsigned crownIndex)
{
    for (std::size_t p = 0; p < segmentation.toothIds.size(); ++p)
        if (segmentation.toothIds[p] == int(crownIndex))
            return int(p);
    return -1;
}

// The items of the list that sit on the tooth position.
template <class Item> std::vector<const Item*> itemsAt(const std::list<Item>& items, std::uint64_t position)
{
    std::vector<const Item*> found;
    for (const Item& item : items)
        if (item.index == position)
            found.push_back(&item);
    return found;
}

// Layers a (null: the base layer, no items) and b carry the same items of list on every tooth that
// neither extracts.
template <class Item, class Same>
bool sameItems(const toothSegmentationDescriptor& segmentation, const vsLayerDescriptor* a,
               const vsLayerDescriptor& b, std::list<Item> vsLayerDescriptor::*list, Same same)
{
    for (std::size_t p = 0; p < segmentation.toothIds.size(); ++p)
    {
        const unsigned crown = unsigned(segmentation.toothIds[p]);
        if ((a && a->isExtracted(crown)) || b.isExtracted(crown))
            continue;
        const std::vector<const Item*> inA = a ? itemsAt(a->*list, p) : std::vector<const Item*>();
        const std::vector<const Item*> inB = itemsAt(b.*list, p);
        if (inA.size() != inB.size())
            return false;
        for (const Item* item : inA)
        {
            bool matched = false;
            for (const Item* other : inB)
                matched = matched || same(*item, *other);
            if (!matched)
                return false;
        }
    }
    return true;
}

} // namespace

const char* const virtualSetupDescriptor::ELEMENT_NAME = "VirtualSetup";

virtualSetupDescriptor::virtualSetupDescriptor()
{
    reset();
}

void virtualSetupDescriptor::reset()
{
    for (RIR::SYSTEM::field<float>& limit : toothMaxMovement)
        limit = NO_LIMIT;
    layers.clear();
    labels.clear();
}

bool virtualSetupDescriptor::isComputed() const
{
    int code = NO_LAYER;
    std::uint64_t position = NO_POSITION;
    return isValid(code, position);
}

bool virtualSetupDescriptor::isValid(int& code, std::uint64_t& position) const
{
    if (layers.empty())
    {
        std::cout << "virtualSetupDescriptor::isValid(): Nessun Layer" << std::endl;
        code = NO_LAYER;
        position = NO_POSITION;
        return false;
    }
    std::array<matrix4, TOOTH_COUNT> previous;
    previous.fill(matrix4::IDENTITY());
    std::uint64_t at = 0;
    for (const vsLayerDescriptor& layer : layers)
    {
        bool same = true;
        std::array<matrix4, TOOTH_COUNT> current;
        for (unsigned p = 0; p < TOOTH_COUNT; ++p)
        {
            current[p] = layer.getToothMatrix(p);
            same = same && current[p] == previous[p];
        }
        if (same)
        {
            std::cout << "virtualSetupDescriptor::isValid(): layer: MATRICI UGUALE AL PRECEDENTE" << std::endl;
            code = REPEATED_LAYER;
            position = at;
            return false;
        }
        previous = current;
        ++at;
    }
    code = VALID;
    position = NO_POSITION;
    return true;
}

bool virtualSetupDescriptor::openFromXML(const xmlElement* element)
{
    reset();
    const xmlElement* setup = element ? polylineDescriptor::childElement(*element, ELEMENT_NAME) : nullptr;
    if (!setup)
        return true;
    for (const xmlElement* child : polylineDescriptor::childElements(*setup, ""))
    {
        const std::string& name = child->getValue();
        if (name == vsLayerDescriptor::ELEMENT_NAME)
        {
            layers.emplace_back();
            layers.back().openFromXML(child);
        }
        else if (name == "ToothMaxMovement")
        {
            const std::vector<const xmlElement*> limits = polylineDescriptor::childElements(*child, "");
            for (std::size_t j = 0; j < limits.size() && j < TOOTH_COUNT; ++j)
            {
                float value = 0.0f;
                if (limits[j]->queryFloatValue("value", value))
                    toothMaxMovement[j] = isNoLimit(value) ? NO_LIMIT : value;
            }
        }
        else if (name == "Label")
            for (const xmlElement* item : polylineDescriptor::childElements(*child, ""))
            {
                labels.emplace_back();
                if (!labels.back().openFromXML(item))
                    labels.pop_back();
            }
    }
    return true;
}

void virtualSetupDescriptor::copyTo(virtualSetupDescriptor& target, std::vector<std::string>& files) const
{
    if (this == &target)
        return;
    // The target's layers go with the reset, and with them the model files they were saved in.
    for (const vsLayerDescriptor& old : target.layers)
        for (const modelDataBase* store : {&old.ipr.teeth, &old.ipr.rootedTeeth})
            for (unsigned i = 0; i < store->modelCount(); ++i)
                if (!store->getFilename(i).empty())
                    files.push_back(store->getFilename(i));
    target.reset();
    for (const label3dDescriptor& label : labels)
    {
        target.labels.emplace_back();
        label.copyAllTo(target.labels.back());
    }
    for (unsigned i = 0; i < TOOTH_COUNT; ++i)
        target.toothMaxMovement[i] = toothMaxMovement[i].cV();
    for (const vsLayerDescriptor& layer : layers)
    {
        target.layers.emplace_back();
        layer.copyTo(target.layers.back(), files);
    }
}

bool virtualSetupDescriptor::saveToXML(xmlElement* parent, callBack* progress)
{
    xmlElement* setup = parent ? xmlElement(ELEMENT_NAME).connect(parent, true) : nullptr;
    if (!setup)
        return false;
    xmlElement* limits = xmlElement("ToothMaxMovement").connect(setup, true);
    for (const RIR::SYSTEM::field<float>& limit : toothMaxMovement)
    {
        xmlElement value("MaxMovement");
        value.setAttribute("value", limit.cV());
        value.connect(limits, true);
    }
    xmlElement* labelElement = xmlElement("Label").connect(setup, true);
    for (label3dDescriptor& label : labels)
        label.saveToXML(labelElement, "Label3dDescriptor", progress);
    for (vsLayerDescriptor& layer : layers)
        layer.saveToXML(setup, progress);
    return true;
}

vsLayerDescriptor* virtualSetupDescriptor::getLayer(std::uint64_t n)
{
    return const_cast<vsLayerDescriptor*>(static_cast<const virtualSetupDescriptor*>(this)->getLayer(n));
}

const vsLayerDescriptor* virtualSetupDescriptor::getLayer(std::uint64_t n) const
{
    if (n == 0 || n > layers.size())
        return nullptr;
    auto layer = layers.begin();
    std::advance(layer, n - 1);
    return &*layer;
}

virtualSetupDescriptor::editMeshNode* virtualSetupDescriptor::getToothNode(
    std::uint64_t layerIndex, unsigned crownIndex, const toothSegmentationDescriptor& segmentation, bool withRoot,
    bool layerMeshes, bool& extracted, bool& fromLayer) const
{
    extracted = false;
    fromLayer = false;
    const int position = positionOf(segmentation, crownIndex);
    if (position < 0)
        return nullptr;
    const unsigned p = unsigned(position);
    editMeshNode* segmented = withRoot ? segmentation.rootedTeeth.getModel(p) : segmentation.teeth.getModel(p);
    const vsLayerDescriptor* layer = getLayer(layerIndex);
    if (!layer)
        return segmented;
    if (layer->isExtracted(crownIndex))
    {
        extracted = true;
        return segmentation.plugs.getModel(p);
    }
    const editMeshNode* reduced = layer->ipr.teeth.getModel(p);
    if (!reduced)
        return nullptr;
    if (reduced->fn() == 0 || !layerMeshes)
        return segmented;
    fromLayer = true;
    return withRoot ? layer->ipr.rootedTeeth.getModel(p) : layer->ipr.teeth.getModel(p);
}

virtualSetupDescriptor::editMeshNode* virtualSetupDescriptor::getToothNode(
    std::uint64_t layer, unsigned crownIndex, const toothSegmentationDescriptor& segmentation, bool withRoot,
    bool& extracted) const
{
    bool fromLayer = false;
    return getToothNode(layer, crownIndex, segmentation, withRoot, true, extracted, fromLayer);
}

bool virtualSetupDescriptor::sameAttachments(const toothSegmentationDescriptor& segmentation,
                                             const vsLayerDescriptor* a, const vsLayerDescriptor& b) const
{
    return sameItems(segmentation, a, b, &vsLayerDescriptor::attachments,
                     [](const attachmentDescriptor& x, const attachmentDescriptor& y) { return x.isNear(y); });
}

bool virtualSetupDescriptor::sameBrackets(const toothSegmentationDescriptor& segmentation,
                                          const vsLayerDescriptor* a, const vsLayerDescriptor& b) const
{
    return sameItems(segmentation, a, b, &vsLayerDescriptor::brackets,
                     [](const bracketDescriptor& x, const bracketDescriptor& y) { return x.isSameBracket(y); });
}
