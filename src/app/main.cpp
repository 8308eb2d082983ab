// The program's entry point: the toolkit creates the application object.
#include "app/TaviruneApp.h"

wxIMPLEMENT_APP(TaviruneApp);
