#include "app/setup/vsLayerDescriptor.h"

#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/io/xmlNode.h"

#include <cstdio>

namespace
{

using RIR::IO::XML::xmlElement;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

std::string limitName(unsigned i)
{
    return "value" + std::to_string(i);
}

// "TE" and the crown index in two digits.
std::string extractedName(unsigned crownIndex)
{
    char name[8];
    std::snprintf(name, sizeof name, "TE%02u", crownIndex);
    return name;
}

xmlElement* appendElement(xmlElement* parent, const char* name)
{
    return xmlElement(name).connect(parent, true);
}

// Each child of the section read into a new item at the end of items; one its reader refuses, or
// that keep refuses, is removed again.
template <class Item, class Keep>
void readItems(const xmlElement* section, std::list<Item>& items, Keep keep)
{
    if (!section)
        return;
    for (const xmlElement* child : polylineDescriptor::childElements(*section, ""))
    {
        items.emplace_back();
        if (!items.back().openFromXML(child) || !keep(items.back()))
            items.pop_back();
    }
}

template <class Item>
void saveItems(xmlElement* parent, const char* section, const char* itemName, std::list<Item>& items,
               RIR::SYSTEM::callBack* progress)
{
    xmlElement* element = appendElement(parent, section);
    for (Item& item : items)
        item.saveToXML(element, itemName, progress);
}

template <class Item>
void copyItems(const std::list<Item>& source, std::list<Item>& target)
{
    for (const Item& item : source)
    {
        target.emplace_back();
        item.copyAllTo(target.back());
    }
}

} // namespace

const char* const vsLayerDescriptor::ELEMENT_NAME = "LayerDescriptor";

vsLayerDescriptor::vsLayerDescriptor()
{
    reset();
}

void vsLayerDescriptor::reset()
{
    caption.clear();
    for (unsigned i = 0; i < LIMIT_COUNT; ++i)
        stageToothMovement[i] = i < 3 ? DEFAULT_ROTATION_LIMIT : DEFAULT_TRANSLATION_LIMIT;
    ipr.reset();
    attachments.clear();
    brackets.clear();
    derivedBrackets.clear();
    for (globalManipulatorState& state : toothManipulatorState)
        state.reset();
    toothExtracted.fill(0);
}

bool vsLayerDescriptor::isComputed() const
{
    return true;
}

RIR::MATH::matrix4<float> vsLayerDescriptor::getToothMatrix(unsigned position) const
{
    return position < TOOTH_COUNT ? toothManipulatorState[position].getCurrentMatrix()
                                  : RIR::MATH::matrix4<float>::IDENTITY();
}

void vsLayerDescriptor::readToothStates(const xmlElement& element)
{
    const xmlElement* section = polylineDescriptor::childElement(element, "ToothManipulatorState");
    if (!section)
        return;
    const std::vector<const xmlElement*> children = polylineDescriptor::childElements(*section, "");
    for (std::size_t p = 0; p < children.size() && p < TOOTH_COUNT; ++p)
    {
        globalManipulatorState& state = toothManipulatorState[p];
        state.openFromXML(const_cast<xmlElement&>(*children[p]));
        // An empty or damaged shape would leave the tooth unmovable.
        if (!state.isValid())
            state.reset();
    }
}

void vsLayerDescriptor::readExtracted(const xmlElement& element)
{
    const xmlElement* section = polylineDescriptor::childElement(element, "ToothExtracted");
    if (!section)
        return;
    for (unsigned crown = 0; crown < TOOTH_COUNT; ++crown)
    {
        int value = 0;
        if (section->queryIntValue(extractedName(crown), value))
            toothExtracted[crown] = value != 0 ? 1 : 0;
    }
}

bool vsLayerDescriptor::openFromXML(const xmlElement* element)
{
    reset();
    if (!element || element->getValue() != ELEMENT_NAME)
        return false;
    caption = element->getAttributeValueW("Caption");
    if (const xmlElement* limits = polylineDescriptor::childElement(*element, "StageToothMovement"))
        for (unsigned i = 0; i < LIMIT_COUNT; ++i)
        {
            float value = 0.0f;
            if (limits->queryFloatValue(limitName(i), value))
                stageToothMovement[i] = value;
        }
    readToothStates(*element);
    readItems(polylineDescriptor::childElement(*element, "ToothAttachment"), attachments,
              [](const attachmentDescriptor&) { return true; });
    readExtracted(*element);
    readItems(polylineDescriptor::childElement(*element, "ToothBrackets"), brackets,
              [](const bracketDescriptor& b) { return b.isComputed(); });
    ipr.openFromXML(element);
    return true;
}

bool vsLayerDescriptor::saveToXML(xmlElement* parent, callBack* progress)
{
    if (!parent)
        return false;
    xmlElement* element = appendElement(parent, ELEMENT_NAME);
    element->setAttribute("Caption", caption);
    xmlElement* limits = appendElement(element, "StageToothMovement");
    for (unsigned i = 0; i < LIMIT_COUNT; ++i)
        limits->setAttribute(limitName(i), stageToothMovement[i].cV());
    xmlElement* states = appendElement(element, "ToothManipulatorState");
    for (const globalManipulatorState& state : toothManipulatorState)
        state.saveToXML(states, "globalManipulatorState");
    saveItems(element, "ToothAttachment", "AttachmentDescriptor", attachments, progress);
    saveItems(element, "ToothBrackets", "BracketDescriptor", brackets, progress);
    xmlElement* extracted = appendElement(element, "ToothExtracted");
    for (unsigned crown = 0; crown < TOOTH_COUNT; ++crown)
        extracted->setAttribute(extractedName(crown), toothExtracted[crown] != 0 ? 1 : 0);
    ipr.saveToXML(element);
    return true;
}

void vsLayerDescriptor::copyTo(vsLayerDescriptor& target, std::vector<std::string>& files) const
{
    if (this == &target)
        return;
    target.reset();
    target.caption = caption;
    for (unsigned i = 0; i < LIMIT_COUNT; ++i)
        target.stageToothMovement[i] = stageToothMovement[i].cV();
    ipr.copyTo(target.ipr, files);
    for (const attachmentDescriptor& item : attachments)
    {
        target.attachments.emplace_back();
        item.copyTo(target.attachments.back());
    }
    copyItems(brackets, target.brackets);
    copyItems(derivedBrackets, target.derivedBrackets);
    for (unsigned p = 0; p < TOOTH_COUNT; ++p)
    {
        target.toothManipulatorState[p].referenceShape = toothManipulatorState[p].referenceShape;
        target.toothManipulatorState[p].manipShape = toothManipulatorState[p].manipShape;
        target.toothExtracted[p] = toothExtracted[p];
    }
}
