// The set-up project file of two arches with 20 layers and 60 items each (three attachments per
// layer, every layer moving its teeth): writing it and reading it back. Target: below 100 ms each way.
#include "app/setup/setupProjectFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

const unsigned LAYERS = 20;
const unsigned ITEMS_PER_LAYER = 3;

using globalManipulatorState = vsLayerDescriptor::globalManipulatorState;

globalManipulatorState moved(float dx)
{
    globalManipulatorState state;
    state.rigidTranslate(RIR::MATH::point3<float>(dx, 0.0f, 0.0f));
    return state;
}

void fill(SETUP_PROJECT::workingSetups& setups)
{
    for (virtualSetupDescriptor& setup : setups)
        for (unsigned k = 0; k < LAYERS; ++k)
        {
            setup.layers.emplace_back();
            vsLayerDescriptor& layer = setup.layers.back();
            layer.caption = L"Layer " + std::to_wstring(k + 1);
            for (unsigned t = 0; t < 16; ++t)
                layer.toothManipulatorState[t] = moved(0.1f * float(k + t));
            for (unsigned i = 0; i < ITEMS_PER_LAYER; ++i)
            {
                layer.attachments.emplace_back();
                attachmentDescriptor& item = layer.attachments.back();
                item.fileName = "rect.am";
                item.group = 0;
                item.index = i;
                item.placement = moved(0.2f * float(i));
                item.traMatrix[3][0] = 0.2f * float(i);
            }
        }
}

std::string scratchPath()
{
    return "/tmp/bench_vsproj_" + std::to_string(getpid()) + ".vsProj";
}

void BM_saveProject(benchmark::State& state)
{
    SETUP_PROJECT::workingSetups setups;
    fill(setups);
    const std::string path = scratchPath();
    bool written = true;
    for (auto _ : state)
        written = SETUP_PROJECT::writeToFile(path, nullptr, setups) && written;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!written || !file || file.tellg() <= 0)
        state.SkipWithError("the project was not written");
    std::remove(path.c_str());
}
BENCHMARK(BM_saveProject)->Unit(benchmark::kMillisecond);

void BM_openProject(benchmark::State& state)
{
    SETUP_PROJECT::workingSetups setups;
    fill(setups);
    const std::string path = scratchPath();
    if (!SETUP_PROJECT::writeToFile(path, nullptr, setups))
    {
        state.SkipWithError("the project could not be written");
        return;
    }
    bool read = true;
    std::size_t layers = 0, items = 0;
    for (auto _ : state)
    {
        SETUP_PROJECT::workingSetups opened;
        read = SETUP_PROJECT::readFromFile(path, opened) && read;
        layers = opened[1].layers.size();
        items = layers ? opened[1].layers.back().attachments.size() : 0;
    }
    if (!read || layers != LAYERS || items != ITEMS_PER_LAYER)
        state.SkipWithError("the project did not come back with its layers and items");
    std::remove(path.c_str());
}
BENCHMARK(BM_openProject)->Unit(benchmark::kMillisecond);

} // namespace
