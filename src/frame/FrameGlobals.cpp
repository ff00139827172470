#include "frame/FrameGlobals.h"
#include "frame/FrameHooks.h"

Main_Menu* gMainForm = nullptr;
QString gCompanyText;
QString gCreatedByUser;
QString gNewDocNumber;
QString gHelpFile;
FrameHooks* gFrameHooks = nullptr;
