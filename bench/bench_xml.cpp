// The XML drawing document (the walker's job 1) of a drawing of 10,000 line
// records, beside a raw loop that builds the same 10,000 Line elements with
// their attributes straight through pugixml. Target: within 3 times the raw
// loop (median ratio).
#include "LinePages.h"
#include "PairedRatio.h"

#include "control/store/cModSxd.h"
#include "control/xml/cAnalyze.h"
#include "platform/xml/Xml.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <charconv>
#include <cstdint>
#include <vector>

namespace {

constexpr int kXmlBenchLines = 10000;

// The members initialise in the order they are declared, and LinePages takes d, so d must stay
// ahead of pages.
struct XmlBench {
    DrawingInstance d;
    std::vector<std::vector<uint8_t>> pages = LinePages(d, kXmlBenchLines);
    size_t Export()
    {
        // Counting the Line nodes by their path is part of the timed work, along with the walk and
        // the building of the document.
        return WalkLinePages(d, pages, 1)->XMLExport()->DocumentElement().SelectNodes("Drawings/Drawing/Line").size();
    }
    static size_t Raw()
    {
        // The document is local, so each call also pays for freeing its 10,000 elements.
        pugi::xml_document doc;
        pugi::xml_node drawing = doc.append_child("KELO").append_child("Drawings").append_child("Drawing");
        const auto number = [](pugi::xml_node& e, const char* name, float v) {
            char text[64];
            // std::to_chars writes no terminating zero, so one byte is held back for it. Fixed
            // format without a precision gives the shortest digits that read back as the same
            // float: 4.25f becomes 4.25 and 2 becomes 2.
            const auto r = std::to_chars(text, text + sizeof text - 1, v, std::chars_format::fixed);
            *r.ptr = 0;
            e.append_attribute(name).set_value(text);
        };
        const auto whole = [](pugi::xml_node& e, const char* name, int v) {
            char text[16];
            const auto r = std::to_chars(text, text + sizeof text - 1, v);
            *r.ptr = 0;
            e.append_attribute(name).set_value(text);
        };
        for (int i = 0; i < kXmlBenchLines; ++i) {
            pugi::xml_node e = drawing.append_child("Line");
            whole(e, "Handle", i + 1);
            e.append_attribute("Key").set_value("");
            whole(e, "Layer", 0), whole(e, "Color", 1), whole(e, "Width", 1), whole(e, "Style", 0);
            whole(e, "zOrder", 0);
            number(e, "Elevation3D", 0), number(e, "Height3D", 0);
            number(e, "x1", 1.5f), number(e, "y1", 2), number(e, "z1", 0);
            number(e, "x2", 3), number(e, "y2", 4.25f), number(e, "z2", 0);
            e.append_child("Properties");
        }
        // Only direct children of Drawing count; the Properties nodes lie one level deeper, so the
        // result is 10,000.
        return static_cast<size_t>(std::distance(drawing.children().begin(), drawing.children().end()));
    }
};

void ExportBesideRaw(benchmark::State& state)
{
    XmlBench b;
    // Both sides run once untimed, and a ratio is taken only if each made all 10,000 lines.
    if (b.Export() != kXmlBenchLines || XmlBench::Raw() != kXmlBenchLines) {
        state.SkipWithError("the counts differ");
        return;
    }
    PairedRatio pairs;
    // Each pass times the two jobs back to back, so a change in the machine's load tends to touch
    // both.
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        benchmark::DoNotOptimize(b.Export());
        const double job = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        benchmark::DoNotOptimize(XmlBench::Raw());
        pairs.Add(state, job, PairedRatio::SecondsSince(start));
    }
    pairs.Report(state, "export_ms", "raw_ms");
}

} // namespace

// Manual time keeps the library's own clock, which would span both jobs together, out of the
// reported figure.
BENCHMARK(ExportBesideRaw)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
