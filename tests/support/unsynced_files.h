#pragma once
// The disk's files without the syncs, for in-process journeys whose point is the figures and
// the screens, not durability: hundreds of postings would otherwise each wait on the disk.
#include "platform/disk_files.h"

namespace kt::test {

class UnsyncedFiles : public platform::DiskFiles {
 public:
  using DiskFiles::DiskFiles;

 protected:
  int osFsync(int) const override { return 0; }
};

}  // namespace kt::test
