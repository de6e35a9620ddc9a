// System error texts for FormatMessageW, and the local memory its buffers come from.
#include <gm/Utf.h>
#include <tchar.h>
#include <winbase.h>
#include <wininet.h>

#include "StringOut.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Turns an error code into its English text and hands it out the way FormatMessageW does. The
// texts sit in constant tables, one for Win32 codes, one for COM results and one for the Internet
// client, and a linear search picks the entry. FormatMessageW checks the flags, chooses the
// tables, widens the text to UTF-16 and either fills the caller's buffer or allocates one. Such a
// buffer comes from LocalAlloc, so the caller must give it back through LocalFree. Failures return
// 0 and leave the reason in the last error.
struct Message {
  // Compared as a whole 32-bit value. The COM table casts its negative HRESULTs to DWORD so that
  // they compare equal to the unsigned message id.
  DWORD code;
  // UTF-8 without a closing line break, which FormatMessageW adds when it is wanted. A '%'
  // anywhere in the text counts as an insert and makes the message available only with
  // FORMAT_MESSAGE_IGNORE_INSERTS.
  const char* text;
};

// The texts of the Win32 error codes the platform reports.
const Message kWin32Messages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file because too many files are open."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory is available to process this command."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Not enough memory is available to complete this operation."},
    {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
    {ERROR_READ_FAULT, "The system cannot read from the specified device."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION, "The process cannot access the file because another process has locked a portion of it."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BUFFER_OVERFLOW, "The file name is too long."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, "This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, "The module is not a valid application or library."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_MR_MID_NOT_FOUND, "The system cannot find message text for message number 0x%1 in the message file for %2."},
    {ERROR_NOACCESS, "Invalid access to memory location."},
    {ERROR_BADDB, "The configuration registry database is corrupt."},
    {ERROR_BADKEY, "The configuration registry key is invalid."},
    {ERROR_CANTOPEN, "The configuration registry key could not be opened."},
    {ERROR_CANTREAD, "The configuration registry key could not be read."},
    {ERROR_CANTWRITE, "The configuration registry key could not be written."},
    {ERROR_REGISTRY_CORRUPT,
     "The registry is corrupted. The structure of one of the files containing registry data is corrupted, or the "
     "image of the file in memory is corrupted, or the file could not be recovered."},
    {ERROR_KEY_DELETED, "Illegal operation attempted on a registry key that has been marked for deletion."},
    {ERROR_KEY_HAS_CHILDREN, "Cannot create a symbolic link in a registry key that already has subkeys or values."},
    {ERROR_DLL_INIT_FAILED, "A dynamic link library (DLL) initialization routine failed."},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
    {ERROR_CLASS_DOES_NOT_EXIST, "Class does not exist."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the image file."},
};

// The texts of the COM and automation results the platform reports.
const Message kHresultMessages[] = {
    {static_cast<DWORD>(S_FALSE), "The operation completed, with a result of false."},
    {static_cast<DWORD>(E_UNEXPECTED), "Catastrophic failure"},
    {static_cast<DWORD>(E_NOTIMPL), "Not implemented"},
    {static_cast<DWORD>(E_NOINTERFACE), "No such interface supported"},
    {static_cast<DWORD>(E_POINTER), "Invalid pointer"},
    {static_cast<DWORD>(E_ABORT), "Operation aborted"},
    {static_cast<DWORD>(E_FAIL), "Unspecified error"},
    {static_cast<DWORD>(CLASS_E_NOAGGREGATION), "Class does not support aggregation (or class object is remote)"},
    {static_cast<DWORD>(CLASS_E_CLASSNOTAVAILABLE), "ClassFactory cannot supply requested class"},
    {static_cast<DWORD>(REGDB_E_CLASSNOTREG), "Class not registered"},
    {static_cast<DWORD>(REGDB_E_READREGDB), "Could not read key from registry"},
    {static_cast<DWORD>(CO_E_CLASSSTRING), "Invalid class string"},
    {static_cast<DWORD>(CO_E_DLLNOTFOUND), "DLL for class not found"},
    {static_cast<DWORD>(CO_E_ERRORINDLL), "Error in the DLL"},
    {static_cast<DWORD>(CO_E_NOTINITIALIZED), "CoInitialize has not been called."},
    {static_cast<DWORD>(MK_E_UNAVAILABLE), "Operation unavailable"},
    {static_cast<DWORD>(RPC_E_CHANGED_MODE), "Cannot change thread mode after it is set."},
    {static_cast<DWORD>(RPC_E_DISCONNECTED), "The object invoked has disconnected from its clients."},
    {static_cast<DWORD>(DISP_E_UNKNOWNINTERFACE), "Unknown interface."},
    {static_cast<DWORD>(DISP_E_MEMBERNOTFOUND), "Member not found."},
    {static_cast<DWORD>(DISP_E_PARAMNOTFOUND), "Parameter not found."},
    {static_cast<DWORD>(DISP_E_TYPEMISMATCH), "Type mismatch."},
    {static_cast<DWORD>(DISP_E_UNKNOWNNAME), "Unknown name."},
    {static_cast<DWORD>(DISP_E_NONAMEDARGS), "No named arguments."},
    {static_cast<DWORD>(DISP_E_BADVARTYPE), "Bad variable type."},
    {static_cast<DWORD>(DISP_E_EXCEPTION), "Exception occurred."},
    {static_cast<DWORD>(DISP_E_OVERFLOW), "Out of present range."},
    {static_cast<DWORD>(DISP_E_BADINDEX), "Invalid index."},
    {static_cast<DWORD>(DISP_E_ARRAYISLOCKED), "Memory is locked."},
    {static_cast<DWORD>(DISP_E_BADPARAMCOUNT), "Invalid number of parameters."},
    {static_cast<DWORD>(DISP_E_PARAMNOTOPTIONAL), "Parameter not optional."},
    {static_cast<DWORD>(DISP_E_DIVBYZERO), "Division by zero."},
    {static_cast<DWORD>(TYPE_E_ELEMENTNOTFOUND), "Element not found."},
    {static_cast<DWORD>(STG_E_FILENOTFOUND), "%1 could not be found."},
    {static_cast<DWORD>(SELFREG_E_CLASS), "The module could not register or unregister its classes."},
};

// The Internet client's texts, which live in its module ("wininet.dll").
const Message kInternetMessages[] = {
    {ERROR_INTERNET_TIMEOUT, "The operation timed out"},
    {ERROR_INTERNET_INTERNAL_ERROR, "An internal error occurred in the Internet client"},
    {ERROR_INTERNET_INVALID_URL, "The URL is invalid"},
    {ERROR_INTERNET_UNRECOGNIZED_SCHEME, "The URL does not use a recognized protocol"},
    {ERROR_INTERNET_NAME_NOT_RESOLVED, "The server name or address could not be resolved"},
    {ERROR_INTERNET_OPERATION_CANCELLED, "The operation was canceled"},
    {ERROR_INTERNET_INCORRECT_HANDLE_TYPE, "The type of handle supplied is incorrect for this operation"},
    {ERROR_INTERNET_INCORRECT_HANDLE_STATE, "The requested operation cannot be carried out in the handle's state"},
    {ERROR_INTERNET_CANNOT_CONNECT, "A connection with the server could not be established"},
    {ERROR_INTERNET_CONNECTION_ABORTED, "The connection with the server was terminated abnormally"},
    {ERROR_INTERNET_CONNECTION_RESET, "The connection with the server was reset"},
    {ERROR_HTTP_HEADER_NOT_FOUND, "The requested header was not found"},
    {ERROR_HTTP_INVALID_SERVER_RESPONSE, "The server returned an invalid or unrecognized response"},
    {ERROR_HTTP_REDIRECT_FAILED, "The redirection failed"},
    {ERROR_INTERNET_SECURE_FAILURE, "A security error occurred"},
};

// Returns the text of the first entry with the code, so an earlier entry wins over a later one
// with the same value. The pointer refers to a string literal and must not be freed.
const char* Find(const Message* table, size_t count, DWORD code) {
  for (size_t i = 0; i < count; ++i)
    if (table[i].code == code) return table[i].text;
  // Null is not an error yet: the callers use it to go on to another table, and FormatMessageW
  // reports a failure only when no table had the code.
  return nullptr;
}

// Win32 codes stand for themselves and inside HRESULTs of the Win32 facility.
const char* SystemText(DWORD code) {
  // The COM table is searched with the full code, before the facility is stripped below, because
  // its entries are complete HRESULTs.
  if (const char* text = Find(kHresultMessages, std::size(kHresultMessages), code)) return text;
  // An HRESULT of the Win32 facility carries the Win32 code in its low 16 bits: 0x80070005 becomes
  // 5, which is ERROR_ACCESS_DENIED. A plain 5 has a zero upper half and passes unchanged, so both
  // forms give the same text.
  if ((code & 0xFFFF0000u) == 0x80070000u) code &= 0xFFFF;
  // An HRESULT of another facility gets here unreduced and finds no entry, which gives null.
  return Find(kWin32Messages, std::size(kWin32Messages), code);
}

// Sets the last error and returns 0, the failure result of FormatMessageW, so that a check can
// report and leave in one statement.
DWORD Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

// Of the flags only LMEM_ZEROINIT has an effect. The handle is the address of the block itself,
// which is why FormatMessageW can cast it straight to a string pointer.
HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) {
  // A request for 0 bytes is raised to 1, since malloc and calloc may answer 0 with null, and null
  // here has to mean that memory ran out.
  void* block = (uFlags & LMEM_ZEROINIT) ? std::calloc(1, uBytes ? uBytes : 1) : std::malloc(uBytes ? uBytes : 1);
  if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

// Pairs with LocalAlloc, including the buffers that FormatMessageW allocates. A null handle is
// allowed because free ignores it, and the result is null in every case.
HLOCAL LocalFree(HLOCAL hMem) {
  std::free(hMem);
  return nullptr;
}

// Returns the number of UTF-16 units written, without the terminator, or 0 on failure. The checks
// run from the source and flags to the text and then the buffer, so an unsupported request is
// refused before the buffer is looked at.
DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer,
                     DWORD nSize, va_list* Arguments) {
  (void)dwLanguageId;  // the system's texts exist in English only
  (void)Arguments;
  // The low byte of the flags is a line width rather than a set of switches. Two values pass the
  // check below: 0, which ends the text with a line break, and the full mask, which leaves the
  // break off.
  DWORD width = dwFlags & FORMAT_MESSAGE_MAX_WIDTH_MASK;
  // A module's texts: only the Internet client's module (this library) has any.
  const bool fromModule = (dwFlags & FORMAT_MESSAGE_FROM_HMODULE) != 0;
  // This comes before the general flag check, so a foreign module is refused even if
  // FORMAT_MESSAGE_FROM_SYSTEM is set as well and could have supplied a text.
  if (fromModule && lpSource != GetModuleHandleW(_T("wininet.dll"))) {
    std::fprintf(stderr, "gridmere win32: FormatMessageW from this module's message table is not implemented\n");
    return Fail(ERROR_CALL_NOT_IMPLEMENTED);
  }
  // At least one of the two sources must be named. A format string passed in by the caller and
  // widths that would need line wrapping are turned down here.
  if (!(dwFlags & (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE)) ||
      (dwFlags & FORMAT_MESSAGE_FROM_STRING) || (width != 0 && width != FORMAT_MESSAGE_MAX_WIDTH_MASK)) {
    std::fprintf(stderr, "gridmere win32: FormatMessageW flags 0x%x are not implemented\n", dwFlags);
    return Fail(ERROR_CALL_NOT_IMPLEMENTED);
  }
  // The module's table is searched with the id exactly as given. ERROR_INTERNET_TIMEOUT is found
  // as 12002, while its HRESULT form 0x80072EE2 is not reduced for this table.
  const char* text = fromModule ? Find(kInternetMessages, std::size(kInternetMessages), dwMessageId) : nullptr;
  // With both source flags set, the module's text wins and the system's tables are the fallback.
  // With the module flag alone there is no fallback.
  if (!text && (dwFlags & FORMAT_MESSAGE_FROM_SYSTEM)) text = SystemText(dwMessageId);
  if (!text) return Fail(ERROR_MR_MID_NOT_FOUND);
  // Texts with inserts are only given out with their inserts left as they are.
  if (std::strchr(text, '%') && !(dwFlags & FORMAT_MESSAGE_IGNORE_INSERTS)) {
    std::fprintf(stderr, "gridmere win32: FormatMessageW inserts are not implemented\n");
    return Fail(ERROR_CALL_NOT_IMPLEMENTED);
  }
  // Converted before measuring, because the sizes below count UTF-16 units and not the bytes of
  // the UTF-8 text.
  std::u16string message = gm::FromUtf8(text);
  if (width == 0) message += u"\r\n";  // the message table ends each text with a line break
  // In this mode lpBuffer is really the address of a string pointer that receives the new block,
  // hence the cast further down.
  if (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    if (!lpBuffer) return Fail(ERROR_INVALID_PARAMETER);
    // nSize is a minimum here, not a limit. "Access is denied." has 17 units, 19 with the line
    // break, so at least 20 are allocated; with nSize 64 the block has 64.
    size_t count = std::max<size_t>(message.size() + 1, nSize);
    auto* block = static_cast<LPWSTR>(LocalAlloc(LPTR, count * sizeof(WCHAR)));
    // LocalAlloc has already set the last error, so a plain 0 is enough.
    if (!block) return 0;
    // Copies the terminator too. LPTR asks for zeroed memory, so whatever follows it up to count
    // is zero.
    std::memcpy(block, message.c_str(), (message.size() + 1) * sizeof(WCHAR));
    *reinterpret_cast<LPWSTR*>(lpBuffer) = block;
    return static_cast<DWORD>(message.size());
  }
  // The comparison keeps one unit for the terminator: 19 units need an nSize of 20 or more. An
  // nSize of 0 fails as well, and nothing is cut short to fit.
  if (!lpBuffer || message.size() >= nSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return gm::CopyOut(message, lpBuffer, nSize);
}
