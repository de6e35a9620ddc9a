// Drawing file versions: which one a file is in, what it is called, and the texts of
// files from before the 2007 format, which are in the code page the header names.
#pragma once
#include <string>
#include <string_view>

namespace gm::cad {

// The version this host saves (AutoCAD 2010).
inline constexpr const char* kDxfSaveVersion = "AC1024";

struct DxfFileVersion {
  std::string version;        // $ACADVER as written, empty when not found
  std::string codePage;       // $DWGCODEPAGE as written, empty when not found
  bool legacyCodePage = false;  // texts are in codePage, not UTF-8
};

// Looks at the header only (no full parse).
DxfFileVersion PeekDxfVersion(std::string_view text);
// "AutoCAD 2000" for "AC1015"; the version itself for one this host does not know.
std::string DxfVersionName(const std::string& version);
// Converts a file in a Windows code page ("ANSI_1252") to UTF-8 into out; leaves out
// empty when the text needs no conversion (plain ASCII, or already UTF-8).
bool ToUtf8FromCodePage(std::string_view text, const std::string& codePage, std::string& out, std::string& error);

}  // namespace gm::cad
