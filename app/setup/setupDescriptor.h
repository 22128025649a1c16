// The set-up data of one arch of a model set: its tooth segmentation, virtual set-up, time line and
// clear-aligner data. The model set writes it as one element (e.g. "Setup") of the arch, holding the
// segmentation, the virtual set-up and the aligner models; the time line and the trim lines are not stored.
#pragma once

#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/clearAlignerData.h"
#include "app/setup/timeLineDescriptor.h"
#include "app/setup/virtualSetupDescriptor.h"

#include <string>
#include <vector>

class setupDescriptor
{
public:
    using xmlElement = stepDataBase::xmlElement;
    using callBack = stepDataBase::callBack;

    // The time line starts empty.
    setupDescriptor();
    // Copies go through copyTo, which also settles the model files.
    setupDescriptor(const setupDescriptor&) = delete;
    setupDescriptor& operator=(const setupDescriptor&) = delete;
    virtual ~setupDescriptor() = default;

    // Resets the four parts.
    void reset();
    // Each part into destination's; the model stores hand destination's previous file names to files.
    void copyTo(setupDescriptor& destination, std::vector<std::string>& files) const;
    // Appends elementName under parent holding the segmentation (its model files written into
    // folder), the virtual set-up and the aligner models (theirs too). False for a null parent or when a
    // part could not be written (the other parts are still written).
    bool saveToXML(xmlElement* parent, const std::string& folder, const std::string& elementName,
                   callBack* progress);
    // The same with fresh copies of the model files, their names appended to files.
    bool saveCopyToXML(xmlElement* parent, const std::string& folder, std::vector<std::string>& files,
                       const std::string& elementName, callBack* progress);
    // Resets the four parts, then reads the segmentation, the virtual set-up and the aligners' model
    // names from element. False,
    // with every part reset, when a part refuses what it read (a model name that is not a bare file
    // name); the case then fails to read.
    bool openFromXML(const xmlElement* element);
    // Every model name stays inside folder (symbolic links resolved); the case checks this with its
    // folder after reading, before any load or delete.
    bool areNamesConfined(const std::string& folder) const;

    toothSegmentationDescriptor segmentation;
    virtualSetupDescriptor virtualSetup;
    timeLineDescriptor timeLine;
    clearAlignerData clearAligner;
};
