#pragma once
// The launch marker (KT1033.CXX) belongs to every run of ktmain in the data directory, and to
// the kt777o each one switches to: each holds a shared lock on it while it runs, and the last
// ktmain to leave is the one that deletes the marker. A second user's ktmain leaving thus no
// longer takes the marker from under a kt777o that still runs.
#include <filesystem>

namespace suite {

// Takes this run's shared hold (again); a directory where no lock can be had holds nothing.
void holdRun(const std::filesystem::path& dir);
// Gives this run's hold up, as a switch to the other program does.
void releaseRun();
// Gives this run's hold up; true when no other run holds one (or none can be known), and then
// keeps new runs out until the process ends.
bool lastRunLeaving(const std::filesystem::path& dir);
// After lastRunLeaving: true only when it was known to be alone (a lock was had), so what runs
// leave half-made in the directory is no other run's in the making.
bool leftAlone();

}  // namespace suite
