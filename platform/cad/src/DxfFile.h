// The drawing file: DXF of the 2010 format (AC1024), UTF-8, CRLF line ends.
#pragma once
#include <dbmain.h>

#include <string>
#include <string_view>

namespace gm::cad {

// What a file holds: every object of the drawing (an export), or what the host's save
// keeps, which leaves out the anonymous blocks that nothing refers to.
enum class DxfContent { kEverything, kAsSaved };

// The whole file as text.
Acad::ErrorStatus WriteDxf(AcDbDatabase* pDb, std::string& out, std::string& error);
// Streams the file into a temporary file beside the target (never holding all of it)
// and renames that over the target once complete.
Acad::ErrorStatus WriteDxfFile(AcDbDatabase* pDb, const std::string& path, std::string& error,
                               DxfContent content = DxfContent::kEverything);
// Reads into an empty database (made with buildDefaultDrawing false); on failure the
// message names the line. The file is read where it is mapped.
Acad::ErrorStatus ReadDxf(std::string_view text, AcDbDatabase* pDb, std::string& error);
Acad::ErrorStatus ReadDxfFile(const std::string& path, AcDbDatabase* pDb, std::string& error);

}  // namespace gm::cad
