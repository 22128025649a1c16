#include "app/setup/setupDescriptor.h"

#include "engine/io/xmlNode.h"

setupDescriptor::setupDescriptor()
{
    timeLine.reset();
}

void setupDescriptor::reset()
{
    segmentation.reset();
    virtualSetup.reset();
    timeLine.reset();
    clearAligner.reset();
}

void setupDescriptor::copyTo(setupDescriptor& destination, std::vector<std::string>& files) const
{
    segmentation.copyTo(destination.segmentation, files);
    virtualSetup.copyTo(destination.virtualSetup, files);
    timeLine.copyTo(destination.timeLine, files);
    clearAligner.copyTo(destination.clearAligner, files);
}

bool setupDescriptor::saveToXML(xmlElement* parent, const std::string& folder, const std::string& elementName,
                                callBack* progress)
{
    xmlElement* element = parent ? xmlElement(elementName).connect(parent, true) : nullptr;
    if (!element)
        return false;
    const bool segmentationWritten = segmentation.saveToXML(element, folder, progress);
    const bool alignersWritten = clearAligner.saveToXML(element, folder, progress);
    return virtualSetup.saveToXML(element, progress) && segmentationWritten && alignersWritten;
}

bool setupDescriptor::saveCopyToXML(xmlElement* parent, const std::string& folder, std::vector<std::string>& files,
                                    const std::string& elementName, callBack* progress)
{
    xmlElement* element = parent ? xmlElement(elementName).connect(parent, true) : nullptr;
    if (!element)
        return false;
    const bool segmentationWritten = segmentation.saveCopyToXML(element, folder, files, progress);
    const bool alignersWritten = clearAligner.saveCopyToXML(element, folder, files);
    return virtualSetup.saveToXML(element, progress) && segmentationWritten && alignersWritten;
}

bool setupDescriptor::openFromXML(const xmlElement* element)
{
    reset();
    if (segmentation.openFromXML(element) && virtualSetup.openFromXML(element) && clearAligner.openFromXML(element))
        return true;
    reset();
    return false;
}

bool setupDescriptor::areNamesConfined(const std::string& folder) const
{
    return segmentation.areNamesConfined(folder) && clearAligner.models.areNamesConfined(folder);
}
