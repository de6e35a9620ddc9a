// The class library's OLE automation classes.
#pragma once
#include <afx.h>
#include <oleauto.h>

#include <afx/COleException.h>
#include <afx/COleDateTimeSpan.h>
#include <afx/COleDateTime.h>
#include <afx/COleVariant.h>
#include <afx/COleDispatchException.h>
#include <afx/COleDispatchDriver.h>
