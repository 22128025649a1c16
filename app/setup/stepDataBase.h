// The common base of the per-arch step descriptors (tooth segmentation, roots, virtual set-up, time
// line, clear-aligner data): the operations the case and the set-up steps call on any descriptor
// without knowing its class. The base owns no data, does nothing and answers false everywhere.
#pragma once

#include <string>
#include <vector>

namespace RIR
{
namespace IO
{
namespace XML
{
class xmlElement;
}
} // namespace IO
namespace SYSTEM
{
class callBack;
}
} // namespace RIR

class applicationInterface;

class stepDataBase
{
public:
    using xmlElement = RIR::IO::XML::xmlElement;
    using callBack = RIR::SYSTEM::callBack;

    stepDataBase() = default;
    stepDataBase(const stepDataBase&) = default;
    stepDataBase& operator=(const stepDataBase&) = default;
    virtual ~stepDataBase();

    // Empties the descriptor.
    virtual void reset();
    // Whether the descriptor holds a finished result.
    virtual bool isComputed() const;
    // Reads the descriptor's model files from folder; progress may be null.
    virtual bool loadModels(applicationInterface* app, const std::string& folder, callBack* progress);
    // Kept free for the descriptors that need one more operation; does nothing.
    virtual void reserved();
    // Appends the descriptor under parent, writing its model files into folder.
    virtual bool saveToXML(xmlElement* parent, const std::string& folder, callBack* progress);
    // The same with fresh copies of the model files, whose names are appended to files.
    virtual bool saveCopyToXML(xmlElement* parent, const std::string& folder, std::vector<std::string>& files,
                               callBack* progress);
    // Resets, then reads the descriptor from element.
    virtual bool openFromXML(const xmlElement* element);
};
