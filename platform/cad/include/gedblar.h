/*
 * Gives AcArray of double a short name for number lists.
 */
#pragma once
#include <acarray.h>

typedef AcArray<double> AcGeDoubleArray;
