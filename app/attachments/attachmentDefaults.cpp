#include "app/attachments/attachmentDefaults.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gSetValue.h"
#include "engine/math/point3.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/winTypes.h"

#include <cstdio>
#include <sstream>

namespace
{

const char* const ROOT = "Default_Parameters";
const char* const ELEMENT = "value";
const unsigned TEXT_SAVED = 96;
const unsigned TEXT_NOT_WRITTEN = 59;
const unsigned TEXT_THICKNESS = 385;
const unsigned TEXT_SAVE_DEFAULTS = 612;
const unsigned TEXT_NO_DEFAULTS = 1280;

void setBox(gSetValue* box, float value)
{
    if (box)
        box->setValue(value, true);
}

float boxValue(const gSetValue* box)
{
    return box ? box->getValue() : 0.0f;
}

} // namespace

std::string defaultParametersPath(const std::string& programFolder, const std::string& libraryFolder,
                                  const std::string& templateName)
{
    std::string name;
    RIR::SYSTEM::getFileName(templateName, name);
    return RIR::SYSTEM::withForwardSlashes(programFolder + libraryFolder + name + ".xml");
}

bool readDefaultParameters(const std::string& path, float& x, float& thickness, float& z)
{
    RIR::MATH::point3<float> values;
    if (!values.openFromXML(RIR::SYSTEM::withForwardSlashes(path), ROOT, ELEMENT, "X", "THICKNESS", "Z"))
        return false;
    x = values.x;
    thickness = values.y;
    z = values.z;
    return true;
}

bool writeDefaultParameters(const std::string& path, float x, float thickness, float z)
{
    const RIR::MATH::point3<float> values(x, thickness, z);
    return values.saveToXML(RIR::SYSTEM::withForwardSlashes(path), ROOT, ELEMENT, "X", "THICKNESS", "Z");
}

bool applyDefaultParameters(applicationInterface* app, const std::string& path, bool report,
                            const parameterBoxes& boxes)
{
    float x = 0, thickness = 0, z = 0;
    if (!readDefaultParameters(path, x, thickness, z))
    {
        if (report && app)
            app->askMessageBox(TEXT_NO_DEFAULTS, RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR);
        return false;
    }
    setBox(boxes.x, x);
    setBox(boxes.thickness, thickness);
    setBox(boxes.z, z);
    if (winMainInterface* main = app ? app->getWinMainInterface() : nullptr)
        main->refresh();
    return true;
}

std::wstring defaultParametersQuestion(const std::string& templateName, const std::wstring& saveText,
                                       const std::wstring& thicknessText, float x, float thickness, float z)
{
    std::wstring name;
    RIR::GUI::convertUtf8ToUnicode(templateName, name);
    std::wostringstream text;
    text << name << L"\n\n" << saveText << L":" << L"\n\n" << L"X: " << x << L" mm \n" << thicknessText << L": "
         << thickness << L" mm\n" << L"Z: " << z << L" mm \n";
    return text.str();
}

void saveDefaultParameters(applicationInterface* app, const std::string& path, const std::string& templateName,
                           const parameterBoxes& boxes)
{
    if (!app)
        return;
    std::string name;
    RIR::SYSTEM::getFileName(templateName, name);
    const float x = boxValue(boxes.x), thickness = boxValue(boxes.thickness), z = boxValue(boxes.z);
    const std::wstring question = defaultParametersQuestion(name, app->getTranslation(TEXT_SAVE_DEFAULTS),
                                                            app->getTranslation(TEXT_THICKNESS), x, thickness, z);
    if (app->askMessageBoxText(question, RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION |
                                             RIR::PLATFORM::MB_DEFBUTTON2) != RIR::PLATFORM::IDYES)
        return;
    if (writeDefaultParameters(path, x, thickness, z))
        app->askMessageBox(TEXT_SAVED, RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION);
    else
        app->askMessageBox(TEXT_NOT_WRITTEN, RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR);
}

void setBoxToDefault(gSetValue* raised, const std::string& path, const parameterBoxes& boxes)
{
    if (!raised)
        return;
    float x = boxes.x ? boxes.x->valueDefault.cV() : 0.0f;
    float thickness = boxes.thickness ? boxes.thickness->valueDefault.cV() : 0.0f;
    float z = boxes.z ? boxes.z->valueDefault.cV() : 0.0f;
    const bool read = readDefaultParameters(path, x, thickness, z);
    std::printf("onDefaultDelegate %d param %g %g %g\n", read ? 1 : 0, x, thickness, z);
    std::fflush(stdout);
    if (raised == boxes.x)
        raised->setValue(x, true);
    else if (raised == boxes.thickness)
        raised->setValue(thickness, true);
    else if (raised == boxes.z)
        raised->setValue(z, true);
}
