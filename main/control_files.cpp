/*
 * Reads, writes and deletes control files that hold one value each: a reader decodes the first
 * string or number of the file, and a writer replaces the file with one value and a line end.
 * Every operation runs as a step inside orStop, so callers get either their result or the
 * program's fatal stop and need no error handling of their own.
 */
#include "main/control_files.h"

#include "console/datafile.h"
#include "suite/suite.h"

namespace ktmain {
namespace {

// Runs `step`; a failure of it is the fatal error stop, naming what was being done to `name`.
template <class Step>
auto orStop(console::Console& con, std::string_view verb, std::string_view name, Step&& step) {
  try {
    return step();
  } catch (const console::Failure& f) {
    // No value is returned on this path, so the steps that read rely on fatalStop not coming back.
    // The place passed to it reads, for example, "reading kt1032.cxx".
    con.fatalStop(f, std::string(verb) + " " + std::string(name));
  }
}

}  // namespace

std::string readControlText(console::Console& con, std::string_view name) {
  return orStop(con, "reading", name,
                [&] { return console::DataReader(con.files().read(name)).readString(); });
}

float readControlNumber(console::Console& con, std::string_view name) {
  return orStop(con, "reading", name,
                [&] { return console::DataReader(con.files().read(name)).readFloat(); });
}

void writeControlText(console::Console& con, std::string_view name, std::string_view text) {
  orStop(con, "writing", name, [&] {
    con.files().replace(name, console::DataWriter().text(text).endLine().bytes());
  });
}

void writeUnsyncedControlText(console::Console& con, std::string_view name, std::string_view text) {
  orStop(con, "writing", name, [&] {
    con.files().replaceUnsynced(name, console::DataWriter().text(text).endLine().bytes());
  });
}

void writeControlNumber(console::Console& con, std::string_view name, float value) {
  orStop(con, "writing", name, [&] {
    con.files().replace(name, console::DataWriter().number(value).endLine().bytes());
  });
}

void deleteControlFile(console::Console& con, std::string_view name) {
  orStop(con, "deleting", name, [&] { con.deleteFile(name); });
}

}  // namespace ktmain
