/*
 * Gives AcArray of 3D vectors a short name.
 */
#pragma once
#include <acarray.h>
#include <gevec3d.h>

typedef AcArray<AcGeVector3d> AcGeVector3dArray;
