/*
 * Fills a directory with the suite's control files and tells whether a directory has ever been
 * given them. Both work from the names in suite/suite.h.
 */
#include "suite/data_directory.h"

#include "console/datafile.h"
#include "suite/suite.h"

namespace suite {

void installDataDirectory(console::Files& files) {
  const std::string empty = console::DataWriter().text("").endLine().bytes();
  // The marker file is not created here, though isDataDirectory accepts it as a sign.
  for (const char* name : {kAddressFile, kCompanyFile, kMenuFile,
                           kStartFile, kLastFileWorked})
    if (!files.exists(name)) files.replace(name, empty);
  if (!files.exists(kReturnFlagFile))
    files.replace(kReturnFlagFile, console::DataWriter().number(2.0f).endLine().bytes());
}

bool isDataDirectory(const console::Files& files) {
  // One name is enough, so a directory that lost some of its files still passes.
  for (const char* name : {kAddressFile, kCompanyFile, kMenuFile, kMarkerFile, kReturnFlagFile,
                           kStartFile, kLastFileWorked})
    if (files.exists(name)) return true;
  return false;
}

std::string notADataDirectory(const std::string& dir) {
  return dir + " is not a data directory of the loan suite (no " + kStartFile +
         "); prepare it with 'ktsetup " + dir + "' or set KT_DATA";
}

}  // namespace suite
