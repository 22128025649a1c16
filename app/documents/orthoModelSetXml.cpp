// The model-set element: writing it with the model and set-up files it names, and reading it back.
#include "app/documents/orthoModelSet.h"

#include "common/frame/applicationInterface.h"
#include "engine/io/xmlNode.h"
#include "engine/system/callBack.h"
#include "engine/system/pathUtilities.h"

using RIR::IO::XML::xmlElement;
using RIR::IO::XML::xmlNode;

namespace
{

void report(RIR::SYSTEM::callBack* progress, float percent)
{
    if (progress)
        progress->setValue(percent);
}

void raise(RIR::SYSTEM::callBack* progress, float percent)
{
    if (progress)
        progress->incrementOf(percent);
}

bool saveMatrix(const RIR::MATH::matrix4<float>& m, xmlNode* parent, const std::string& name)
{
    return m.saveToXML(parent, name, "fM00", "fM01", "fM02", "fM03", "fM10", "fM11", "fM12", "fM13", "fM20", "fM21",
                       "fM22", "fM23", "fM30", "fM31", "fM32", "fM33");
}

// A matrix with a missing or unusable element is not taken: the transform keeps its value.
void openMatrix(const xmlElement& element, RIR::MATH::matrix4<float>& m)
{
    RIR::MATH::matrix4<float> read = RIR::MATH::matrix4<float>::IDENTITY();
    if (read.openFromXML(element, "fM00", "fM01", "fM02", "fM03", "fM10", "fM11", "fM12", "fM13", "fM20", "fM21",
                         "fM22", "fM23", "fM30", "fM31", "fM32", "fM33"))
        m = read;
}

bool attributeIsOne(const xmlElement& element, const char* name)
{
    int value = 0;
    return element.queryIntValue(name, value) && value == 1;
}

std::vector<const xmlElement*> children(const xmlNode& node)
{
    return RIR::MESH::EDITING::MODIFIER::polylineDescriptor::childElements(node, std::string());
}

} // namespace

const char* orthoModelSet::openMouthElementName(unsigned arch)
{
    return arch == 0 ? "OpendMouthUpperTransform" : "OpendMouthLowerTransform";
}

std::vector<modelDataBase*> orthoModelSet::segmentationStores(unsigned arch)
{
    toothSegmentationDescriptor& s = setups[arch].segmentation;
    return {&s.teeth, &s.rootedTeeth, &s.gingiva, &s.plugs, &setups[arch].clearAligner.models};
}

bool orthoModelSet::saveToXML(xmlNode* parent, const std::string& elementName, const std::string& upperFile,
                              const std::string& lowerFile, bool archive, std::vector<std::string>& members,
                              bool includeSetups, callBack* progress)
{
    report(progress, 10);
    xmlElement set(elementName);
    set.setAttribute("LocalOrigo", isLocalOrigoDone() ? 1 : 0);
    set.setAttribute("VirtualBase", hasOpenMouthTransforms() ? 1 : 0);
    xmlElement* written = parent ? set.connect(parent, true) : nullptr;
    if (!written || !saveCreationTimeToXML(written))
        return false;
    xmlElement* meshesElement = xmlElement("Meshes").connect(written, true);
    if (!meshesElement)
        return false;
    bool ok = true;
    const std::string* files[ARCHES] = {&upperFile, &lowerFile};
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        raise(progress, 40);
        saveArch(meshesElement, arch, *files[arch], archive, members, includeSetups, progress, ok);
    }
    ok = sections.saveToXML(meshesElement, "Sections") && ok;
    xmlElement* free = xmlElement("FreeMeasures").connect(meshesElement, true);
    ok = free && ok;
    for (const polylineDescriptor& measure : freeMeasures)
        ok = free && measure.saveToXML(free, "POLYLINE") && ok;
    report(progress, 100);
    return ok;
}

void orthoModelSet::saveArch(xmlNode* meshesElement, unsigned arch, const std::string& file, bool archive,
                             std::vector<std::string>& members, bool includeSetups, callBack* progress,
                             bool& written)
{
    xmlElement meshElement("Mesh" + std::to_string(arch));
    meshElement.setAttribute("MeshFilename", file);
    xmlElement* mesh = meshElement.connect(meshesElement, true);
    if (!mesh)
    {
        written = false;
        return;
    }
    if (hasOpenMouthTransforms())
        written = saveMatrix(getOpenMouthTransform(arch), mesh, openMouthElementName(arch)) && written;
    written = teethMeasures.saveToXML(arch, mesh, "MeasurementTeeth") && written;
    written = archPolylines[arch].saveToXML(mesh, "MeasurementArch") && written;
    if (!includeSetups)
        return;
    if (archive)
        written = saveSetupForArchive(mesh, arch, members, progress) && written;
    else
        written = setups[arch].saveToXML(mesh, casePath, "Setup", progress) && written;
}

