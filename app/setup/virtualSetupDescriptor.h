// The virtual set-up of one arch. Until its layers are built here, it keeps the "VirtualSetup"
// element it read as it was (a copy of the whole subtree) and writes that back in place, so that a
// save loses no stored set-up.
#pragma once

#include "app/setup/stepDataBase.h"

#include <memory>

class virtualSetupDescriptor : public stepDataBase
{
public:
    // The element the descriptor reads and writes under its parent.
    static const char* const ELEMENT_NAME;

    virtualSetupDescriptor();
    virtualSetupDescriptor(const virtualSetupDescriptor& other);
    virtualSetupDescriptor& operator=(const virtualSetupDescriptor& other);
    ~virtualSetupDescriptor() override;

    // Drops the kept element.
    void reset() override;
    // Appends a copy of the kept element under parent; nothing when none is kept. True, false for a
    // null parent.
    bool saveToXML(xmlElement* parent, const std::string& folder, callBack* progress) override;
    bool saveCopyToXML(xmlElement* parent, const std::string& folder, std::vector<std::string>& files,
                       callBack* progress) override;
    // Resets, then keeps a copy of the child "VirtualSetup" of element when there is one; true.
    bool openFromXML(const xmlElement* element) override;
    // target keeps a copy of this one's element; no file changes hands.
    void copyTo(virtualSetupDescriptor& target, std::vector<std::string>& files) const;

    // The kept element, or null.
    const xmlElement* keptElement() const { return kept.get(); }

private:
    std::unique_ptr<xmlElement> kept;
};
