#include <gtest/gtest.h>

#include <string>

#include "suite/failure_row.h"

namespace {

// The row holds a blank, the text and "  Press a key." in 80 columns: a long failure gives way
// at its end so that what it means stays, else the row's end gives way; the key always stays.
TEST(FailureRow, ALongFailureIsCutAtItsEndSoTheMeaningAndTheKeyStay) {
  struct Case {
    const char* subject;
    std::string failure;
    std::string meaning;
    std::string shown;
  };
  const Case cases[] = {
      {"SMITH.LOG", "Disk full", "The payment was NOT posted.",
       "SMITH.LOG: Disk full. The payment was NOT posted."},
      {"Printer", "Device fault printing to /tmp/rev/printer-fifo", "The log was not printed whole.",
       "Printer: Device fault printing t~. The log was not printed whole."},
      // The system's own words stay whole: the row's end gives way before the key.
      {"DTRUNC.DAT line 4", "Input past end of file", "Not opened; mend or delete it.",
       "DTRUNC.DAT line 4: Input past end of file. Not opened; mend or d~"},
      {"kt1036.cxx", "Device fault", "Posted; the last file worked was not kept.",
       "kt1036.cxx: Device fault. Posted; the last file worked was not k~"},
      {"A-VERY-LONG-SUBJECT-NAME-THAT-TAKES-ROOM", "Disk full",
       "The payment was NOT posted, and more words.",
       "A-VERY-LONG-SUBJECT-NAME-THAT-TAKES-ROOM: Disk full. The payment~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    const std::string text = suite::fittedFailureText(c.subject, c.failure, c.meaning);
    EXPECT_EQ(text, c.shown);
  }
  for (const Case& c : cases) {
    // Every row keeps its key: the text leaves room for it.
    const std::string text = suite::fittedFailureText(c.subject, c.failure, c.meaning);
    EXPECT_LE(1 + text.size() + std::string("  Press a key.").size(), 80u) << c.subject;
  }
  const std::string cut = suite::fittedFailureText(
      "Printer", "Device fault printing to /tmp/rev/printer-fifo", "The log was not printed whole.");
  EXPECT_EQ(1 + cut.size() + std::string("  Press a key.").size(), 80u);
}

}  // namespace
