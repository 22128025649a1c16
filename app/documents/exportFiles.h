// Export files as the person gets them: a mesh written as one binary STL file, and the notices of an
// export that name only the files it wrote and each file it could not write.
#pragma once

#include "engine/meshnode/editMeshNode.h"

#include <string>
#include <vector>

class applicationInterface;

namespace EXPORTS
{

enum STL_FILE : int
{
    STL_WRITTEN = 0,
    // No mesh, or one without vertices: nothing to write, and no file.
    STL_EMPTY = 1,
    // The write failed; a file that was at path keeps its bytes.
    STL_NOT_WRITTEN = 2,
};
STL_FILE writeStlFile(const RIR::MESH::EDITING::editMeshNode* mesh, const std::string& path,
                      RIR::SYSTEM::callBack* progress);

// Translation ids of the notices.
enum EXPORT_TEXT : unsigned
{
    TEXT_FILES_NOT_WRITTEN = 1259,
    TEXT_NOTHING_TO_WRITE = 1260,
};
// Text 1259, then each name (UTF-8) on a line of its own.
std::wstring notWrittenText(const applicationInterface& app, const std::vector<std::string>& names);
// The notices of a file export: written (the list as the export built it) when anything was written,
// else 1260 when nothing failed either; then, in a box of its own with the error icon, the names of the
// files that could not be written.
void postExportNotices(applicationInterface& app, const std::wstring& written, bool anyWritten,
                       const std::vector<std::string>& notWritten);

} // namespace EXPORTS
