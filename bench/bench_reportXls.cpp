// The set-up's XLS report of a case with 20 layers per arch and all 16 teeth segmented: the 40 blocks
// filled into a copy of the installed template and saved. Time and peak memory. The peer is the outside
// writer (python3-xlwt, in a child process whose start counts) writing the same cells in the same
// formats into a new workbook.
#include "app/documents/reportXls.h"
#include "bench/peakMemory.h"
#include "bench/setupReportCase.h"
#include "tests/support/commandOutput.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{

using roveze_bench::reportCase;

const std::string templatePath = ROVEZE_SOURCE_DIR "/resources/exporter/template.xls";

void BM_reportXlsWrite(benchmark::State& state)
{
    reportCase c;
    exporterSettings record;
    c.toolbox.fillReportContent(record, c.upper, c.lower);
    roveze_test::tempFolder dir;
    const std::string file = dir.file("report.xls");
    bool written = false;
    for (auto _ : state)
        written = writeReportXls(record, templatePath, file);
    if (!written || record.rows.size() != 40 || std::filesystem::file_size(file) == 0)
        state.SkipWithError("the report was not written");
    state.counters["blocks"] = double(record.rows.size());
    state.counters["written"] = written ? 1.0 : 0.0;
    state.counters["kB"] = double(std::filesystem::file_size(file)) / 1024.0;
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_reportXlsWrite)->Unit(benchmark::kMillisecond);

// The same 40 blocks of 22 rows (caption, 8 titles, 16 rows of a number and 7 texts) with the template's
// kinds of format, written by the outside writer.
void BM_reportXlsPeerXlwt(benchmark::State& state)
{
    roveze_test::tempFolder dir;
    const std::string file = dir.file("peer.xls");
    const std::string command =
        "/usr/bin/python3 -c \"import sys, xlwt\n"
        "b = xlwt.Workbook(); s = b.add_sheet('Report')\n"
        "cap = xlwt.easyxf('font: bold on'); head = xlwt.easyxf('pattern: pattern solid, fore_colour dark_blue')\n"
        "num = xlwt.easyxf('borders: left thin', num_format_str='0'); txt = xlwt.easyxf('borders: left thin')\n"
        "for blk in range(40):\n"
        "    base = 16 + 22 * blk; s.write(base + 3, 0, 'Layer %d' % blk, cap)\n"
        "    for k in range(8): s.write(base + 5, k, 'Title %d' % k, head)\n"
        "    for r in range(16):\n"
        "        s.write(base + 6 + r, 0, 11 + r, num)\n"
        "        for k in range(1, 8): s.write(base + 6 + r, k, '%.3g' % (0.5 * blk + k), txt)\n"
        "b.save(sys.argv[1])\" '" + file + "'";
    bool ran = false;
    for (auto _ : state)
        roveze_test::commandOutput(command, &ran);
    if (!ran || !std::filesystem::exists(file) || std::filesystem::file_size(file) == 0)
        state.SkipWithError("the outside writer wrote no workbook");
    state.counters["written"] = ran ? 1.0 : 0.0;
    state.counters["kB"] = ran ? double(std::filesystem::file_size(file)) / 1024.0 : 0.0;
}
BENCHMARK(BM_reportXlsPeerXlwt)->Unit(benchmark::kMillisecond);

} // namespace
