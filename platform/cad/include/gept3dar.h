/*
 * Gives AcArray of 3D points a short name.
 */
#pragma once
#include <acarray.h>
#include <gepnt3d.h>

typedef AcArray<AcGePoint3d> AcGePoint3dArray;
