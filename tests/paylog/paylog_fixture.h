#pragma once
// kt777o started the way ktmain leaves it: control files installed and the launch marker set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

namespace kt::test {

class PaylogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.installControlFiles();
    h.writeFile("KT1033.CXX", "KTLINK\r\n");
    h.setDate(1994, 3, 15);
  }
  void TearDown() override { EXPECT_EQ(h.escaped(), ""); }

  void start(const std::string& lastFile = "") {
    h.writeFile("kt1036.cxx", line(lastFile));
    h.start("kt777o");
  }
  // From the name entry: a new loan set up and accepted, at the date question.
  void setUpNewLoan(const std::string& name, const std::string& terms) {
    h.type(name + "\r");
    h.type("n");
    h.type(terms);
    h.type("a");
  }
  // A loan of 100,000 at 10 % for 360 months written as kt777o writes it.
  void writeLoan(const std::string& name, const std::string& balanceLines) {
    h.writeFile(name + ".DAT", "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n");
    h.writeFile(name + ".BAL", balanceLines);
  }
  bool hintRowClear() const { return h.at(23, 10, 60) == rep(60, 255); }

  Harness h;
};

// The eight items of a log line at their zones: each item starts at the next 14-column zone.
inline std::string logLine(const std::vector<std::string>& numbers, const std::string& date) {
  std::string out;
  for (const std::string& n : numbers) {
    out += n + " ";
    out.append((out.size() / 14 + 1) * 14 - out.size(), ' ');
  }
  return out + date + "\r\n";
}

}  // namespace kt::test
