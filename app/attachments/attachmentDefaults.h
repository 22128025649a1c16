// The default parameters of a library template: the X scale, thickness and Z scale a new item takes,
// kept beside the template as an XML file of the same name with the extension ".xml":
//   <Default_Parameters><value X=".." THICKNESS=".." Z=".."/></Default_Parameters>
// and the three value boxes of an editor's toolbox that show and set them.
#pragma once

#include <string>

class applicationInterface;
class gSetValue;

// The editor's X, Thickness and Z boxes (any may be null).
struct parameterBoxes
{
    gSetValue* x = nullptr;
    gSetValue* thickness = nullptr;
    gSetValue* z = nullptr;
};

// Program folder + library folder + the template's name without extension + ".xml", backslashes
// turned into '/'.
std::string defaultParametersPath(const std::string& programFolder, const std::string& libraryFolder,
                                  const std::string& templateName);
// False, outputs untouched, unless the file holds the root, its first "value" and all three attributes.
bool readDefaultParameters(const std::string& path, float& x, float& thickness, float& z);
// The file with the engine's banner and declaration; the result of the write.
bool writeDefaultParameters(const std::string& path, float x, float thickness, float z);

// The boxes take the file's values with notification and the main window is redrawn; without a file
// nothing changes and, when report is set, an error box says so. Answers whether the file was read.
bool applyDefaultParameters(applicationInterface* app, const std::string& path, bool report,
                            const parameterBoxes& boxes);
// Asks whether the boxes' values become the template's defaults (No by default) and on Yes writes them,
// telling whether that worked. Nothing without an application.
void saveDefaultParameters(applicationInterface* app, const std::string& path, const std::string& templateName,
                           const parameterBoxes& boxes);
// The question: the name, then the values in millimetres under the texts of saving and of thickness.
std::wstring defaultParametersQuestion(const std::string& templateName, const std::wstring& saveText,
                                       const std::wstring& thicknessText, float x, float thickness, float z);
// A box's default button: the box that raised it takes its value of the file, or its own default when
// there is no file; the other boxes stay. Prints "onDefaultDelegate <read> param <x> <t> <z>".
void setBoxToDefault(gSetValue* raised, const std::string& path, const parameterBoxes& boxes);
