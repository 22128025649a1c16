#include "common/case/treeBase.h"

#include "engine/io/xmlDocument.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/pathUtilities.h"

#include <cstring>

using RIR::GUI::item;
using RIR::IO::XML::xmlElement;
using RIR::IO::XML::xmlNode;

namespace
{

struct kindName
{
    const char* element;
    ZDS_OBJECT_TYPE kind;
};

const kindName kindNames[] = {
    {"ARC", ZDS_OBJECT_ARC},
    {"GINGIVA", ZDS_OBJECT_GINGIVA},
    {"WAXUP", ZDS_OBJECT_WAXUP},
    {"STUMP", ZDS_OBJECT_STUMP},
    {"ANTAGONISTS", ZDS_OBJECT_ANTAGONISTS},
    {"CUSTOM_OBJECT", ZDS_OBJECT_CUSTOM},
    {"RANGE_MAP", ZDS_OBJECT_RANGE_MAP},
    {"RANGEMAP_GROUP", ZDS_OBJECT_RANGE_MAP},
    {"RANGEMAP", ZDS_OBJECT_RANGE_MAP_PART},
    {"SB", ZDS_OBJECT_SCAN_BODY},
};

const unsigned PART_CAPTION_TEXT = 181;

const xmlElement* asElement(const RIR::SYSTEM::linker* node)
{
    const xmlNode* n = dynamic_cast<const xmlNode*>(node);
    return n && n->getType() == RIR::IO::XML::XML_ELEMENT ? static_cast<const xmlElement*>(n) : nullptr;
}

bool flagOf(const xmlElement& element, const char* name)
{
    int value = 0;
    return element.queryIntValue(name, value) && value != 0;
}

} // namespace

ZDS_OBJECT_TYPE treeBase::kindOfElement(const std::string& name)
{
    for (const kindName& k : kindNames)
        if (name == k.element)
            return k.kind;
    return ZDS_OBJECT_NONE;
}

bool treeBase::dataFilePath(const std::string& name, std::string& path) const
{
    std::string folder;
    if (!getDataFolder(folder))
        return false;
    if (!RIR::SYSTEM::isConfinedName(folder, name))
        return false;
    path = RIR::SYSTEM::withForwardSlashes(folder) + "//" + RIR::SYSTEM::withForwardSlashes(name);
    return true;
}

bool treeBase::parseTreeFile()
{
    std::string folder;
    if (!getDataFolder(folder))
        return false;
    RIR::IO::XML::xmlDocument document;
    if (!document.readFromFile(folder + "//data.xml"))
        return false;
    const xmlElement* root = nullptr;
    for (int i = 0; i < document.getSlavesCount() && !root; ++i)
    {
        const xmlElement* e = asElement(document.getSlaveAtIndex(i));
        if (e && e->getValue() == "root")
            root = e;
    }
    if (!root)
        return false;
    for (int i = 0; i < root->getSlavesCount(); ++i)
        if (const xmlElement* child = asElement(root->getSlaveAtIndex(i)))
            evaluateXMLElement(*child, nullptr, nullptr);
    return true;
}

bool treeBase::evaluateXMLElement(const xmlElement& element, item* parent, item* after)
{
    if (element.getValue() == "GROUP")
    {
        item* group = addGR(element.getAttributeValueW("Caption"), parent, nullptr);
        for (int i = 0; i < element.getSlavesCount(); ++i)
            if (const xmlElement* child = asElement(element.getSlaveAtIndex(i)))
                evaluateXMLElement(*child, group, nullptr);
        return true;
    }
    const ZDS_OBJECT_TYPE kind = kindOfElement(element.getValue());
    if (kind != ZDS_OBJECT_NONE)
        evaluateSingleObj(element, kind, parent, after, true);
    return true;
}

treeBase::objectHandle treeBase::evaluateSingleObj(const xmlElement& element, ZDS_OBJECT_TYPE kind, item* parent,
                                                   item* after, bool flag)
{
    zdsObject object;
    object.kind = kind;
    object.caption = element.getAttributeValueW("Caption");
    object.fileName = element.getAttributeValue("FileName");
    object.imageFileName = element.getAttributeValue("ImgFileName");
    element.queryIntValue("CrownSet", object.crownSet);
    for (unsigned i = 0;; ++i)
    {
        const std::string& value = element.getAttributeValue("RmFileName" + std::to_string(i));
        if (value.empty())
            break;
        object.rangeMapFiles.push_back(value);
    }
    if (kind == ZDS_OBJECT_RANGE_MAP)
        return addRangeMap(element, object, parent, after, flag);

    std::string path;
    if (dataFilePath(object.fileName, path) && RIR::SYSTEM::fileExists(path))
        computeDateDiffFromFile(object.date, path);
    objectHandle made = addModels(object, parent, after, flag);
    if (!made)
        return nullptr;
    targetModel_openFromXML(made, element);
    return made;
}

void treeBase::readRangeMapOptions(const xmlElement& element, zdsObject& object)
{
    element.queryUnsignedIntValue("ObjectToBecome", object.kindToBecome);
    element.queryFloatValue("HeightOfInterest", object.heightOfInterest);
    element.queryUnsignedIntValue("TargetFaces", object.targetFaces);
    unsigned axis = object.upAxis;
    if (element.queryUnsignedIntValue("UpAxis", axis))
        object.upAxis = static_cast<ZDS_AXIS>(axis);
    object.globalAlign = flagOf(element, "GlobalAlignFlag");
    object.improveAlignment = flagOf(element, "ImproveAlignment");
    int post = 0;
    if (element.queryIntValue("PostProcessingType", post))
        object.postProcessingType = static_cast<unsigned long>(post);
    object.closeBase = flagOf(element, "CloseBase");
}

treeBase::objectHandle treeBase::addRangeMap(const xmlElement& element, zdsObject& object, item* parent,
                                             item* after, bool flag)
{
    readRangeMapOptions(element, object);
    std::vector<std::string> kept;
    std::vector<zdsFileDate> dates;
    for (const std::string& value : object.rangeMapFiles)
    {
        std::string path;
        if (!dataFilePath(value, path) || !RIR::SYSTEM::fileExists(path))
            continue;
        kept.push_back(value);
        dates.emplace_back();
        computeDateDiffFromFile(dates.back(), path);
    }
    if (kept.empty())
        return nullptr;
    object.rangeMapFiles = kept;
    object.date = dates.front();
    objectHandle rangeMap = addModels(object, parent, after, flag);
    if (!rangeMap)
        return nullptr;
    for (std::size_t i = 0; i < kept.size(); ++i)
    {
        zdsObject part;
        part.kind = ZDS_OBJECT_RANGE_MAP_PART;
        part.fileName = kept[i];
        part.crownSet = object.crownSet;
        part.caption = getText(PART_CAPTION_TEXT) + std::to_wstring(i + 1);
        part.date = dates[i];
        objectHandle made = addModels(part, targetModel_getItemTree(rangeMap), targetModel_getItemTreeSort(rangeMap),
                                      flag);
        if (made)
            targetModel_addChild(rangeMap, made);
    }
    targetModel_openFromXML(rangeMap, element);
    return rangeMap;
}
