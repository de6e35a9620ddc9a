#include "CGridShape.h"

CGridShape::~CGridShape() = default;
