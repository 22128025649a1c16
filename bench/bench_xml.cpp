// The XML document tree read from text, printed back and freed, against the parser doing the same
// with the same bytes in the same iteration; and many children linked to and unlinked from one
// scene-graph node.
#include "engine/io/xmlDocument.h"
#include "engine/renderer/node.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using RIR::IO::XML::xmlDocument;

namespace
{

// Processor time of this single-threaded program: on a busy machine wall time mostly measures the
// other programs.
double now()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

std::string printed(const TiXmlNode& document)
{
    std::ostringstream out;
    out << document;
    return out.str();
}

// Under parent, a binary tree of the given depth below it (2^depth - 1 elements), or with depth 0
// count siblings.
void grow(TiXmlNode& parent, int depth, int siblings)
{
    const int count = depth > 0 ? 2 : siblings;
    for (int i = 0; i < count; ++i)
    {
        TiXmlElement* e = new TiXmlElement(depth > 0 ? "n" : "a");
        e->SetAttribute("i", i);
        parent.LinkEndChild(e);
        if (depth > 1)
            grow(*e, depth - 1, 0);
    }
}

// The text of a document of about a million elements, in the parser's own printing (so that a
// faithful round trip gives it back byte for byte): 0 all siblings under one root, 1 a tree 20 deep.
const std::string& documentText(int shape)
{
    static std::string texts[2];
    std::string& text = texts[shape];
    if (text.empty())
    {
        TiXmlDocument d;
        TiXmlElement* root = new TiXmlElement("ROOT");
        d.LinkEndChild(root);
        if (shape == 0)
            grow(*root, 0, 1000000);
        else
            grow(*root, 19, 0);
        text = printed(d);
    }
    return text;
}

// One iteration reads, prints and frees the document tree; then the parser parses, prints and frees the
// same text. The time is the tree's processor time; ratio is the tree's time over the parser's.
void xmlRoundTrip(benchmark::State& state)
{
    const std::string& text = documentText(static_cast<int>(state.range(0)));
    double read = 0, write = 0, freed = 0, parser = 0;
    for (auto _ : state)
    {
        const auto t0 = now();
        auto doc = std::make_unique<xmlDocument>();
        if (!doc->readFrom(text))
            state.SkipWithError("cannot read");
        const auto t1 = now();
        if (doc->writeTo() != text)
            state.SkipWithError("printed text differs");
        const auto t2 = now();
        doc.reset();
        const auto t3 = now();
        {
            TiXmlDocument parsed;
            parsed.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
            if (parsed.Error() || printed(parsed).size() != text.size())
                state.SkipWithError("parser round trip differs");
        }
        const auto t4 = now();
        read += t1 - t0;
        write += t2 - t1;
        freed += t3 - t2;
        parser += t4 - t3;
        state.SetIterationTime(t3 - t0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = read / n * 1e3;
    state.counters["write_ms"] = write / n * 1e3;
    state.counters["free_ms"] = freed / n * 1e3;
    state.counters["parser_ms"] = parser / n * 1e3;
    state.counters["ratio"] = (read + write + freed) / parser;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(xmlRoundTrip)
    ->ArgName("deep")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// n children linked to one node and unlinked again: 0 front first, 1 back first, 2 by destroying them.
void sceneChildren(benchmark::State& state)
{
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const int order = static_cast<int>(state.range(1));
    for (auto _ : state)
    {
        RIR::SG::node parent;
        auto children = std::make_unique<std::vector<RIR::SG::node>>(n);
        for (RIR::SG::node& c : *children)
            c.connect(&parent, false);
        if (order == 0)
            for (RIR::SG::node& c : *children)
                c.disconnect(&parent);
        else if (order == 1)
            for (auto it = children->rbegin(); it != children->rend(); ++it)
                it->disconnect(&parent);
        else
            children.reset();
        if (!parent.isLeaf())
            state.SkipWithError("children left");
    }
    // Linking, looked at once: the parent holds every child.
    {
        RIR::SG::node parent;
        std::vector<RIR::SG::node> children(n);
        for (RIR::SG::node& c : children)
            c.connect(&parent, false);
        if (parent.getSlavesCount() != int(n) || !children.back().isConnectTo(&parent))
            state.SkipWithError("children were not linked");
        for (RIR::SG::node& c : children)
            c.disconnect(&parent);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(sceneChildren)
    ->ArgNames({"children", "order"})
    ->ArgsProduct({{10000, 100000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

} // namespace
