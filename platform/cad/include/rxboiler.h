#pragma once
#include <rxclass.h>
