// Copying and classifying result buffers.
#pragma once
#include <adsdef.h>

#include "GroupCodes.h"

namespace gm::cad {

// The kind of value a result buffer of this type holds (type codes and group codes).
ValueKind KindOfRestype(int restype);
// A deep copy of one item (its rbnext null) or of a whole chain.
resbuf* CopyRb(const resbuf* pRb);
resbuf* CopyRbChain(const resbuf* pRb);
// A new string item holding a copy of the text.
resbuf* NewStringRb(int restype, const ACHAR* text);
// A new binary item holding a copy of the bytes.
resbuf* NewBinaryRb(int restype, const void* bytes, short length);

}  // namespace gm::cad
