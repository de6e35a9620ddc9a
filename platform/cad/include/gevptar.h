/*
 * An array of untyped pointers, which does not own their targets.
 */
#pragma once
#include <acarray.h>

typedef AcArray<void*> AcGeVoidPointerArray;
