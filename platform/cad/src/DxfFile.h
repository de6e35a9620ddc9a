// The drawing file: DXF of the 2010 format (AC1024), UTF-8, CRLF line ends.
#pragma once
#include <dbmain.h>

#include <string>

namespace gm::cad {

// The whole file as text.
Acad::ErrorStatus WriteDxf(AcDbDatabase* pDb, std::string& out, std::string& error);
// Writes a temporary file beside the target and renames it over the target.
Acad::ErrorStatus WriteDxfFile(AcDbDatabase* pDb, const std::string& path, std::string& error);
// Reads into an empty database (made with buildDefaultDrawing false); on failure the
// message names the line.
Acad::ErrorStatus ReadDxf(const std::string& text, AcDbDatabase* pDb, std::string& error);
Acad::ErrorStatus ReadDxfFile(const std::string& path, AcDbDatabase* pDb, std::string& error);

}  // namespace gm::cad
