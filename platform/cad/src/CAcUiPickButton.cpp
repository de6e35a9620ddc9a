/*
 * A button class whose AutoLoad does nothing but report success.
 */
#include <acui.h>

IMPLEMENT_DYNAMIC(CAcUiPickButton, CButton)

BOOL CAcUiPickButton::AutoLoad() { return TRUE; }
