// Windows metafiles as WMFIN imports them: a metafile that reads becomes a block, and the
// drawing holding it is written.
#include "FuzzTarget.h"

#include "DxfFile.h"
#include "MetafileFiles.h"

#include <arxHeaders.h>
#include <gm/Metafile.h>

#include <memory>

// Turns the input into a picture, the picture into a block and the database into DXF text. A
// refusal at either of the first two steps ends the run quietly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gm::cad::wmf::Picture picture;
  std::string error;
  if (!gm::cad::wmf::ReadMetafile(data, size, picture, error)) return 0;
  auto db = std::make_unique<AcDbDatabase>();
  AcDbObjectId blockId;
  if (gm::cad::wmf::MakeMetafileBlock(db.get(), picture, blockId) != Acad::eOk) return 0;
  std::string written;
  gm::cad::WriteDxf(db.get(), written, error);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.Add("sample.wmf", cadtest::SampleMetafile());
  // Record 0x0103 selects mapping mode 4, MM_LOENGLISH, whose y axis points up; 0x0325 draws a
  // line from (0, 0) to (50, 100).
  seeds.Add("low-english.wmf",
            cadtest::MetafileWriter(0, -100, 200, 0, 100).Record(0x0103, {4}).Record(0x0325, {2, 0, 0, 50, 100}).Bytes());
  // The font is the first object made, so selecting object 0 puts it in use before the text.
  seeds.Add("shift-jis-text.wmf", cadtest::MetafileWriter(0, 0, 1000, 1000, 1000)
                                      .Font(-120, 900, 128, "MS Gothic")
                                      .Record(0x012D, {0})
                                      .TextOut(100, 100, "\x93\xfa\x96\x7b")
                                      .Bytes());
}
