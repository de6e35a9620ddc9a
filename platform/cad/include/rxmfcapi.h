// The host's windows as class-library objects.
#pragma once

class CWnd;

// The host's main frame window; null while no window layer has registered it (see
// gm/CadHost.h). Its window handle is adsw_acadMainWnd().
CWnd* acedGetAcadFrame();
