// The set-up's PDF report of a case with 20 layers per arch and all 16 teeth segmented: the report
// content filled from the set-ups, and the 40-page document written. Time and peak memory.
#include "app/documents/reportPdf.h"
#include "app/setup/gwToothToolbox.h"
#include "bench/peakMemory.h"
#include "tests/app/setup/reportFixture.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{

using namespace report_test;

const unsigned LAYERS = 20;

struct reportCase
{
    reportCase()
    {
        std::vector<int> teeth;
        for (int t = 0; t < 16; ++t)
            teeth.push_back(t);
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            app.segmentTeeth(arch, teeth);
            virtualSetupDescriptor& setup = arch == 0 ? upper : lower;
            for (unsigned n = 0; n < LAYERS; ++n)
            {
                vsLayerDescriptor& layer = addLayer(setup, L"Layer " + std::to_wstring(n + 1));
                for (unsigned k = 0; k < 16; ++k)
                    place(layer, k, 0.5f * float(n), 0.25f * float(k), -1.0f, 0.1f * float(n), 0.0f, 0.05f);
                reduce(layer, n % 15, n % 15 + 1, 0.25f);
            }
        }
        toolbox.setApplication(&app);
    }
    reportApplication app;
    virtualSetupDescriptor upper, lower;
    gwToothToolbox toolbox;
};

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
    state.counters["pages"] = double(record.rows.size());
    state.counters["written"] = written ? 1.0 : 0.0;
    state.counters["kB"] = double(std::filesystem::file_size(file)) / 1024.0;
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_reportPdfWrite)->Unit(benchmark::kMillisecond);

} // namespace
