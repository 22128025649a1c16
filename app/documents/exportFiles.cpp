#include "app/documents/exportFiles.h"

#include "common/frame/applicationInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"

namespace EXPORTS
{

STL_FILE writeStlFile(const RIR::MESH::EDITING::editMeshNode* mesh, const std::string& path,
                      RIR::SYSTEM::callBack* progress)
{
    if (!mesh || mesh->vn() == 0)
        return STL_EMPTY;
    return mesh->writeStlToFile(path, true, progress) ? STL_WRITTEN : STL_NOT_WRITTEN;
}

std::wstring notWrittenText(const applicationInterface& app, const std::vector<std::string>& names)
{
    std::wstring text = app.getTranslation(TEXT_FILES_NOT_WRITTEN);
    for (const std::string& name : names)
    {
        std::wstring line;
        RIR::GUI::convertUtf8ToUnicode(name, line);
        text += L"\n" + line;
    }
    return text;
}

void postExportNotices(applicationInterface& app, const std::wstring& written, bool anyWritten,
                       const std::vector<std::string>& notWritten)
{
    const unsigned notice = RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION;
    if (anyWritten)
        app.postMessageBoxText(written, notice);
    else if (notWritten.empty())
        app.postMessageBox(TEXT_NOTHING_TO_WRITE, notice);
    if (!notWritten.empty())
        app.postMessageBoxText(notWrittenText(app, notWritten), RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR);
}

} // namespace EXPORTS
