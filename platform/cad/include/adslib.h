#pragma once
#include <acutads.h>
#include <adsdef.h>
