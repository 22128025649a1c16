// The patient database plug-in, loaded as the program loads it, on files of 10 surgeries, 100
// doctors, 10,000 or 100,000 patients (one doctor with 1,000 of them) and two cases a patient:
// searching for a common and a rare name fragment, listing one doctor's patients, counting,
// inserting and opening (with the full integrity check). Beside the opening, SQLite's own full and
// quick checks on the same file, each on one connection, show what the check costs: the open spreads
// that full check over readers at once, so its wall time is that of the largest table's check, while
// cpu_all_ms counts the work of every thread. Each run reports the growth of the process's peak
// resident memory (peak_MiB; the open starts its peak afresh, the others give 0 when an earlier run
// already reached that peak, so run one filter at a time for their memory figures).
#include "bench/peakMemory.h"
#include "common/case/myDB.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

using RIR::THIRD_PARTY::DB::dbRecord;
using RIR::THIRD_PARTY::DB::myDB;
using roveze_bench::peakMiB;
using roveze_bench::resetPeak;

namespace
{

// Rows are filled in one transaction by the sqlite3 tool; the schema is the plug-in's own. PATIENTS
// and CASES stand for the numbers.
const char* const fillScript = R"(BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)
  INSERT INTO surgeries (id, name, city) SELECT printf('S-%03d', i), 'Surgery ' || i, 'Town' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
  INSERT INTO doctors (id, name, second_name) SELECT printf('D-%03d', i), 'Doctor', 'No ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
  INSERT INTO surgery_doctors SELECT printf('S-%03d', (i - 1) % 10 + 1), printf('D-%03d', i) FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < PATIENTS)
  INSERT INTO patients (id, name, second_name, address, city, sex, birth_date)
  SELECT printf('P-%06d', i),
         CASE WHEN i = 7777 THEN 'Quixote' ELSE 'Name' || (i % 250) END,
         CASE i % 4 WHEN 0 THEN 'Miller' WHEN 1 THEN 'Hill' WHEN 2 THEN 'Berg' ELSE 'Stone' END,
         'Street ' || i, 'City ' || (i % 40), CASE i % 2 WHEN 0 THEN 'F' ELSE 'M' END, '1980-01-01' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < PATIENTS)
  INSERT INTO doctor_patients
  SELECT CASE WHEN i <= 1000 THEN 'D-001' ELSE printf('D-%03d', 2 + (i - 1001) % 99) END, printf('P-%06d', i) FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CASES)
  INSERT INTO cases SELECT 0, 'CASE_' || i || '//case.xml', printf('P-%06d', (i - 1) / 2 + 1) FROM n;
COMMIT;
)";

class rowCounter
{
public:
    void onRow() { ++rows; }
    long rows = 0;
};

std::string filled(std::string script, const std::string& name, long value)
{
    for (std::size_t at; (at = script.find(name)) != std::string::npos;)
        script.replace(at, name.size(), std::to_string(value));
    return script;
}

struct benchDatabase
{
    std::string folder;
    std::string file;
    myDB db;

    explicit benchDatabase(long patients)
    {
        folder = (std::filesystem::temp_directory_path() / ("roveze-bench-db-" + std::to_string(std::rand()))).string();
        std::filesystem::create_directories(folder);
        file = folder + "/db.dat";
        if (!db.init(std::string(ROVEZE_PROGRAM_FOLDER) + "/db.so") || !db->openDatabase(file))
            std::abort();
        std::ofstream(folder + "/fill.sql") << filled(filled(fillScript, "PATIENTS", patients), "CASES", 2 * patients);
        if (std::system(("sqlite3 '" + file + "' < '" + folder + "/fill.sql'").c_str()) != 0 ||
            db->getPatientCount(L"", true) != patients)
            std::abort();
    }
    ~benchDatabase()
    {
        db.deInit();
        std::filesystem::remove_all(folder);
    }
};

// One file of each size, made when first asked for.
benchDatabase& database(long patients = 10000)
{
    static std::map<long, std::unique_ptr<benchDatabase>> made;
    std::unique_ptr<benchDatabase>& slot = made[patients];
    if (!slot)
        slot = std::make_unique<benchDatabase>(patients);
    return *slot;
}

