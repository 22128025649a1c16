// Message boxes of the platform layer; recorded instead of shown where nobody could answer them.
#pragma once

#include "platform/winTypes.h"

#include <string>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

struct messageBoxRecord
{
    std::string text;
    std::string caption;
    unsigned int type = 0;
    int result = 0;
};

// Shows a modal box (MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL with MB_ICON* and MB_DEFBUTTON2)
// and returns IDOK, IDCANCEL, IDYES or IDNO. When the display is not interactive (ROVEZE_NONINTERACTIVE
// or CI set, or no display at all) the box is written to standard error, recorded, and answered with
// its default button, or with the next scripted answer when one is queued, else with the next of the
// button labels that ROVEZE_MESSAGEBOX_ANSWERS lists ("Yes,No,OK", or "@file" for a file of them, one per
// line, that the driver appends to as it goes), by which a driver outside the process answers as a person
// would. With ROVEZE_MESSAGEBOX_RECORD set, each such box is also appended to the file it names as one line,
// "type<TAB>caption<TAB>text" (the type in decimal; backslash, line break and tab in caption and text as
// \\, \n and \t), before it goes to standard error: how a driver outside tells a question from a notice.
int messageBox(HWND owner, const std::string& textUtf8, const std::string& captionUtf8, unsigned int type);
// The boxes answered without being shown, oldest first; the list is emptied.
std::vector<messageBoxRecord> takeRecordedMessageBoxes();
// Answers for the next boxes answered without being shown, in order, after those still queued; an
// answer that is not one of a box's buttons gives that box its default button.
void queueMessageBoxAnswers(const std::vector<int>& answers);
// Drops the answers not used yet.
void clearMessageBoxAnswers();

} // namespace PLATFORM
} // namespace RIR
