#pragma once

// The menu items of the invoice and sales memo windows.
namespace SalesMenuEntries {
void Install();
}
