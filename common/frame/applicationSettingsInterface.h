// Every application-wide setting the framework knows: language, data folder, tooth numbering, colours
// and theme, the sixteen face materials of the mesh roles, light, edge, point and selection colours, the
// tooth-movement limit and three view settings that are not stored. The main program derives its
// settings class, which owns the settings file; the common keys are the attributes and children of the
// file's root element (readCommonAttribs, writeCommonAttribs).
#pragma once

#include "common/frame/applicationUpdateInterface.h"
#include "engine/core/color.h"
#include "engine/mesh/meshInterface.h"
#include "engine/renderer/lightingStates.h"
#include "engine/system/field.h"
#include "engine/system/flags.h"

#include <string>

class applicationSettingsInterface
{
public:
    enum CROWN_NUMERATION : unsigned long
    {
        FDI_NUMERATION = 0,
        UNIVERSAL_NUMERATION = 1,
    };

    struct aboutWindowSettings
    {
        RIR::SYSTEM::field<bool> EnableCustomColor{false};
        RIR::SYSTEM::field<RIR::CORE::color> COLOR_BK0{RIR::CORE::color(0, 0, 0, 255)};
        RIR::SYSTEM::field<RIR::CORE::color> COLOR_BK1{RIR::CORE::color(0, 0, 0, 255)};
    };

    applicationSettingsInterface();
    virtual ~applicationSettingsInterface() = default;
    applicationSettingsInterface(const applicationSettingsInterface&) = delete;
    applicationSettingsInterface& operator=(const applicationSettingsInterface&) = delete;

    virtual void setDefaultValue();
    // Front emissive (0, 0, 0, 0), ambient (50, 50, 50, 255), diffuse the default model colour, specular
    // (0, 0, 0, 0), shininess 0; the back side a copy of the front.
    virtual void setDefaultFaceMaterial(RIR::RENDERING::RENDERSTATE::materialstate& material) const;
    // The same with the given diffuse colour.
    virtual void buildFaceMaterialFromColor(RIR::RENDERING::RENDERSTATE::materialstate& material,
                                            const RIR::CORE::color& diffuse) const;
    virtual void setDefaultVolatileValue();
    // Toggles the bit; faces are drawn again when no face, edge or point bit is left.
    virtual void setMeshRenderFlags(RIR::MESH::meshInterface::RENDER_FLAGS flag);
    virtual void onNew();
    // The base reads and writes nothing and answers true.
    virtual bool readFromXmlFile(const std::string& path);
    [[nodiscard]] virtual bool writeToXmlFile(const std::string& path) const;

    // The common keys from and onto a root element; always true.
    bool readCommonAttribs(RIR::IO::XML::xmlElement* element);
    bool writeCommonAttribs(RIR::IO::XML::xmlElement* element) const;

    void getZelvarFolderData(std::string& out) const { out = ZelvarFolderData; }
    void setZelvarFolderData(const std::string& folder) { ZelvarFolderData = folder; }
    void getOrthoFolderData(std::string& out) const { out = orthoFolderData; }
    void setOrthoFolderData(const std::string& folder) { orthoFolderData = folder; }

    // The data folder when none is set: ZelvarData in $XDG_DATA_HOME, else in ~/.local/share.
    static std::string defaultZelvarFolderData();

    RIR::SYSTEM::field<unsigned long> CrownNumeration{0ul};
    int Language = 0;
    std::string CustomizationId;
    aboutWindowSettings AboutWindowSettings;
    RIR::SYSTEM::field<unsigned int> MaxFnImportModel{180000u};
    RIR::SYSTEM::field<RIR::CORE::color> COLOR_DEFAULT_BK0{RIR::CORE::color(179, 209, 237, 255)};
    RIR::SYSTEM::field<RIR::CORE::color> COLOR_DEFAULT_BK1{RIR::CORE::color(255, 255, 255, 255)};
    RIR::SYSTEM::field<RIR::CORE::color> COLOR_BK0{RIR::CORE::color(179, 209, 237, 255)};
    RIR::SYSTEM::field<RIR::CORE::color> COLOR_BK1{RIR::CORE::color(255, 255, 255, 255)};
    RIR::SYSTEM::field<RIR::CORE::color> FaceMaterialDefaultColor{RIR::CORE::color(180, 180, 180, 255)};
    RIR::SYSTEM::field<std::string> BackgroundTheme{std::string("bk1.png")};
    RIR::SYSTEM::field<std::string> HelpFilename;
    RIR::SYSTEM::field<RIR::CORE::color> ToothMovementOutOfRange{RIR::CORE::color(255, 128, 128, 255)};
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterial;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialFixed;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialFloating;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialNaturalColor;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialPutty;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialScanHolder;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialWaxup;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialTooth;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialGengiva;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialClearAligner;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialSB;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialSelectedTooth;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialLabel3D;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialAttachment;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialBracket;
    RIR::RENDERING::RENDERSTATE::materialstate FaceMaterialSelectedAttachment;
    RIR::CORE::color LightAmbient{0, 0, 0, 255};
    RIR::CORE::color LightDiffuse{255, 255, 255, 255};
    RIR::CORE::color LightSpecular{0, 0, 0, 255};
    RIR::CORE::color EdgeColor{50, 50, 50, 255};
    RIR::CORE::color PointColor{50, 50, 50, 255};
    RIR::CORE::color SelFaceColor{255, 50, 50, 150};
    RIR::SYSTEM::field<float> ToothMaxMovement{4.0f};
    // The room between a stage model and its aligner's inner surface, in mm (0 allowed).
    RIR::SYSTEM::field<float> AlignerClearance{0.05f};
    applicationUpdateInterface update;
    RIR::SYSTEM::field<bool> trackballVisible{false};
    RIR::SYSTEM::field<unsigned long> meshShading{1ul};
    RIR::SYSTEM::field<RIR::SYSTEM::flags<int>> meshRenderFlags{
        RIR::SYSTEM::flags<int>(RIR::MESH::meshInterface::RENDER_FACES)};

protected:
    // For derived settings files: read resets to the defaults and takes the common keys from the root
    // element named rootName (a file that cannot be read, or has no such root, leaves the defaults and
    // answers false); write saves a document of that root with the common keys, replacing the file whole.
    bool readCommonFile(const std::string& path, const std::string& rootName);
    bool writeCommonFile(const std::string& path, const std::string& rootName) const;

private:
    std::string ZelvarFolderData;
    std::string orthoFolderData = "OrthoData";
};