// expected(patients): the rows a search finds.
void searchPatients(benchmark::State& state, const wchar_t* pattern, long (*expected)(long))
{
    myDB& db = database(state.range(0)).db;
    rowCounter counter;
    auto perRow = RIR::SYSTEM::makeSharedDelegate<&rowCounter::onRow>(&counter);
    const double before = peakMiB();
    for (auto _ : state)
        if (!db->searchPatients(pattern, perRow))
            state.SkipWithError("search failed");
    if (counter.rows != expected(state.range(0)) * long(state.iterations()))
        state.SkipWithError("the search did not find the patients it should");
    state.counters["rows"] = double(counter.rows) / double(state.iterations());
    state.counters["peak_MiB"] = peakMiB() - before;
}
// "Miller" and "Hill" are every patient's second name but for every other pair; "Quixote" is one patient.
long halfOfThem(long patients)
{
    return patients / 2;
}
long oneOfThem(long)
{
    return 1;
}
BENCHMARK_CAPTURE(searchPatients, commonFragment, L"*ill*", halfOfThem)->ArgName("patients")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchPatients, rareFragment, L"*uixo*", oneOfThem)->ArgName("patients")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void listPatientsOfADoctor(benchmark::State& state)
{
    myDB& db = database().db;
    rowCounter counter;
    auto perRow = RIR::SYSTEM::makeSharedDelegate<&rowCounter::onRow>(&counter);
    for (auto _ : state)
        db->listPatients(L"D-001", false, perRow);
    if (counter.rows != 1000 * long(state.iterations()))
        state.SkipWithError("the doctor's 1,000 patients were not listed");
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
    if (all ? count < 10000 : count != 1000)
        state.SkipWithError("the count is not the doctor's patients or all of them");
    state.counters["rows"] = count;
}
BENCHMARK(getPatientCount)->ArgName("all")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void insertThousandPatients(benchmark::State& state)
{
    myDB& db = database(state.range(0)).db;
    static int next = 1000000;
    const double before = peakMiB();
    long refused = 0;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
        {
            dbRecord patient;
            patient.id = L"P-" + std::to_wstring(next++);
            patient.name = L"Inserted";
            refused += db->insertPatient(patient) ? 0 : 1;
        }
    if (refused != 0)
        state.SkipWithError("inserts were refused");
    state.counters["refused"] = double(refused);
    state.counters["peak_MiB"] = peakMiB() - before;
}
BENCHMARK(insertThousandPatients)->ArgName("patients")->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// User and system time of every thread of the process so far.
double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void openDatabase(benchmark::State& state)
{
    benchDatabase& bench = database(state.range(0));
    if (!resetPeak())
        state.SkipWithError("cannot start the peak memory afresh");
    const double before = peakMiB();
    const double cpuBefore = processCpuMs();
    for (auto _ : state)
        if (!bench.db->openDatabase(bench.file))
            state.SkipWithError(("open failed: " + bench.db->lastError()).c_str());
    const double cpuMs = processCpuMs() - cpuBefore;
    // The file opened is the one filled: every patient there.
    if (bench.db->getPatientCount(L"", true) != state.range(0))
        state.SkipWithError("the opened database does not hold the patients");
    state.counters["file_MiB"] = double(std::filesystem::file_size(bench.file)) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peakMiB() - before;
    state.counters["cpu_all_ms"] = cpuMs / double(state.iterations());
}
BENCHMARK(openDatabase)->ArgName("patients")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// SQLite's own check on the same file through a connection of its own: the yardstick of the open.
void sqliteCheck(benchmark::State& state, const char* pragma)
{
    benchDatabase& bench = database(state.range(0));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(bench.file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        state.SkipWithError("cannot open");
    const double before = peakMiB();
    for (auto _ : state)
    {
        std::string answer;
        sqlite3_exec(db, pragma, [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
        }, &answer, nullptr);
        if (answer != "ok")
            state.SkipWithError("check failed");
    }
    state.counters["peak_MiB"] = peakMiB() - before;
    sqlite3_close(db);
}
BENCHMARK_CAPTURE(sqliteCheck, integrity, "PRAGMA integrity_check")->ArgName("patients")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sqliteCheck, quick, "PRAGMA quick_check")->ArgName("patients")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
