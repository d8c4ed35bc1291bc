#pragma once
// The suite's own files as an output of the companions must never take their place.
#include <filesystem>

namespace suite {

// Whether `path` (its links followed) names a file of a data directory: a lock or temporary
// file of the suite anywhere; a control file (KT1030.CXX-KT1035.CXX, kt1036.cxx), the printer
// file (LPT1.PRN) or a loan file (NAME.DAT, NAME.BAL, NAME.LOG) in a data directory, that is a
// directory holding a control file or a lock file of the suite; a loan file beside another
// file of the same loan. Letter case is ignored, as the programs ignore it. Whether the file
// exists yet does not matter: a new one would be taken for the suite's.
bool isSuiteFile(const std::filesystem::path& path);

}  // namespace suite
