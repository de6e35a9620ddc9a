// OLE: the COM base services and OLE Automation together.
#pragma once
#include <objbase.h>
#include <oleauto.h>
