#include "app/segmentation/toothSegmentationDescriptor.h"

#include "engine/io/xmlNode.h"

#include <algorithm>
#include <iostream>

namespace
{

using RIR::IO::XML::xmlElement;
using polylineDescriptor = toothSegmentationDescriptor::polylineDescriptor;
using matrix4 = toothSegmentationDescriptor::matrix4;

const char* const ROOT = "toothSegmentation";
const char* const MODEL_ATTRIBUTE = "Model";

// An empty element name as the last child of parent.
xmlElement* appendChild(xmlElement* parent, const std::string& name)
{
    return xmlElement(name).connect(parent, true);
}

void savePolylines(xmlElement* parent, const std::string& section,
                   const std::vector<polylineDescriptor>& lines)
{
    xmlElement* element = appendChild(parent, section);
    for (const polylineDescriptor& line : lines)
        line.saveToXML(element, "Polyline");
}

bool saveMatrix(const matrix4& m, xmlElement* parent)
{
    return m.saveToXML(parent, "MATRIX4", "fM00", "fM01", "fM02", "fM03", "fM10", "fM11", "fM12", "fM13",
                       "fM20", "fM21", "fM22", "fM23", "fM30", "fM31", "fM32", "fM33");
}

bool openMatrix(matrix4& m, const xmlElement& element)
{
    return m.openFromXML(element, "fM00", "fM01", "fM02", "fM03", "fM10", "fM11", "fM12", "fM13", "fM20",
                         "fM21", "fM22", "fM23", "fM30", "fM31", "fM32", "fM33");
}

// Calls read (slot, child) for the first 16 children of the section, whatever their names; nothing
// when the section is missing.
template <class Read> void readSlotSection(const xmlElement& root, const std::string& section, Read read)
{
    const xmlElement* element = polylineDescriptor::childElement(root, section);
    if (!element)
        return;
    const std::vector<const xmlElement*> children = polylineDescriptor::childElements(*element, "");
    const std::size_t n = std::min<std::size_t>(children.size(), toothSegmentationDescriptor::SLOT_COUNT);
    for (std::size_t slot = 0; slot < n; ++slot)
        read(slot, *children[slot]);
}

// Takes what the reader of T read only when it read the whole value.
template <class T, class Reader> void readWhole(T& target, const xmlElement& element, Reader reader)
{
    T value;
    if (reader(value, element))
        target = value;
}

unsigned slotsWithPoints(const std::vector<polylineDescriptor>& lines)
{
    return unsigned(std::count_if(lines.begin(), lines.end(),
                                  [](const polylineDescriptor& line)
                                  { return !line.controlPoints.empty(); }));
}

} // namespace

toothSegmentationDescriptor::toothSegmentationDescriptor()
    : userPolylines(SLOT_COUNT), cutPolylines(SLOT_COUNT), localOrigoStates(SLOT_COUNT),
      localOrigoMatrices(SLOT_COUNT), roots(SLOT_COUNT)
{
    reset();
}

void toothSegmentationDescriptor::reset()
{
    toothIds.clear();
    teeth.reset();
    rootedTeeth.reset();
    plugs.reset();
    gingiva.reset();
    trimLineManager.clear();
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
    {
        userPolylines[slot].clear();
        cutPolylines[slot].clear();
        roots[slot].reset();
        localOrigoStates[slot].referenceShape.clear();
        localOrigoStates[slot].manipShape.clear();
        localOrigoMatrices[slot] = matrix4();
    }
    std::vector<cycle>().swap(cycles);
}

bool toothSegmentationDescriptor::isComputed() const
{
    const std::size_t n = toothIds.size();
    return n >= 1 && teeth.presentCount() == n && slotsWithPoints(cutPolylines) == n &&
           slotsWithPoints(userPolylines) == n && plugs.presentCount() == n && gingiva.isPresent(0);
}

