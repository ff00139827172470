#pragma once

// True only while the main window is closing every child window (Window > Close All, or Open, New or
// Close Company): a closing document form then drops its pending edit instead of saving it.
extern bool gClosingAllForms;
