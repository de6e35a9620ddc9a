/*
 * Gives AcArray of 2D points a short name.
 */
#pragma once
#include <acarray.h>
#include <gepnt2d.h>

typedef AcArray<AcGePoint2d> AcGePoint2dArray;
