// The case list of the database window: the cases of the selected patient in one group and the cases
// of no patient in another, each case one tree item made once and kept in a cache, moved between the
// groups by drag and drop (which assigns the case to the patient or takes it away), sorted by caption,
// deleted with its files, and opened by a double click (the window's Next). Two previews beside the
// tree show the first and the second model list of the selected case.
#pragma once

#include "common/case/dbInterface.h"
#include "common/frame/boundHandlers.h"
#include "platform/fileSystem.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class applicationInterface;
class gwDB;
class gwPreview;

namespace RIR
{
namespace GUI
{
class button;
class item;
class label;
class picturebox;
class toolbox;
class treeview;
class window;
} // namespace GUI
} // namespace RIR

class workSheet;

class gwCase
{
public:
    explicit gwCase(RIR::THIRD_PARTY::DB::DB_CASE_TYPE type);
    ~gwCase();
    gwCase(const gwCase&) = delete;
    gwCase& operator=(const gwCase&) = delete;

    // Loads "formCase.zui" into the window, makes the groups and one item per listed case; false when
    // the descriptor cannot be loaded or a widget is missing.
    bool init(RIR::GUI::window* window);
    void setGuiLanguage();
    void clear();
    void onNew() { clear(); }
    void updateCases(const std::wstring& patientId);
    void addRootCasesWithPatient(const std::wstring& patientId);
    void addRootCasesWithUnknownPatient();
    // The first selected item is a case of the patient group.
    bool isCaseWithPatient() const;
    // The selected case's path (UTF-8); empty when no case is selected.
    std::string getCaseFilename() const;

    void onItemSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onGroupItemSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemDoubleClick(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemDragEnter(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemDrag(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemDragLeave(const RIR::SYSTEM::INPUT::inputEvent* event);
    // A case item dropped on target: on the other group it joins that group (the patient's, or none).
    void dropOn(RIR::GUI::item* dragged, const RIR::GUI::widget* target);
    void onSortAscending(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onSortDescending(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Deletes the selected case after a Yes: its database entry always; its case file and folder only
    // when the stored path names a file in one direct, real (not linked) child folder of the cases root.
    void onDelete(const RIR::SYSTEM::INPUT::inputEvent* event);

    // The folder of a stored case path when that path is exactly "<folder>/<file>" below the cases root,
    // the folder a real folder there (no link, no "." or ".." and no empty part); false otherwise.
    static bool confinedCaseFolder(const std::string& root, const std::string& casePath, std::string& folder);
    // "_trash_" and day, hour, minute, second, millisecond in lowercase hexadecimal without leading zeros.
    static std::string trashSuffix(const RIR::PLATFORM::localTime& now);

    // Made by init and owned by the window's GUI controller.
    std::array<gwPreview*, 2> previews{};
    applicationInterface* application = nullptr;
    gwDB* database = nullptr;
    RIR::THIRD_PARTY::DB::DB_CASE_TYPE caseType;
    std::map<std::wstring, RIR::GUI::item*> cache;
    RIR::GUI::window* window = nullptr;
    RIR::GUI::item* patientGroup = nullptr;
    RIR::GUI::item* unknownGroup = nullptr;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::picturebox* picture = nullptr;
    RIR::GUI::label* caption = nullptr;
    RIR::GUI::button* deleteButton = nullptr;
    RIR::GUI::treeview* tree = nullptr;
    RIR::GUI::widget* supportPanel = nullptr;
    RIR::GUI::button* sortAscending = nullptr;
    RIR::GUI::button* sortDescending = nullptr;

private:
    // The window's case object when it can name the cases root (it has an application); null otherwise.
    workSheet* caseObject() const;
    RIR::THIRD_PARTY::DB::dbInterface* db() const;
    std::wstring text(unsigned id) const;
    void buildCaseList();
    void delegateGetCaseAll();
    void delegateGetCaseOfPatient();
    void delegateGetCaseAllPatientUnknown();
    void showCase(RIR::GUI::item* group);
    // The case's item; a case file that cannot be read gives a red caption that says whether the file is
    // missing or there but unreadable.
    RIR::GUI::item* computeItemCase(const std::wstring& ownerId, const std::wstring& casePath);
    RIR::GUI::item* makeGroup(unsigned captionId);
    bool makePreviews();
    void clearPreviews();
    RIR::GUI::item* selectedCase() const;
    std::string fullPathOf(const std::wstring& casePath) const;

    boundHandlers handlers;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> allDelegate;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> patientDelegate;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> unknownDelegate;
};
