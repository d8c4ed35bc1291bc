// The suite's own printouts on pages: a 360-month schedule on sheets of 53 lines (its
// skip-over-perforation of 13) and a log report on sheets of 66, each line the stream's text,
// and the two in one printer file.
#include <gtest/gtest.h>

#include "print/stream.h"
#include "tests/print/print_tools.h"
#include "tests/print/suite_streams.h"

namespace {

using print_test::lines;
using print_test::streamLines;

// The lines cut into pages of `perPage`, trailing blank lines of each removed.
std::vector<std::vector<std::string>> chunked(const std::vector<std::string>& l, std::size_t perPage) {
  std::vector<std::vector<std::string>> out;
  for (std::size_t at = 0; at < l.size(); at += perPage) {
    std::vector<std::string> page(l.begin() + static_cast<std::ptrdiff_t>(at),
                                  l.begin() + static_cast<std::ptrdiff_t>(std::min(l.size(), at + perPage)));
    while (!page.empty() && page.back().empty()) page.pop_back();
    out.push_back(page);
  }
  return out;
}

TEST(PrintedStreams, A360MonthScheduleOnSheetsOf53Lines) {
  const std::string stream = print_test::printedSchedule(360);
  ASSERT_FALSE(stream.empty());
  const std::vector<std::string> text = streamLines(stream);
  // The stream ends in its form feed; what comes before it fills the sheets.
  ASSERT_EQ(text.back(), "\f");
  const std::vector<std::string> body(text.begin(), text.end() - 1);
  ASSERT_EQ(body.size(), 419u);  // 13 heading lines, 360 rows, 30 year rules, 16 closing lines
  const auto expected = chunked(body, 53);

  const std::vector<print::Page> pages = print::paginate(stream);
  ASSERT_EQ(pages.size(), 8u);
  for (std::size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(lines(pages[p]), expected[p]) << "page " << p + 1;
  EXPECT_EQ(lines(pages[0])[0], "");  // the line of ESC "N"
  EXPECT_EQ(lines(pages[0])[1], "   Amortization Schedule prepared by:  Bürgerbank");
  // 13 heading lines, 37 rows and the rules after three Decembers fill the first sheet.
  EXPECT_EQ(lines(pages[1])[0].substr(0, 14), "    38    2/98");
  EXPECT_EQ(lines(pages[7]).back(), "                                          Total unpaid balance =          0.00");

  // A second schedule of the same run starts on a sheet of its own, one line lower: the
  // form feed's own line end comes before its ESC "N".
  const std::vector<print::Page> two = print::paginate(stream + stream);
  ASSERT_EQ(two.size(), 16u);
  for (std::size_t p = 0; p < 8; ++p) EXPECT_EQ(lines(two[p]), expected[p]) << "page " << p + 1;
  std::vector<std::string> shifted = {""};
  shifted.insert(shifted.end(), body.begin(), body.end());
  const auto second = chunked(shifted, 53);
  for (std::size_t p = 0; p < 8; ++p) EXPECT_EQ(lines(two[8 + p]), second[p]) << "page " << 9 + p;
}

TEST(PrintedStreams, ALogReportOnSheetsOf66Lines) {
  const std::string stream = print_test::printedLogReport(120);
  ASSERT_FALSE(stream.empty());
  const std::vector<std::string> text = streamLines(stream);
  ASSERT_EQ(text.size(), 127u);  // 7 heading lines and a line a payment, no page eject
  const std::vector<print::Page> pages = print::paginate(stream);
  ASSERT_EQ(pages.size(), 2u);
  const auto expected = chunked(text, 66);
  EXPECT_EQ(lines(pages[0]), expected[0]);
  EXPECT_EQ(lines(pages[1]), expected[1]);
  EXPECT_EQ(lines(pages[0])[0], "   JOSÉ MÜLLER, Mortgagee");
  EXPECT_EQ(lines(pages[1]).size(), 61u);
  EXPECT_EQ(lines(pages[1]).back().substr(0, 20), "  120  12/15/04  10.");
}

TEST(PrintedStreams, ALogReportAfterAScheduleKeepsTheSchedulesClosingMargin) {
  // Both appended to one printer file: the schedule's closing ESC "N6" (54 lines) is still set
  // when the report comes, so the report runs on sheets of 12 lines, as it did on the printer.
  const std::string schedule = print_test::printedSchedule(360), report = print_test::printedLogReport(120);
  ASSERT_FALSE(schedule.empty());
  ASSERT_FALSE(report.empty());
  const std::vector<print::Page> alone = print::paginate(schedule), both = print::paginate(schedule + report);
  ASSERT_EQ(alone.size(), 8u);
  ASSERT_EQ(both.size(), 19u);
  for (std::size_t p = 0; p < 8; ++p) EXPECT_EQ(lines(both[p]), lines(alone[p])) << "page " << p + 1;
  std::vector<std::string> text = {""};  // the line end after the schedule's form feed
  for (const std::string& l : streamLines(report)) text.push_back(l);
  const auto expected = chunked(text, 12);
  ASSERT_EQ(expected.size(), 11u);
  for (std::size_t p = 0; p < 11; ++p) EXPECT_EQ(lines(both[8 + p]), expected[p]) << "page " << 9 + p;
}

}  // namespace
