/*
 * Holds only the out-of-line definition of CAcadFunc's virtual destructor.
 */
#include "AcadFunc.h"

CAcadFunc::~CAcadFunc() = default;
