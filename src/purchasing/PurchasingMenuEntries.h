#pragma once

// The purchase order and receiving windows' menu items.
namespace PurchasingMenuEntries {
void Install();
}
