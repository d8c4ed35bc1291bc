#include "main/control_files.h"

#include "console/datafile.h"
#include "console/suite.h"

namespace {

[[noreturn]] void stop(console::Console& con, const console::Failure& f, std::string_view verb,
                       std::string_view name) {
  con.fatalStop(f, std::string(verb) + " " + std::string(name));
}

}  // namespace

std::string readControlText(console::Console& con, std::string_view name) {
  try {
    console::DataReader reader(con.files().read(name));
    return reader.readString();
  } catch (const console::Failure& f) {
    stop(con, f, "reading", name);
  }
}

float readControlNumber(console::Console& con, std::string_view name) {
  try {
    console::DataReader reader(con.files().read(name));
    return reader.readFloat();
  } catch (const console::Failure& f) {
    stop(con, f, "reading", name);
  }
}

void writeControlText(console::Console& con, std::string_view name, std::string_view text) {
  try {
    con.files().replace(name, console::DataWriter().text(text).endLine().bytes());
  } catch (const console::Failure& f) {
    stop(con, f, "writing", name);
  }
}

void writeControlNumber(console::Console& con, std::string_view name, float value) {
  try {
    con.files().replace(name, console::DataWriter().number(value).endLine().bytes());
  } catch (const console::Failure& f) {
    stop(con, f, "writing", name);
  }
}

void deleteControlFile(console::Console& con, std::string_view name) {
  try {
    con.deleteFile(name);
  } catch (const console::Failure& f) {
    stop(con, f, "deleting", name);
  }
}

void installDataDirectory(console::Files& files) {
  const std::string empty = console::DataWriter().text("").endLine().bytes();
  for (const char* name : {suite::kAddressFile, suite::kCompanyFile, suite::kMenuFile,
                           suite::kStartFile, suite::kLastFileWorked})
    if (!files.exists(name)) files.replace(name, empty);
  if (!files.exists(suite::kReturnFlagFile))
    files.replace(suite::kReturnFlagFile, console::DataWriter().number(2.0f).endLine().bytes());
}
