// The database window over the plug-in on a file of one surgery, one doctor and 10,000 patients (all of
// them the doctor's, patient P-00001 with 200 cases), in a headless GUI (recording renderer, no GL):
// entering the database state (the first fill of the surgery, doctor and patient lists), a page change of
// the patient list, a search whose patient lands on page 20, and the case list of the patient with 200
// cases.
#include "common/case/gwCase.h"
#include "common/case/gwDB.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/programFolder.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/textedit.h"
#include "engine/gui/treeview.h"
#include "tests/support/guiHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Rows filled in one transaction by the sqlite3 tool; "Quixote" is patient 1025, on page 20 of the list.
const char* const fillScript = R"(BEGIN;
INSERT INTO surgeries (id, name) VALUES ('S-001', 'Surgery');
INSERT INTO doctors (id, name) VALUES ('D-001', 'Doctor');
INSERT INTO surgery_doctors VALUES ('S-001', 'D-001');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
  INSERT INTO patients (id, name, second_name, sex, birth_date)
  SELECT printf('P-%05d', i), CASE WHEN i = 1025 THEN 'Quixote' ELSE 'Name' || (i % 250) END, 'Second', 'M',
         '1980-01-01' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
  INSERT INTO doctor_patients SELECT 'D-001', printf('P-%05d', i) FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)
  INSERT INTO cases SELECT 0, printf('C-%03d/case.xml', i), 'P-00001' FROM n;
COMMIT;
)";

class benchStates : public applicationStateManagerInterface
{
public:
    unsigned long getCurrentStateToDword() const override { return currentState.cV(); }
};

class benchApplication : public applicationInterface
{
public:
    explicit benchApplication(const std::string& data) : applicationInterface("", L"Bench")
    {
        stateManager = &states;
        settings = &ownSettings;
        ownSettings.setZelvarFolderData(data);
    }
    ~benchApplication() override
    {
        database.deInit();
        stateManager = nullptr;
        settings = nullptr;
    }
    benchStates states;
    applicationSettingsInterface ownSettings;
};

std::string filledDataFolder()
{
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("roveze-bench-dbwindow-" + std::to_string(std::rand()))).string();
    std::filesystem::create_directories(folder);
    RIR::THIRD_PARTY::DB::myDB made;
    if (!made.init(std::string(ROVEZE_PROGRAM_FOLDER) + "/db.so") || !made->openDatabase(folder + "/db.dat"))
        std::abort();
    made.deInit();
    std::ofstream(folder + "/fill.sql") << fillScript;
    if (std::system(("sqlite3 '" + folder + "/db.dat' < '" + folder + "/fill.sql'").c_str()) != 0)
        std::abort();
    return folder;
}

struct benchWindow
{
    benchWindow() : data(filledDataFolder()), app(data)
    {
        setProgramFolder(ROVEZE_PROGRAM_FOLDER);
        window = new gwDB(0, &h.win, 1098, 0, 1000);
        window->appInterface = &app;
        sheet.setApplication(&app);
        window->workSheet = &sheet;
        if (h.gui().addWidget("gwDB", window) != window || app.database->getPatientCount(L"D-001", false) != 10000)
            std::abort();
    }
    ~benchWindow() { std::filesystem::remove_all(data); }
    void enter()
    {
        app.states.currentState.setValue(0ul);
        window->visible.cV();
        app.states.currentState.setValue(gwDB::DATABASE_STATE);
        window->visible.cV();
        window->update();
    }

    std::string data;
    benchApplication app;
    roveze_test::guiHarness h{1024, 768};
    // The base case object reads no case file: each case item shows the missing-file caption.
    workSheet sheet{2, 0};
    gwDB* window = nullptr;
};

benchWindow& bench()
{
    static benchWindow made;
    return made;
}

void enterDatabaseState(benchmark::State& state)
{
    benchWindow& b = bench();
    for (auto _ : state)
        b.enter();
    if (b.window->lists[gwDB::LIST_PATIENT]->getWidgetsCount() == 0 || b.window->lists[gwDB::LIST_DOCTOR]->getWidgetsCount() == 0)
        state.SkipWithError("the lists were not filled");
    state.counters["patients shown"] = b.window->lists[gwDB::LIST_PATIENT]->getWidgetsCount();
}
BENCHMARK(enterDatabaseState)->Unit(benchmark::kMillisecond);

void pageChange(benchmark::State& state)
{
    benchWindow& b = bench();
    b.enter();
    RIR::GUI::combobox* patients = b.window->lists[gwDB::LIST_PATIENT];
    for (auto _ : state)
    {
        // The next item leads from page 0 to page 1, the first item back.
        patients->setItemSelect(patients->getWidgetsCount() - 2, true);
        patients->setItemSelect(0, true);
    }
    // Once more, looked at: the next item shows page 1, the first one page 0 again.
    patients->setItemSelect(patients->getWidgetsCount() - 2, true);
    const double next = patients->userDouble;
    patients->setItemSelect(0, true);
    if (next != 1 || patients->userDouble != 0)
        state.SkipWithError("the page did not change");
    state.counters["page"] = patients->userDouble;
}
BENCHMARK(pageChange)->Unit(benchmark::kMillisecond);

void searchLandingOnPage20(benchmark::State& state)
{
    benchWindow& b = bench();
    b.enter();
    b.window->searchEdit->setCaption(L"Quixote", true);
    RIR::GUI::item* found = b.window->searchTree->getItemAtIndex(0);
    if (!found)
        std::abort();
    for (auto _ : state)
    {
        b.window->searchTree->setItemDeSelect(found);
        b.window->searchTree->setItemSelect(found);
    }
    if (b.window->lists[gwDB::LIST_PATIENT]->userDouble != 20)
        state.SkipWithError("the found patient's page is not shown");
    state.counters["page"] = b.window->lists[gwDB::LIST_PATIENT]->userDouble;
}
BENCHMARK(searchLandingOnPage20)->Unit(benchmark::kMillisecond);

void caseListOf200Cases(benchmark::State& state)
{
    benchWindow& b = bench();
    b.enter();
    gwCase& cases = *b.window->caseList;
    for (auto _ : state)
        cases.updateCases(L"P-00001");
    if (cases.patientGroup->getItemCount() != 200)
        state.SkipWithError("the patient's 200 cases are not listed");
    state.counters["cases"] = cases.patientGroup->getItemCount();
}
BENCHMARK(caseListOf200Cases)->Unit(benchmark::kMillisecond);

} // namespace
