/*
 * Times number formatting in memory, a full picture row and then a lone number in each
 * floating-point width, without a screen or printer.
 */
#include <benchmark/benchmark.h>

#include <array>

#include "console/number_text.h"
#include "console/picture.h"

namespace {

// One detail row of the amortization schedule on the screen.
void BM_AmortizationRow(benchmark::State& state) {
  const char* const picture =
      " ###   ##/##  ##,###.## ##,###,###.##  ##,###.## ##,###,###.## ##,###,###.##";
  // One item for each number field, in order: 5 and 93 fill the two sides of ##/##.
  const std::array<console::PictureItem, 8> items = {
      console::PictureItem(12.0f),    console::PictureItem(5.0f),
      console::PictureItem(93.0f),    console::PictureItem(691.32f),
      console::PictureItem(8465.75),  console::PictureItem(186.25f),
      console::PictureItem(2269.05),  console::PictureItem(97730.95)};
  for (auto _ : state) {
    std::string row = console::formatPicture(picture, items);
    benchmark::DoNotOptimize(row);
  }
}
BENCHMARK(BM_AmortizationRow);

void BM_NumberTextFloat(benchmark::State& state) {
  float value = 1234.565f;
  for (auto _ : state) {
    // The compiler must assume this changes value, so it can't compute the text once ahead of the
    // loop.
    benchmark::DoNotOptimize(value);
    std::string text = console::numberText(value);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_NumberTextFloat);

void BM_NumberTextDouble(benchmark::State& state) {
  // The type picks the overload: a float here would time the same conversion as above.
  double value = 123456.789012;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    std::string text = console::numberText(value);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_NumberTextDouble);

}  // namespace
