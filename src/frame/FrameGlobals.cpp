#include "frame/FrameGlobals.h"
#include "frame/FrameHooks.h"

Main_Menu* gMainForm = nullptr;
QString gCompanyText;
QString gHelpFile;
FrameHooks* gFrameHooks = nullptr;