bool toothSegmentationDescriptor::loadModels(applicationInterface*, const std::string&, callBack*)
{
    return true;
}

xmlElement* toothSegmentationDescriptor::saveSections(xmlElement* parent) const
{
    xmlElement* root = parent ? appendChild(parent, ROOT) : nullptr;
    if (!root)
        return nullptr;
    xmlElement* ids = appendChild(root, "ToothId");
    for (std::size_t k = 0; k < toothIds.size(); ++k)
        ids->setAttribute("Id" + std::to_string(k), toothIds[k]);
    savePolylines(root, "ToothUserPolyline", userPolylines);
    savePolylines(root, "ToothCutPolyline", cutPolylines);
    trimLineManager.saveToXML(appendChild(root, "TrimLineModifierManager"));
    xmlElement* cycleList = appendChild(root, "ToothCycle");
    for (const cycle& c : cycles)
        c.saveToXML(appendChild(cycleList, "Cycle"));
    xmlElement* origins = appendChild(root, "ToothLocalOrigo");
    for (const globalManipulatorState& state : localOrigoStates)
        state.saveToXML(origins, "globalManipulatorState");
    xmlElement* matrices = appendChild(root, "ToothLocalOrigoMatrix");
    for (const matrix4& m : localOrigoMatrices)
        saveMatrix(m, matrices);
    return root;
}

bool toothSegmentationDescriptor::saveToXML(xmlElement* parent, const std::string& folder, callBack* progress)
{
    xmlElement* root = saveSections(parent);
    if (!root)
        return false;
    xmlElement* rootList = appendChild(root, "Roots");
    for (rootDescriptor& r : roots)
        r.saveToXML(rootList, folder, progress);
    bool written = teeth.saveToXML(appendChild(root, "Teeth"), folder, "Tooth", MODEL_ATTRIBUTE, false);
    written = plugs.saveToXML(appendChild(root, "ToothPlugExtraction"), folder, "ToothPlugExtraction",
                              MODEL_ATTRIBUTE, true) &&
              written;
    written =
        gingiva.saveToXML(appendChild(root, "Gingiva"), folder, "Gingiva", MODEL_ATTRIBUTE, false) && written;
    return written;
}

bool toothSegmentationDescriptor::saveCopyToXML(xmlElement* parent, const std::string& folder,
                                                std::vector<std::string>& files, callBack* progress)
{
    xmlElement* root = saveSections(parent);
    if (!root)
        return false;
    xmlElement* rootList = appendChild(root, "Roots");
    for (rootDescriptor& r : roots)
        r.saveCopyToXML(rootList, folder, files, progress);
    bool written =
        teeth.saveCopyToXML(appendChild(root, "Teeth"), folder, files, "Tooth", MODEL_ATTRIBUTE, false);
    written = plugs.saveCopyToXML(appendChild(root, "ToothPlugExtraction"), folder, files,
                                  "ToothPlugExtraction", MODEL_ATTRIBUTE, true) &&
              written;
    written = gingiva.saveCopyToXML(appendChild(root, "Gingiva"), folder, files, "Gingiva", MODEL_ATTRIBUTE,
                                    false) &&
              written;
    return written;
}

bool toothSegmentationDescriptor::hasUnusableIds() const
{
    std::vector<bool> seen(SLOT_COUNT, false);
    for (int id : toothIds)
    {
        if (id < 0 || id >= int(SLOT_COUNT) || seen[id])
            return true;
        seen[id] = true;
    }
    return false;
}

