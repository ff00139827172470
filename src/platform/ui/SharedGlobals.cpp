/*
 * Defines two strings shared across the program, both empty at start.
 */
#include "platform/ui/SharedGlobals.h"

QString gCreatedByUser;
QString gNewDocNumber;
