// Windows, dialogs and controls of the class library (on top of the core).
#pragma once
#include <afx.h>
#include <afx/AfxMessageBox.h>
