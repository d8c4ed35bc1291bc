#include <benchmark/benchmark.h>

#include <string>

#include "print/pdf.h"
#include "print/stream.h"
#include "tests/print/suite_streams.h"

namespace {

// A printed 480-month schedule's stream (ktmain in-process) to the bytes of its PDF: the
// pages laid out, the font loaded and subset, every glyph placed.
void BM_Schedule480MonthsToPdf(benchmark::State& state) {
  const std::string stream = print_test::printedSchedule(480);
  if (stream.empty()) {
    state.SkipWithError("the schedule did not print");
    return;
  }
  std::size_t bytes = 0, pages = 0;
  for (auto _ : state) {
    const auto laidOut = print::paginate(stream);
    const std::string pdf = print::renderPdf(laidOut, print::kLetter);
    benchmark::DoNotOptimize(pdf.data());
    bytes = pdf.size();
    pages = laidOut.size();
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Schedule480MonthsToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
