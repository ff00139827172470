#pragma once
// The vendor check moved to the posting layer, where purchasing and payments both reach it.
#include "posting/VendorCheck.h"
