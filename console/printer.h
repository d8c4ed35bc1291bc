#pragma once
// Where printer output goes.
#include <memory>
#include <string>
#include <string_view>

namespace console {

class Printer {
 public:
  virtual ~Printer() = default;
  // Bytes unchanged. Throws Failure("Device fault") when the printer cannot take them.
  virtual void send(std::string_view bytes) = 0;
  // End of the run: close the device or the command's pipe.
  virtual void close() {}
};

// The printer named by KT_PRINTER: a file or device appended to, or "|command args" run
// without a shell with the stream on its standard input; LPT1.PRN in `dir` when unset.
std::unique_ptr<Printer> printerFromEnvironment(const std::string& dir);

}  // namespace console
