#pragma once
// The printers of the machine: a file or device appended to, or a command fed on its input.
#include <chrono>
#include <memory>
#include <string>

#include "console/printer.h"

namespace platform {

// How long a printer that takes no byte at all may keep the program waiting.
inline constexpr std::chrono::milliseconds kPrinterStallLimit{10'000};

// The printer named by KT_PRINTER: a file or device appended to, or "|command args" run
// without a shell with the stream on its standard input; LPT1.PRN in `dir` when unset. Nothing
// waits for ever: a FIFO or device is opened without blocking (one without a reader is a
// Device fault), and a write that makes no progress for `stallLimit` is a Device fault.
std::unique_ptr<console::Printer> printerFromEnvironment(const std::string& dir,
                                                std::chrono::milliseconds stallLimit =
                                                    kPrinterStallLimit);

}  // namespace platform
