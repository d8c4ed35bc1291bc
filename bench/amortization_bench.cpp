#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/harness.h"

namespace {

// The answers of a 480-month schedule up to the printer question. The first schedule of a run
// asks about February 29ths; the later ones (mode "P") do not.
const std::string kFirstAnswers = "n\r100000\r10\r480\rjan\r1995\r\r\r\r";
const std::string kLaterAnswers = "n\r100000\r10\r480\rjan\r1995\r\r\r";

// A printed 480-month schedule, from the printer question to "Another Schedule? (Y/N)".
void BM_PrintedSchedule480Months(benchmark::State& state) {
  kt::test::Harness h;
  h.installControlFiles();
  h.start();
  h.type("A");
  h.type(kFirstAnswers);
  for (auto _ : state) {
    h.type("y");
    state.PauseTiming();
    if (h.at(23, 5, 23) != "Another Schedule? (Y/N)") {
      state.SkipWithError("the schedule did not reach its closing question");
      break;
    }
    h.type("y");
    h.type(kLaterAnswers);
    state.ResumeTiming();
  }
}
// A fixed count: the harness keeps every printed byte (about 40 KB a schedule).
BENCHMARK(BM_PrintedSchedule480Months)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
