/*
 * Defines the one default-constructed tolerance object that is shared program-wide.
 */
#include <gegbl.h>

AcGeTol AcGeContext::gTol;
