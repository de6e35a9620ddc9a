/*
 * Names the dynamic arrays used for object ids and untyped pointers.
 */
#pragma once
#include <acarray.h>
#include <dbid.h>

typedef AcArray<AcDbObjectId> AcDbObjectIdArray;
typedef AcArray<void*> AcDbVoidPtrArray;
