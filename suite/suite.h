#pragma once
// What ktmain and kt777o agree on across a switch: the control files and the program names.

namespace suite {

// Written by ktmain at a fresh start, checked by kt777o before it does anything.
inline constexpr const char* kLaunchMarker = "KTLINK";

inline constexpr const char* kAddressFile = "KT1030.CXX";
inline constexpr const char* kCompanyFile = "KT1031.CXX";
inline constexpr const char* kMenuFile = "KT1032.CXX";
inline constexpr const char* kMarkerFile = "KT1033.CXX";
inline constexpr const char* kReturnFlagFile = "KT1034.CXX";
inline constexpr const char* kStartFile = "KT1035.CXX";
inline constexpr const char* kLastFileWorked = "kt1036.cxx";

inline constexpr const char* kPaymentLogProgram = "KT777o";
// What the payment log's file screen lists: the loans' logs.
inline constexpr const char* kLoanLogs = "*.log";
inline constexpr const char* kMainProgram = "KTMAIN";

}  // namespace suite
