#pragma once

// The start routine.
namespace Main_Access {

// Checks that new.sql is there (else says so and ends at once, before any window exists), loads the main
// window, shows the splash, shows the main window and runs the event loop. Returns the exit code.
int Main();

// The message when new.sql is missing.
extern const char* const kMissingBasicFile;

} // namespace Main_Access
