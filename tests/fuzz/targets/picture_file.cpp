// The add-in's check of a picture file an earlier import wrote (JPEG, PNG, GIF) before it
// takes the file again: the file's first and last bytes.
#include "FuzzTarget.h"

#include "PictureFileCheck.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const UINT nEnd = static_cast<UINT>(std::min<size_t>(size, kPictureEndBytes));
  IsWholePicture(data, nEnd, data + size - nEnd, nEnd);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.Add("whole.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0\x90\x77\x53\xde", 33) +
                             std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
  seeds.Add("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\1", 20));
  seeds.Add("whole.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\1\1\0\0\1\0\1\0\0\xFF\xD9", 22));
  seeds.Add("whole.gif", std::string("GIF89a\1\0\1\0\0\0\0;", 14));
}
