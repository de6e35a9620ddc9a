// The class library's collection templates.
#pragma once
#include <afx.h>
#include <afxcoll.h>
#include <afx/CArray.h>
#include <afx/CTypedPtrArray.h>
#include <afx/CMap.h>
