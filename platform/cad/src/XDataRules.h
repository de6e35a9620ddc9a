// The host's rules for extended data, shared by setXData and the DXF reader.
#pragma once
#include <dbmain.h>

#include <string>

namespace gm::cad {

constexpr size_t kMaxXDataBytes = 16384;
constexpr size_t kMaxXDataStringBytes = 255;
constexpr size_t kMaxBinaryChunkBytes = 127;

// Checks a chain of applications' data (each beginning with its 1001 item) against the
// rules of AcDbObject::setXData; eOk or the refusing status, with a reason in message.
Acad::ErrorStatus CheckXDataChain(const resbuf* pChain, AcDbDatabase* pDb, std::string* pMessage = nullptr);
// The chain that results from putting the applications of pNew into pOld: each named
// application's data is replaced in place (removed when pNew has no data for it), new
// applications go to the end. Neither input is changed.
resbuf* MergeXData(const resbuf* pOld, const resbuf* pNew);
// The stored size of a chain in bytes, as the 16 KB limit counts it.
size_t XDataSize(const resbuf* pChain);
size_t Utf8Length(const ACHAR* text);

}  // namespace gm::cad
