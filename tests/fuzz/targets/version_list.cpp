// The version list that the maker's web site answers to the update check.
#include "FuzzTarget.h"

#include <afx.h>

#include <algorithm>
#include <cstring>

#include "CVersionList.h"

namespace {

// The answer's bytes as the response file gives them, in pieces of any size.
class AnswerFile : public CStdioFile {
 public:
  AnswerFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  ULONGLONG GetPosition() const override { return m_next - BufferedBytes(); }

 protected:
  UINT ReadBytes(void* lpBuf, UINT nCount) override {
    const size_t n = std::min<size_t>(nCount, m_size - m_next);
    std::memcpy(lpBuf, m_data + m_next, n);
    m_next += n;
    return static_cast<UINT>(n);
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_next = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AnswerFile file(data, size);
  CString newest;
  if (CVersionList::ReadNewestVersion(file, CVersionList::MakeKey(24), newest) == CVersionList::kFound &&
      !CVersionList::IsVersion(newest))
    __builtin_trap();  // a version that is given out has been checked
  CVersionList::IsNewer(_T("5.83"), newest);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.Add("newer.txt", "BRX*23*Gridmere:9.0\r\nBRX*24*Tablelink:9.0\r\nBRX*24*Gridmere:6.0\r\n");
  seeds.Add("current.txt", "brx*24*GRIDMERE: 5.83.1 \n");
  seeds.Add("unlisted.txt", "ACAD*24*Gridmere:9.0\n");
  seeds.Add("bad_version.txt", "BRX*24*Gridmere:6.0 beta\n");
}
