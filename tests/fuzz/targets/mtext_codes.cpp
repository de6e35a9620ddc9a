// MText contents from anyone's drawing: the format-code reader, the form written to
// drawing files and the layout engine. The written form must read back as it is and its
// pieces must join up again; laying out must end.
#include "FuzzTarget.h"

#include <gm/Utf.h>

#include <string>
#include <string_view>

#include "MTextCodes.h"
#include "MTextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the reference width, the attachment and the flow.
  const uint8_t options = data[0];
  const std::u16string contents = gm::FromUtf8(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  gm::cad::mtext::Parse(contents);
  const std::u16string written = gm::cad::mtext::ForFile(contents);
  if (gm::cad::mtext::ForFile(written) != written) __builtin_trap();  // written contents are read as written
  std::u16string joined;
  for (std::u16string_view piece : gm::cad::mtext::SplitForFile(written, 250)) {
    if (piece.size() > 250) __builtin_trap();
    joined += piece;
  }
  if (joined != written) __builtin_trap();  // the pieces of a drawing file make up the contents

  gm::cad::MTextInput in;
  in.contents = contents;
  in.font.family = u"Arial";
  in.height = 2.5;
  in.width = (options & 0x0F) * 3.0;
  in.attachment = 1 + (options >> 4) % 9;
  in.topToBottom = (options & 0x80) != 0;
  gm::cad::LayOutMText(in);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.Add("cell_runs.txt", "\x03\\A1;\\fArial|b1|i0|c0|p34;\\Lm{\\H0.7x;\\S2^;}\\l\\fTimes New Roman|b0|i1|c0|p18;x");
  seeds.Add("wrapped.txt", "\x05\\pxsm1.50,qj;\\fArial|b0|i0|c0|p34;ABCDEFGHIJ\\PKLMNOP words \\{x\\}");
  seeds.Add("vertical.txt", "\x85\\fMS Gothic|b0|i0|c128|p49;\xE6\x97\xA5\n\\U+00B0\n\\\\");
  seeds.Add("broken.txt", "\x10{\\C1;\\fArial} stray} \\q \\H0.5 \\Sab; \\U+00G1 {open \\");
}
