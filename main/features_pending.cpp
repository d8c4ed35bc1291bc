// Features whose screens are not built yet go straight back to the redrawn main menu.
#include "main/features.h"

Next runMagic(console::Console&, MainState&) { return Next::MainMenu; }