bool orthoModelSet::saveSetupForArchive(xmlElement* mesh, unsigned arch, std::vector<std::string>& members,
                                        callBack* progress)
{
    std::string scratch;
    if (!application || !application->getScratchFolder(scratch))
        return false;
    // Models still on disk come into memory, then go out as EM2 copies; the stores keep their type.
    bool loaded = true;
    std::vector<int> types;
    for (modelDataBase* store : segmentationStores(arch))
    {
        loaded = store->loadModels(application, casePath, progress, true) && loaded;
        types.push_back(store->getType());
        store->setType(modelDataBase::STORE_EM2);
    }
    const bool written = loaded && setups[arch].saveCopyToXML(mesh, scratch, members, "Setup", progress);
    std::size_t i = 0;
    for (modelDataBase* store : segmentationStores(arch))
        store->setType(types[i++]);
    return written;
}

bool orthoModelSet::openFromXML(const xmlElement& element, callBack* progress)
{
    report(progress, 10);
    if (attributeIsOne(element, "LocalOrigo"))
        setLocalOrigoDone();
    if (attributeIsOne(element, "VirtualBase"))
        setOpenMouthTransforms(matrix4::IDENTITY(), matrix4::IDENTITY());
    missingParts.clear();
    bool ok = true;
    bool date = false, meshes = false, sectionsFound = false, freeFound = false;
    unsigned found[ARCHES] = {0, 0};
    bool arches[ARCHES] = {false, false};
    for (const xmlElement* child : children(element))
    {
        if (child->getValue() == "Date")
        {
            date = true;
            openCreationTimeToXML(child);
            report(progress, 20);
        }
        else if (child->getValue() == "Meshes")
        {
            meshes = true;
            const std::vector<const xmlElement*> items = children(*child);
            for (std::size_t i = 0; i < items.size() && ok; ++i)
            {
                const std::string& name = items[i]->getValue();
                if (i < ARCHES && name == "Mesh" + std::to_string(i))
                {
                    arches[i] = true;
                    ok = openArch(*items[i], unsigned(i), progress, found[i]);
                }
                else if (name == "Sections")
                {
                    sectionsFound = true;
                    sections.onNew();
                    sections.openFromXML(*items[i]);
                }
                else if (name == "FreeMeasures")
                {
                    freeFound = true;
                    openFreeMeasures(*items[i]);
                }
            }
        }
        if (!ok)
            break;
    }
    if (!ok)
    {
        // Nothing read from a refused element stays, least of all its names.
        onNew();
        return false;
    }
    // What a save writes and this element lacks, in the order a save writes it.
    const auto missing = [this](int arch, const std::string& path) { missingParts.push_back({arch, path}); };
    if (!date)
        missing(-1, "Date");
    if (!meshes)
        missing(-1, "Meshes");
    for (unsigned arch = 0; arch < ARCHES && meshes; ++arch)
    {
        const std::string mesh = "Meshes/Mesh" + std::to_string(arch);
        if (!arches[arch])
        {
            missing(int(arch), mesh);
            continue;
        }
        const std::pair<unsigned, const char*> parts[] = {{FOUND_FILE_NAME, "MeshFilename"},
                                                          {FOUND_TEETH_MEASURES, "MeasurementTeeth"},
                                                          {FOUND_ARCH_POLYLINE, "MeasurementArch"},
                                                          {FOUND_SETUP, "Setup"}};
        for (const auto& part : parts)
            if (!(found[arch] & part.first))
                missing(int(arch), mesh + "/" + part.second);
    }
    if (meshes && !sectionsFound)
        missing(-1, "Meshes/Sections");
    if (meshes && !freeFound)
        missing(-1, "Meshes/FreeMeasures");
    report(progress, 100);
    return true;
}

bool orthoModelSet::openArch(const xmlElement& mesh, unsigned arch, callBack* progress, unsigned& found)
{
    if (mesh.isAttribute("MeshFilename"))
    {
        const std::string& name = mesh.getAttributeValue("MeshFilename");
        if (!name.empty() && !RIR::SYSTEM::isConfinedName(casePath, name))
            return false;
        setFilename(arch, name);
        if (!name.empty())
            found |= FOUND_FILE_NAME;
    }
    const std::vector<const xmlElement*> items = children(mesh);
    for (std::size_t j = 0; j < items.size(); ++j)
    {
        report(progress, 20.0f + 78.0f * float(j + 1) / float(items.size()));
        const xmlElement& item = *items[j];
        const std::string& name = item.getValue();
        if (name == "MeasurementTeeth")
        {
            found |= FOUND_TEETH_MEASURES;
            teethMeasures.openFromXML(arch, &item);
        }
        else if (name == "MeasurementArch")
        {
            found |= FOUND_ARCH_POLYLINE;
            archPolylines[arch].openFromXML(item);
        }
        else if (name == "Setup")
        {
            found |= FOUND_SETUP;
            if (!setups[arch].openFromXML(&item) || !setups[arch].areNamesConfined(casePath))
                return false;
        }
        else if (name == openMouthElementName(0))
            openMatrix(item, openMouthUpper);
        else if (name == openMouthElementName(1))
            openMatrix(item, openMouthLower);
    }
    return true;
}

void orthoModelSet::openFreeMeasures(const xmlElement& element)
{
    freeMeasures.clear();
    freeMeasures.reserve(FREE_MEASURES_RESERVED);
    for (const xmlElement* child : children(element))
    {
        freeMeasures.emplace_back();
        freeMeasures.back().openFromXML(*child);
    }
}
