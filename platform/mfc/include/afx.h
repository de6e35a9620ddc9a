// The class library's core: strings, objects, exceptions, files, archives.
#pragma once
#include <windows.h>

#include <afx/AfxCore.h>
#include <afx/CString.h>
#include <afx/CObject.h>
#include <afx/CException.h>
#include <afx/CSimpleException.h>
#include <afx/CFileException.h>
#include <afx/CArchiveException.h>
#include <afx/CTime.h>
#include <afx/CFile.h>
#include <afx/CMemFile.h>
#include <afx/CStdioFile.h>
#include <afx/CArchive.h>
#include <afx/CArchiveStream.h>
