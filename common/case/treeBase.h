// Reads the scanner's index of what it scanned, data.xml in the data folder, and walks its groups and
// scanned objects, handing each to a virtual operation; derived trees decide what to show. The file is
// only read, never written.
//
//   <root>
//     <GROUP Caption="Patient">
//       <ARC Caption="Upper" FileName="up.ply" CrownSet="0"><PART FileName="up2.ply"/></ARC>
//       <RANGE_MAP RmFileName0="rm0.ply" RmFileName1="rm1.ply" ObjectToBecome="0"/>
//     </GROUP>
//   </root>
#pragma once

#include "platform/winTypes.h"

#include <limits>
#include <string>
#include <vector>

class applicationInterface;

namespace RIR
{
namespace GUI
{
class guiController;
class item;
} // namespace GUI
namespace IO
{
namespace XML
{
class xmlElement;
}
} // namespace IO
} // namespace RIR

// The kind of a scanned object, by its element name in data.xml.
enum ZDS_OBJECT_TYPE : unsigned
{
    ZDS_OBJECT_ARC = 0,
    ZDS_OBJECT_GINGIVA = 2,
    ZDS_OBJECT_WAXUP = 4,
    ZDS_OBJECT_STUMP = 6,
    ZDS_OBJECT_ANTAGONISTS = 7,
    ZDS_OBJECT_CUSTOM = 8,
    ZDS_OBJECT_RANGE_MAP = 9,
    ZDS_OBJECT_RANGE_MAP_PART = 10,
    ZDS_OBJECT_SCAN_BODY = 11,
    ZDS_OBJECT_NONE = 2147483647,
};

enum ZDS_AXIS : unsigned
{
    ZDS_AXIS_X = 0,
    ZDS_AXIS_Y = 1,
    ZDS_AXIS_Z = 2,
};

// The date values computeDateDiffFromFile fills from a file.
struct zdsFileDate
{
    double dateDiff = 0.0;
    std::string dateText;
    RIR::PLATFORM::SYSTEMTIME time;
};

// Everything one object element of data.xml says, with the defaults of absent attributes.
struct zdsObject
{
    std::string fileName; // relative to the data folder
    std::string imageFileName;
    int crownSet = 0; // 0 upper, 1 lower
    ZDS_OBJECT_TYPE kind = ZDS_OBJECT_NONE;
    unsigned kindToBecome = ZDS_OBJECT_NONE;
    std::wstring caption;
    zdsFileDate date;
    std::vector<std::string> rangeMapFiles;
    float heightOfInterest = std::numeric_limits<float>::max();
    unsigned targetFaces = 4294967295u;
    ZDS_AXIS upAxis = ZDS_AXIS_Y;
    bool globalAlign = false;
    bool improveAlignment = false;
    unsigned long postProcessingType = 0;
    bool closeBase = false;
};

class treeBase
{
public:
    // What a derived tree makes of an object (null: not shown).
    typedef void* objectHandle;

    treeBase() = default;
    virtual ~treeBase() = default;
    treeBase(const treeBase&) = delete;
    treeBase& operator=(const treeBase&) = delete;

    virtual bool init(applicationInterface*, RIR::GUI::guiController*) { return false; }
    virtual void setGuiLanguage() {}
    // The group's item; null here.
    virtual RIR::GUI::item* addGR(const std::wstring&, RIR::GUI::item*, RIR::GUI::item*) { return nullptr; }
    virtual void computeDateDiffFromFile(zdsFileDate&, const std::string&) {}
    // The object's handle, or null when it is not shown; null here.
    virtual objectHandle addModels(const zdsObject&, RIR::GUI::item*, RIR::GUI::item*, bool) { return nullptr; }
    virtual bool targetModel_openFromXML(objectHandle, const RIR::IO::XML::xmlElement&) { return false; }
    virtual RIR::GUI::item* targetModel_getItemTree(objectHandle) { return nullptr; }
    virtual RIR::GUI::item* targetModel_getItemTreeSort(objectHandle) { return nullptr; }
    virtual void targetModel_addChild(objectHandle, objectHandle) {}

    // The kind an element name stands for; ZDS_OBJECT_NONE for a name that is no object.
    static ZDS_OBJECT_TYPE kindOfElement(const std::string& name);

protected:
    // Walks <data folder>//data.xml: every child of its first top-level "root" element in document
    // order; true when it was walked. A missing or unreadable file, or one without "root", adds nothing
    // and answers false.
    bool parseTreeFile();
    // Always true: "GROUP" adds a group and walks its children under it, an object element is read as
    // an object of its kind, any other element is skipped with its subtree.
    bool evaluateXMLElement(const RIR::IO::XML::xmlElement& element, RIR::GUI::item* parent, RIR::GUI::item* after);
    objectHandle evaluateSingleObj(const RIR::IO::XML::xmlElement& element, ZDS_OBJECT_TYPE kind,
                                   RIR::GUI::item* parent, RIR::GUI::item* after, bool flag);
    // The path of a file name read from data.xml: <data folder>//<name>; false, with path untouched, when
    // the name is not a plain relative path that stays inside the data folder.
    bool dataFilePath(const std::string& name, std::string& path) const;

    // The data folder; false (nothing is read) here.
    virtual bool getDataFolder(std::string&) const { return false; }
    // The text of a translation id; empty here.
    virtual std::wstring getText(unsigned) const { return std::wstring(); }

private:
    static void readRangeMapOptions(const RIR::IO::XML::xmlElement& element, zdsObject& object);
    objectHandle addRangeMap(const RIR::IO::XML::xmlElement& element, zdsObject& object, RIR::GUI::item* parent,
                             RIR::GUI::item* after, bool flag);
};
