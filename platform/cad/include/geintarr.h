/*
 * Gives AcArray of int a short name for integer lists.
 */
#pragma once
#include <acarray.h>

typedef AcArray<int> AcGeIntArray;
