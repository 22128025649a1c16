// The database window over the real database plug-in in a temporary data folder, inside a headless GUI,
// with numbered translation texts ("T<id>") and a state manager whose changes the test sees.
#pragma once

#include "common/case/gInfo.h"
#include "common/case/gwCase.h"
#include "common/case/gwDB.h"
#include "common/case/modelSet.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "engine/gui/button.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/textedit.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "tests/support/guiHarness.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace roveze_test
{

class dbStates : public applicationStateManagerInterface
{
public:
    unsigned long getCurrentStateToDword() const override { return currentState.cV(); }
    void changeTo(unsigned long state, void*) override
    {
        changes.push_back(state);
        currentState.setValue(state);
    }
    std::vector<unsigned long> changes;
};

class dbApplication : public applicationInterface
{
public:
    explicit dbApplication(const std::string& dataFolder) : applicationInterface("", L"Roveze test")
    {
        stateManager = &states;
        settings = &settingsObject;
        settingsObject.setZelvarFolderData(dataFolder);
        translations.assign(1, std::vector<std::wstring>());
        for (int id = 0; id < 600; ++id)
            translations[0].push_back(L"T" + std::to_wstring(id));
    }
    ~dbApplication() override
    {
        database.deInit();
        stateManager = nullptr;
        settings = nullptr;
    }
    winMainInterface* getWinMainInterface() override { return main; }
    // The program's own texts of a language table (ids, UTF-8 texts) instead of the numbered ones, where
    // their widths decide the layout.
    void useTexts(const std::map<unsigned, std::string>& texts)
    {
        for (const auto& entry : texts)
            if (entry.first < translations[0].size())
                RIR::GUI::convertUtf8ToUnicode(entry.second, translations[0][entry.first]);
    }
    dbStates states;
    winMainInterface* main = nullptr;
    applicationSettingsInterface settingsObject;
};

// A case object that records what Next hands it and reads case files written as
// "<number> <layout> <first model> <second model>" text; its cases root is <data>//cases//.
class caseProbe : public workSheet
{
public:
    caseProbe() : workSheet(2, 0) {}
    void setNewSheet(const std::wstring& sid, const std::wstring& sName, const std::wstring& did,
                     const std::wstring& dName, const std::wstring& dFirst, const std::wstring& dSecond,
                     const std::wstring& pid, const std::wstring& pName, const std::wstring& pFirst,
                     const std::wstring& pSecond, const std::wstring& address, const std::wstring& city,
                     const std::wstring& country, const std::wstring& born, const std::wstring& chart,
                     const std::wstring& sexText) override
    {
        newSheets.push_back({sid, sName, did, dName, dFirst, dSecond, pid, pName, pFirst, pSecond, address,
                             city, country, born, chart, sexText});
    }
    bool setOpenSheet(const std::wstring& sid, const std::wstring& sName, const std::wstring& did,
                      const std::wstring& dName, const std::wstring& dFirst, const std::wstring& dSecond,
                      const std::wstring& pid, const std::wstring& pName, const std::wstring& pFirst,
                      const std::wstring& pSecond, const std::wstring& address, const std::wstring& city,
                      const std::wstring& country, const std::string& file, const std::wstring& born,
                      const std::wstring& chart, const std::wstring& sexText) override
    {
        openSheets.push_back({sid, sName, did, dName, dFirst, dSecond, pid, pName, pFirst, pSecond, address,
                              city, country, born, chart, sexText});
        openFiles.push_back(file);
        return accept;
    }
    bool getCaseInfoFromFile(const std::string& path, int& number, int& layout,
                             std::vector<std::string>& first, std::vector<std::string>& second) override
    {
        std::FILE* f = std::fopen(path.c_str(), "r");
        if (!f)
            return false;
        char a[256] = {}, b[256] = {};
        const bool read = std::fscanf(f, "%d %d %255s %255s", &number, &layout, a, b) == 4;
        std::fclose(f);
        first.assign(1, a);
        second.assign(1, b);
        return read;
    }
    bool getCaseInfoFromFile(const std::string& path, int& number, std::vector<std::string>& first,
                             std::vector<std::string>& second) override
    {
        int layout = 0;
        return getCaseInfoFromFile(path, number, layout, first, second);
    }
    // The folder holding the case folders.
    std::string root() const { return buildOrthoCasePathFilenameFrom(std::string()); }
    bool accept = true;
    std::vector<dbSheetTexts> newSheets;
    std::vector<dbSheetTexts> openSheets;
    std::vector<std::string> openFiles;
};

// A case folder's two models: "a.ply" one box (12 faces), "b.ply" two boxes (24 faces).
inline void writeBoxModels(const std::string& folder)
{
    for (int boxes : {1, 2})
    {
        RIR::MESH::EDITING::editMeshNode mesh;
        for (int b = 0; b < boxes; ++b)
            box(mesh, 3.0f * b);
        mesh.writePlyToFile(folder + (boxes == 1 ? "/a.ply" : "/b.ply"), false, true, nullptr);
    }
}

// An open case of a patient born 2001-12-31 whose current model set is of 5 March 2012.
class sampleCase : public workSheet
{
public:
    sampleCase() : workSheet(2, 0)
    {
        setSurgeryName(L"Smile Clinic");
        setDoctorName(L"Ann Lee");
        setChartNumber(L"C7");
        setPatientName(L"Tom Ray");
        setDateBorn(L"2001-12-31");
        setSex(L"Male");
        setPatientCity(L"Town");
        setPatientCountry(L"Italy");
        cid = L"C-00001";
        addModelSet();
        modelSet::SYSTEMTIME made;
        made.wYear = 2012;
        made.wMonth = 3;
        made.wDay = 5;
        modelSets[0]->setCreationTime(made);
    }
    ~sampleCase() override
    {
        for (modelSet* set : modelSets)
            delete set;
    }
};

struct databaseWindow
{
    // before runs on the data folder before the window is made.
    explicit databaseWindow(const std::function<void(const std::string&)>& before = {}) : app(data.path())
    {
        if (before)
            before(data.path());
        RIR::PLATFORM::clearMessageBoxAnswers();
        RIR::PLATFORM::takeRecordedMessageBoxes();
        window = new gwDB(0, &h.win, 1098, 0, 1000);
        window->appInterface = &app;
        app.settings->setOrthoFolderData("cases");
        sheets.setApplication(&app);
        window->workSheet = &sheets;
        window->setRect2D(0, 0, 1024, 768);
        added = h.gui().addWidget("gwDB", window) == window;
        if (!added)
            window = nullptr;
    }
    ~databaseWindow() { RIR::PLATFORM::clearMessageBoxAnswers(); }
    RIR::THIRD_PARTY::DB::dbInterface& db() { return *app.database.get(); }

    // Enters the database state: the visibility rule shows the window, the next update opens the select
    // form with freshly filled lists.
    void enter()
    {
        app.states.currentState.setValue(gwDB::DATABASE_STATE);
        window->visible.cV();
        window->update();
    }
    void insert(const char kind, const std::wstring& id, const std::wstring& name = L"",
                const std::wstring& second = L"")
    {
        RIR::THIRD_PARTY::DB::dbRecord r;
        r.id = id;
        r.name = name.empty() ? L"Name" + id : name;
        r.secondName = second;
        if (kind == 'S')
            db().insertSurgery(r);
        else if (kind == 'D')
            db().insertDoctor(r);
        else
            db().insertPatient(r);
    }
    static std::wstring numbered(const wchar_t* prefix, int n)
    {
        wchar_t id[32];
        std::swprintf(id, 32, L"%ls%03d", prefix, n);
        return id;
    }
    RIR::GUI::combobox* list(gwDB::LIST l) { return window->lists[l]; }
    std::wstring selected(gwDB::LIST l)
    {
        const int i = list(l)->getItemSelect();
        return i >= 0 ? list(l)->getWidgetUserString(i) : std::wstring();
    }
    // Entries by id; navigation items as their caption and target page ("T534>0").
    std::vector<std::wstring> describe(gwDB::LIST l)
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < list(l)->getWidgetsCount(); ++i)
        {
            const RIR::GUI::widget* w = list(l)->getWidget(i);
            out.push_back(w->getUserString().empty()
                              ? w->getCaption() + L">" + std::to_wstring(static_cast<int>(w->userDouble))
                              : w->getUserString());
        }
        return out;
    }
    void select(gwDB::LIST l, int index) { list(l)->setItemSelect(index, true); }
    void click(void (gwDB::*handler)(const RIR::SYSTEM::INPUT::inputEvent*))
    {
        const RIR::SYSTEM::INPUT::inputEvent e(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, nullptr, nullptr);
        (window->*handler)(&e);
    }
    static std::vector<RIR::PLATFORM::messageBoxRecord> boxes()
    {
        return RIR::PLATFORM::takeRecordedMessageBoxes();
    }

    tempFolder data;
    dbApplication app;
    guiHarness h{1024, 768};
    caseProbe sheets;
    gwDB* window = nullptr;
    bool added = false;
};

} // namespace roveze_test
