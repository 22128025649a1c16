#include "app/setup/timeLineDescriptor.h"

#include "platform/fileSystem.h"

timeLineStage::timeLineStage() = default;

timeLineDescriptor::timeLineDescriptor()
{
    reset();
}

timeLineDescriptor::~timeLineDescriptor()
{
    reset();
}

void timeLineDescriptor::reset()
{
    for (const std::unique_ptr<timeLineStage>& stage : stages)
        if (!stage->modelFile.empty())
            RIR::PLATFORM::deleteFile(stage->modelFile);
    stages.clear();
    layerAttachments.clear();
    layerBrackets.clear();
    layerDerivedBrackets.clear();
}

bool timeLineDescriptor::isComputed() const
{
    return !stages.empty();
}

bool timeLineDescriptor::saveToXML(xmlElement*, const std::string&, callBack*)
{
    return true;
}

bool timeLineDescriptor::openFromXML(const xmlElement*)
{
    reset();
    return true;
}

void timeLineDescriptor::copyTo(timeLineDescriptor&, std::vector<std::string>&) const {}
