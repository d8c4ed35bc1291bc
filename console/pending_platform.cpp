// Stand-ins for the terminal device, dump and printer until they land.
#include "console/console.h"
#include "console/number_text.h"
#include "console/terminal.h"
namespace console {
// Empty, but it must be a complete type here: TerminalDevice owns it through a smart pointer, and
// the constructor and destructor below need the full type to delete it.
struct TerminalDevice::Impl {};
std::string screenDump(const Screen&, std::string_view, std::uint64_t) { return {}; }
std::unique_ptr<Printer> printerFromEnvironment(const std::string&) { return std::make_unique<CapturePrinter>(); }
TerminalDevice::TerminalDevice(std::optional<std::string>) {}
TerminalDevice::~TerminalDevice() {}
void TerminalDevice::present(const Screen&) {}
// Reports no key at once, without sleeping for the given wait.
std::optional<std::string> TerminalDevice::readKey(std::chrono::milliseconds) { return {}; }
void TerminalDevice::pause(std::chrono::milliseconds) {}
void TerminalDevice::beep() {}
void TerminalDevice::release() {}
void TerminalDevice::handOver() {}
std::string TerminalDevice::userModes() const { return {}; }
}
