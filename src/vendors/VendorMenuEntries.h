#pragma once

// The menu items of the vendors area, and the vendor buttons of other areas' windows.
namespace VendorMenuEntries {
void Install();
}
