// The check of a web address for a newer version of the program. One object lives in the settings.
#pragma once

#include "engine/math/xmlForward.h"
#include "engine/system/field.h"

#include <string>

class applicationUpdateInterface
{
public:
    enum CHECK_UPDATE_RESULT : int
    {
        CHECK_FAILED = 0,
        NO_NEWER_VERSION = 1,
        NEWER_VERSION = 2,
    };

    applicationUpdateInterface() = default;
    virtual ~applicationUpdateInterface() = default;

    void setDefaultValue();
    // Nothing of the check is stored: both write and read nothing and answer true.
    bool saveToXML(RIR::IO::XML::xmlNode* parent) const;
    bool openFromXML(RIR::IO::XML::xmlElement& element);

    // Reads the version document at url (http or https): 2 when its root "settings" carries an integer
    // "version" above version, 1 when that version is not above it, and 0 when nothing could be read
    // (no connection, a status other than 200) or the answer is not XML with such a version.
    CHECK_UPDATE_RESULT checkUpdate(const std::string& url, int version);

    // Kept for the derived program; the check does not use them.
    RIR::SYSTEM::field<int> value{1};
    std::wstring text;
};
