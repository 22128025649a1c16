// The scanner's data.xml of 500 objects (50 groups of 10 arches, each arch with two further parts)
// read into the load-models tree on a headless window: parsing, walking and making the 550 items with
// their file lists, and the same with arches filtered out (the 50 group items only). TinyXML parsing
// the same file and walking it is the yardstick. Each run adds its items to a fresh tree view; the views are not erased (erasing is the
// list teardown's own benchmark).
#include "common/case/lmTree.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/treeview.h"
#include "tests/support/panelHost.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <string>

namespace
{

const int GROUPS = 50;
const int OBJECTS_PER_GROUP = 10;

struct scanFolder
{
    roveze_test::tempFolder folder;
    scanFolder()
    {
        std::string xml = "<?xml version=\"1.0\"?>\n<root>\n";
        for (int g = 0; g < GROUPS; ++g)
        {
            xml += "  <GROUP Caption=\"Patient " + std::to_string(g) + "\">\n";
            for (int o = 0; o < OBJECTS_PER_GROUP; ++o)
            {
                const std::string n = std::to_string(g * OBJECTS_PER_GROUP + o);
                xml += "    <ARC Caption=\"Arch " + n + "\" FileName=\"arch" + n + ".ply\" CrownSet=\"" +
                       std::to_string(o % 2) + "\">\n      <PART FileName=\"arch" + n +
                       "b.ply\"/>\n      <PART FileName=\"arch" + n + "c.ply\"/>\n    </ARC>\n";
            }
            xml += "  </GROUP>\n";
        }
        xml += "</root>\n";
        roveze_test::writeBytes(folder.file("data.xml"), xml);
    }
};

// range(0): 1 makes the items, 0 filters arches out (parsing and walking alone).
void readIntoTree(benchmark::State& state)
{
    scanFolder data;
    roveze_test::panelHost& host = *new roveze_test::panelHost(800, 800);
    host.app.settingsObject.setZelvarFolderData(data.folder.path());
    std::size_t items = 0, arches = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        RIR::GUI::treeview* view = host.gui().addTreeview();
        RIR::GUI::item* root = host.gui().addItem();
        view->addItem(root, false);
        lmTree& tree = *new lmTree;
        tree.init(&host.app, &host.gui());
        tree.treeView = view;
        tree.rootItem = root;
        tree.showArch.setValue(state.range(0) != 0);
        state.ResumeTiming();
        tree.openZelvarTreeData();
        items = root->getItemCount();
        arches = items ? root->getChildItemAtIndex(0)->getItemCount() : 0;
    }
    // A group item each; with the arches shown each holds its ten.
    if (items != GROUPS || arches != (state.range(0) != 0 ? OBJECTS_PER_GROUP : 0))
        state.SkipWithError("the tree does not show the groups and their arches");
    state.counters["groups"] = double(items);
}
BENCHMARK(readIntoTree)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);

// Counts the elements with a "FileName" below e, as the tree's walk visits them.
int countFiles(const TiXmlElement* e)
{
    int files = e->Attribute("FileName") ? 1 : 0;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        files += countFiles(c);
    return files;
}

void tinyxmlParseAndWalk(benchmark::State& state)
{
    scanFolder data;
    int files = 0;
    for (auto _ : state)
    {
        TiXmlDocument document;
        document.LoadFile(data.folder.file("data.xml").c_str());
        files = document.RootElement() ? countFiles(document.RootElement()) : 0;
        benchmark::DoNotOptimize(files);
    }
    // Each arch and its two parts.
    if (files != 3 * GROUPS * OBJECTS_PER_GROUP)
        state.SkipWithError("TinyXML did not read every file name");
    state.counters["files"] = double(files);
}
BENCHMARK(tinyxmlParseAndWalk)->Unit(benchmark::kMillisecond);

} // namespace
