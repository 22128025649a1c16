// The program's settings: the framework's keys, the polyline simplification value and the two blend
// materials of the workflow's looks, kept in application.settings.xml of the program folder (read and
// written whole at every start).
#pragma once

#include "common/frame/applicationSettingsInterface.h"

#include <string>

class applicationSettings : public applicationSettingsInterface
{
public:
    using materialstate = RIR::RENDERING::RENDERSTATE::materialstate;

    // Every default applied (the framework's, then the program's).
    applicationSettings();
    ~applicationSettings() override;

    // The framework's defaults, then "Language" and "CrownNumeration" 0, "PolylineSimplify" 0.3, the
    // default face material and the blend materials; the folders, help file, customisation id, shading
    // and render flags stay.
    void setDefaultValue() override;
    // Only the values that live for one piece of work (the trackball display flag).
    void onNew() override;
    // The defaults, then what the file's "settings" root holds. False, every value at its default, when
    // the file cannot be read or has no such root.
    bool readFromXmlFile(const std::string& path) override;
    // The whole file: the declaration, the comment "Settings", the root "settings" with 9 attributes and
    // 29 children (the framework's keys in their order, then the two blend materials). False, the old
    // file kept, when it cannot be written.
    [[nodiscard]] bool writeToXmlFile(const std::string& path) const override;

    RIR::SYSTEM::field<float> PolylineSimplify{0.3f};
    // The opposing arch and the model bases when they are drawn see-through.
    materialstate MATERIAL_BLEND_ANTAGONIST;
    materialstate MATERIAL_BLEND_BASE;
};
