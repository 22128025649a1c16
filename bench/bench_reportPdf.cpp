// The set-up's PDF report of a case with 20 layers per arch and all 16 teeth segmented: the report
// content filled from the set-ups, and the 40-page document written. Time and peak memory.
#include "app/documents/reportPdf.h"
#include "bench/peakMemory.h"
#include "bench/setupReportCase.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{

using roveze_bench::reportCase;

void BM_reportContent(benchmark::State& state)
{
    reportCase c;
    std::size_t rows = 0;
    for (auto _ : state)
    {
        exporterSettings record;
        c.toolbox.fillReportContent(record, c.upper, c.lower);
        rows = record.rows.size();
        benchmark::DoNotOptimize(record.rows.data());
    }
    // A block for each of the 20 layers of both arches.
    if (rows != 40)
        state.SkipWithError("the report does not hold every layer");
    state.counters["rows"] = double(rows);
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_reportContent)->Unit(benchmark::kMillisecond);

void BM_reportPdfWrite(benchmark::State& state)
{
    reportCase c;
    exporterSettings record;
    c.toolbox.fillReportContent(record, c.upper, c.lower);
    roveze_test::tempFolder dir;
    const std::string file = dir.file("report.pdf");
    bool written = false;
    for (auto _ : state)
        written = writeReportPdf(dir.path(), record, file);
    if (!written || record.rows.size() != 40 || std::filesystem::file_size(file) == 0)
        state.SkipWithError("the report was not written");
    state.counters["pages"] = double(record.rows.size());
    state.counters["written"] = written ? 1.0 : 0.0;
    state.counters["kB"] = double(std::filesystem::file_size(file)) / 1024.0;
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_reportPdfWrite)->Unit(benchmark::kMillisecond);

} // namespace
