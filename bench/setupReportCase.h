// A case for the set-up report benchmarks: 20 layers per arch, all 16 teeth of both arches segmented,
// each layer's teeth placed and one reduction per layer.
#pragma once

#include "app/setup/gwToothToolbox.h"
#include "tests/app/setup/reportFixture.h"

namespace roveze_bench
{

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
                vsLayerDescriptor& layer = report_test::addLayer(setup, L"Layer " + std::to_wstring(n + 1));
                for (unsigned k = 0; k < 16; ++k)
                    report_test::place(layer, k, 0.5f * float(n), 0.25f * float(k), -1.0f, 0.1f * float(n), 0.0f, 0.05f);
                report_test::reduce(layer, n % 15, n % 15 + 1, 0.25f);
            }
        }
        toolbox.setApplication(&app);
    }
    report_test::reportApplication app;
    virtualSetupDescriptor upper, lower;
    gwToothToolbox toolbox;
};

} // namespace roveze_bench
