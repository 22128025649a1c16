// The patient database plug-in, loaded as the program loads it, on a file of 10 surgeries, 100
// doctors, 10,000 patients (one doctor with 1,000 of them) and 20,000 cases: searching for a common
// and a rare name fragment, listing one doctor's patients, counting, inserting and opening.
#include "common/case/myDB.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using RIR::THIRD_PARTY::DB::dbRecord;
using RIR::THIRD_PARTY::DB::myDB;

namespace
{

// Rows are filled in one transaction by the sqlite3 tool; the schema is the plug-in's own.
const char* const fillScript = R"(BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)
  INSERT INTO surgeries (id, name, city) SELECT printf('S-%03d', i), 'Surgery ' || i, 'Town' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
  INSERT INTO doctors (id, name, second_name) SELECT printf('D-%03d', i), 'Doctor', 'No ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
  INSERT INTO surgery_doctors SELECT printf('S-%03d', (i - 1) % 10 + 1), printf('D-%03d', i) FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
  INSERT INTO patients (id, name, second_name, address, city, sex, birth_date)
  SELECT printf('P-%05d', i),
         CASE WHEN i = 7777 THEN 'Quixote' ELSE 'Name' || (i % 250) END,
         CASE i % 4 WHEN 0 THEN 'Miller' WHEN 1 THEN 'Hill' WHEN 2 THEN 'Berg' ELSE 'Stone' END,
         'Street ' || i, 'City ' || (i % 40), CASE i % 2 WHEN 0 THEN 'F' ELSE 'M' END, '1980-01-01' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
  INSERT INTO doctor_patients
  SELECT CASE WHEN i <= 1000 THEN 'D-001' ELSE printf('D-%03d', 2 + (i - 1001) % 99) END, printf('P-%05d', i) FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
  INSERT INTO cases SELECT 0, 'CASE_' || i || '//case.xml', printf('P-%05d', (i - 1) / 2 + 1) FROM n;
COMMIT;
)";

class rowCounter
{
public:
    void onRow() { ++rows; }
    long rows = 0;
};

struct benchDatabase
{
    std::string folder;
    std::string file;
    myDB db;

    benchDatabase()
    {
        folder = (std::filesystem::temp_directory_path() / ("roveze-bench-db-" + std::to_string(std::rand()))).string();
        std::filesystem::create_directories(folder);
        file = folder + "/db.dat";
        if (!db.init(std::string(ROVEZE_PROGRAM_FOLDER) + "/db.so") || !db->openDatabase(file))
            std::abort();
        std::ofstream(folder + "/fill.sql") << fillScript;
        if (std::system(("sqlite3 '" + file + "' < '" + folder + "/fill.sql'").c_str()) != 0 ||
            db->getPatientCount(L"", true) != 10000)
            std::abort();
    }
    ~benchDatabase()
    {
        db.deInit();
        std::filesystem::remove_all(folder);
    }
};

benchDatabase& database()
{
    static benchDatabase made;
    return made;
}

void searchPatients(benchmark::State& state, const wchar_t* pattern)
{
    myDB& db = database().db;
    rowCounter counter;
    auto perRow = RIR::SYSTEM::makeSharedDelegate<&rowCounter::onRow>(&counter);
    for (auto _ : state)
        db->searchPatients(pattern, perRow);
    state.counters["rows"] = double(counter.rows) / double(state.iterations());
}
BENCHMARK_CAPTURE(searchPatients, commonFragment, L"*ill*")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchPatients, rareFragment, L"*uixo*")->Unit(benchmark::kMillisecond);

void listPatientsOfADoctor(benchmark::State& state)
{
    myDB& db = database().db;
    rowCounter counter;
    auto perRow = RIR::SYSTEM::makeSharedDelegate<&rowCounter::onRow>(&counter);
    for (auto _ : state)
        db->listPatients(L"D-001", false, perRow);
    state.counters["rows"] = double(counter.rows) / double(state.iterations());
}
BENCHMARK(listPatientsOfADoctor)->Unit(benchmark::kMillisecond);

void getPatientCount(benchmark::State& state)
{
    myDB& db = database().db;
    const bool all = state.range(0) != 0;
    int count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = db->getPatientCount(L"D-001", all));
    state.counters["rows"] = count;
}
BENCHMARK(getPatientCount)->ArgName("all")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void insertThousandPatients(benchmark::State& state)
{
    myDB& db = database().db;
    static int next = 100000;
    long refused = 0;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
        {
            dbRecord patient;
            patient.id = L"P-" + std::to_wstring(next++);
            patient.name = L"Inserted";
            refused += db->insertPatient(patient) ? 0 : 1;
        }
    state.counters["refused"] = double(refused);
}
BENCHMARK(insertThousandPatients)->Iterations(3)->Unit(benchmark::kMillisecond);

void openDatabase(benchmark::State& state)
{
    benchDatabase& bench = database();
    for (auto _ : state)
        if (!bench.db->openDatabase(bench.file))
            state.SkipWithError("open failed");
}
BENCHMARK(openDatabase)->Unit(benchmark::kMillisecond);

} // namespace