void toothSegmentationDescriptor::openSections(const xmlElement& root)
{
    readSlotSection(root, "ToothUserPolyline",
                    [this](std::size_t slot, const xmlElement& child)
                    {
                        readWhole(userPolylines[slot], child,
                                  [](polylineDescriptor& p, const xmlElement& e)
                                  { return p.openFromXML(e); });
                    });
    readSlotSection(root, "ToothCutPolyline",
                    [this](std::size_t slot, const xmlElement& child)
                    {
                        readWhole(cutPolylines[slot], child,
                                  [](polylineDescriptor& p, const xmlElement& e)
                                  { return p.openFromXML(e); });
                    });
    if (const xmlElement* manager = polylineDescriptor::childElement(root, "TrimLineModifierManager"))
        trimLineManager.openFromXML(*manager);
    if (const xmlElement* cycleList = polylineDescriptor::childElement(root, "ToothCycle"))
        for (const xmlElement* child : polylineDescriptor::childElements(*cycleList, ""))
        {
            cycles.emplace_back();
            cycles.back().openFromXML(*child);
        }
    readSlotSection(root, "ToothLocalOrigo",
                    [this](std::size_t slot, const xmlElement& child)
                    {
                        // The state's reader only reads the element it is given.
                        readWhole(localOrigoStates[slot], child,
                                  [](globalManipulatorState& s, const xmlElement& e)
                                  { return s.openFromXML(const_cast<xmlElement&>(e)); });
                    });
    readSlotSection(root, "ToothLocalOrigoMatrix",
                    [this](std::size_t slot, const xmlElement& child)
                    { readWhole(localOrigoMatrices[slot], child, openMatrix); });
    readSlotSection(root, "Roots",
                    [this](std::size_t slot, const xmlElement& child) { roots[slot].openFromXML(&child); });
}

bool toothSegmentationDescriptor::openFromXML(const xmlElement* element)
{
    reset();
    const xmlElement* root = element ? polylineDescriptor::childElement(*element, ROOT) : nullptr;
    if (!root)
        return true;
    if (const xmlElement* ids = polylineDescriptor::childElement(*root, "ToothId"))
        for (int id = 0; ids->queryIntValue("Id" + std::to_string(toothIds.size()), id);)
            toothIds.push_back(id);
    if (hasUnusableIds())
    {
        std::cout
            << "toothSegmentation: tooth ids outside 0 to 15 or repeated; the segmentation reads as empty\n";
        reset();
        return true;
    }
    openSections(*root);
    const bool named =
        teeth.openFromXML(polylineDescriptor::childElement(*root, "Teeth"), MODEL_ATTRIBUTE) &&
        plugs.openFromXML(polylineDescriptor::childElement(*root, "ToothPlugExtraction"), MODEL_ATTRIBUTE) &&
        gingiva.openFromXML(polylineDescriptor::childElement(*root, "Gingiva"), MODEL_ATTRIBUTE);
    if (!named)
        reset();
    return named;
}

void toothSegmentationDescriptor::copyTo(toothSegmentationDescriptor& target,
                                         std::vector<std::string>& files) const
{
    if (this == &target)
        return;
    target.toothIds = toothIds;
    teeth.copyTo(target.teeth, files);
    rootedTeeth.copyTo(target.rootedTeeth, files);
    plugs.copyTo(target.plugs, files);
    gingiva.copyTo(target.gingiva, files);
    target.trimLineManager = trimLineManager;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
    {
        target.userPolylines[slot] = userPolylines[slot];
        target.cutPolylines[slot] = cutPolylines[slot];
        roots[slot].copyTo(target.roots[slot], files);
        target.localOrigoStates[slot].referenceShape = localOrigoStates[slot].referenceShape;
        target.localOrigoStates[slot].manipShape = localOrigoStates[slot].manipShape;
        target.localOrigoMatrices[slot] = localOrigoMatrices[slot];
    }
    target.cycles = cycles;
}

bool toothSegmentationDescriptor::areNamesConfined(const std::string& folder) const
{
    return teeth.areNamesConfined(folder) && rootedTeeth.areNamesConfined(folder) &&
           plugs.areNamesConfined(folder) && gingiva.areNamesConfined(folder) &&
           std::all_of(roots.begin(), roots.end(),
                       [&folder](const rootDescriptor& r) { return r.model.areNamesConfined(folder); });
}
