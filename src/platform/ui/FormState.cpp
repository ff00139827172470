#include "platform/ui/FormState.h"

bool gClosingAllForms = false;
