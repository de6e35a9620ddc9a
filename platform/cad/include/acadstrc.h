// The error statuses returned by the drawing-database API. acadErrorStatusText
// gives a status's name ("eWasOpenedForWrite"), which is the host's text for it.
// The values the system compares as numbers are the host's: eInvalidInput 3,
// eNullObjectId 16, eWrongObjectType 34, eWrongDatabase 35, eDuplicateRecordName 95
// (a linetype that is loaded already).
#pragma once
#include <adesk.h>

#define GM_ACAD_ERROR_STATUSES(X) \
  X(eOk, 0) \
  X(eNotImplementedYet, 1) \
  X(eNotApplicable, 2) \
  X(eInvalidInput, 3) \
  X(eNotImplemented, 4) \
  X(eInvalidIndex, 5) \
  X(eInvalidKey, 6) \
  X(eInvalidDxfCode, 7) \
  X(eInvalidResBuf, 8) \
  X(eInvalidXrecordObject, 9) \
  X(eBadDxfSequence, 10) \
  X(eNullObjectPointer, 11) \
  X(eNullHandle, 12) \
  X(eNullEntityPointer, 13) \
  X(eWasOpenedForWrite, 14) \
  X(eWasOpenedForRead, 15) \
  X(eNullObjectId, 16) \
  X(eWasOpenedForNotify, 17) \
  X(eNotOpenForWrite, 18) \
  X(eNotOpenForRead, 19) \
  X(eHadMultipleReaders, 20) \
  X(eAtMaxReaders, 21) \
  X(eWasErased, 22) \
  X(eWasNotErased, 23) \
  X(ePermanentlyErased, 24) \
  X(eKeyNotFound, 25) \
  X(eDuplicateKey, 26) \
  X(eOutOfMemory, 27) \
  X(eFileNotFound, 28) \
  X(eFileAccessErr, 29) \
  X(eFilerError, 30) \
  X(eBadDwgHeader, 31) \
  X(eXdataSizeExceeded, 32) \
  X(eRegappIdNotFound, 33) \
  X(eWrongObjectType, 34) \
  X(eWrongDatabase, 35) \
  X(eStringTooLong, 36) \
  X(eIllegalReplacement, 37) \
  X(eIllegalEntityType, 38) \
  X(eNoDatabase, 39) \
  X(eNotInDatabase, 40) \
  X(eAlreadyInDb, 41) \
  X(eHandleExists, 42) \
  X(eHandleInUse, 43) \
  X(eNotThatKindOfClass, 44) \
  X(eNotAnEntity, 45) \
  X(eLockViolation, 46) \
  X(eOwnerNotSet, 47) \
  X(eContainerNotEmpty, 48) \
  X(eObjectToBeDeleted, 49) \
  X(eCannotBeErasedByCaller, 50) \
  X(eInvalidSymbolTableName, 51) \
  X(eDegenerateGeometry, 52) \
  X(eCannotScaleNonUniformly, 200) \
  X(eInvalidOffset, 201) \
  X(eInvalidAdsName, 202) \
  X(eInvalidExtents, 53) \
  X(eAmbiguousOutput, 54) \
  X(eImageNotLoaded, 55) \
  X(eInvalidImageFile, 56) \
  X(eNoFileName, 57) \
  X(eDuplicateRecordName, 95)

namespace Acad {

enum ErrorStatus {
#define GM_ACAD_ENUMERATOR(name, value) name = value,
  GM_ACAD_ERROR_STATUSES(GM_ACAD_ENUMERATOR)
#undef GM_ACAD_ENUMERATOR
};

}  // namespace Acad

// The status's enumerator name; "eUnknownErrorStatus" for a value outside the list.
const ACHAR* acadErrorStatusText(Acad::ErrorStatus status);
