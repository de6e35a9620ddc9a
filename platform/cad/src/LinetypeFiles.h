// Linetype files (.lin): the host's built-in ones and files on disk.
#pragma once
#include <acadstrc.h>

#include <string>
#include <vector>

namespace gm::cad {

struct LinetypeDefinition {
  std::u16string name;
  std::u16string description;
  std::vector<double> dashes;
};

// Simple linetypes of a file: "*NAME,description" then "A,dash,gap,...". The names
// "default.lin" and "acad.lin" give the built-in inch patterns, "acadiso.lin" the same in
// millimetres (25.4 times); other names are read from disk.
Acad::ErrorStatus ReadLinetypeFile(const std::u16string& fileName, std::vector<LinetypeDefinition>& out);
// Parses .lin text; false with a message on a malformed line.
bool ParseLinetypes(const std::string& text, double scale, std::vector<LinetypeDefinition>& out, std::string& error);

}  // namespace gm::cad
