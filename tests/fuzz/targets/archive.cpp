// Archive images (CArchive), as font map files and drawing data bring them: the first
// byte chooses what is read (a font map, an object array, objects, strings and counts),
// the rest is the image.
#include "FuzzTarget.h"

#include "ExcelFontMapArray.h"

#include <afx.h>
#include <afxcoll.h>

#include <unordered_set>

namespace {

// Every object a load returned, with the elements of the arrays among them: the caller
// owns them all (an array does not delete its elements).
void Collect(CObject* pOb, std::unordered_set<CObject*>& all) {
  // The set makes each object count once. An archive can refer back to an object already loaded,
  // so one pointer may sit in several arrays, or an array may contain itself; stopping at a known
  // pointer prevents endless recursion and a double delete.
  if (!pOb || !all.insert(pOb).second) return;
  if (auto* array = dynamic_cast<CObArray*>(pOb))
    for (INT_PTR i = 0; i < array->GetSize(); ++i) Collect(array->GetAt(i), all);
}

// The choice is taken modulo 4, so a first byte of 5 reads an object array just as 1 does. Objects
// go into the caller's set rather than being returned, because loading may end in an exception.
void Load(CArchive& ar, uint8_t what, std::unordered_set<CObject*>& owned) {
  switch (what % 4) {
    case 0: {
      ExcelFontMapArray map;
      map.Serialize(ar);
      break;
    }
    case 1: {
      CObArray array;
      try {
        array.Serialize(ar);
      } catch (...) {
        // Elements loaded before the failure are already in the array, which won't delete them, so
        // they are gathered before the exception goes on.
        for (INT_PTR i = 0; i < array.GetSize(); ++i) Collect(array.GetAt(i), owned);
        throw;
      }
      for (INT_PTR i = 0; i < array.GetSize(); ++i) Collect(array.GetAt(i), owned);
      break;
    }
    // This loop ends only by an exception, such as the one at the end of the data, so control
    // doesn't fall into the next case.
    case 2:
      for (;;) Collect(ar.ReadObject(nullptr), owned);
    case 3:
      for (;;) {
        CString text;
        ar >> text;
        ar.ReadCount();
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
  std::unordered_set<CObject*> owned;
  {
    CArchive ar(&file, CArchive::load);
    try {
      Load(ar, data[0], owned);
    } catch (CException* e) {
      e->Delete();
    }
    // Abort closes the archive without throwing, even after a failed load.
    ar.Abort();
  }
  for (CObject* pOb : owned) delete pOb;
  return 0;
}

namespace {

std::string Image(uint8_t what, void (*write)(CArchive&)) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    // Closing flushes the archive's buffer into the file, so the length taken below covers the
    // whole image.
    ar.Close();
  }
  std::string bytes(1, static_cast<char>(what));
  bytes.resize(1 + static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data() + 1, static_cast<UINT>(bytes.size() - 1));
  return bytes;
}

}  // namespace

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.Add("fontmap", Image(0, [](CArchive& ar) {
    ExcelFontMapArray map;
    map.AddFontMap(_T("Calibri"), _T("Bold"), _T("Standard"), _T("Texts"));
    map.AddFontMap(_T("MS Gothic"), _T("Regular"), _T("Gothic"), _T(""));
    map.Serialize(ar);
  }));
  seeds.Add("fontmap1", Image(0, [](CArchive& ar) {
    ar << 1 << 2;
    ar << CString(_T("Arial")) << CString(_T("Italic")) << CString(_T("*"));
    ar << CString(_T("\x65e5\x672c")) << CString(_T("Regular")) << CString(_T("Mincho"));
  }));
  // The same string array is added twice and also sits in the inner array, so the image holds back
  // references. The null entry and the 300-character string, too long for a one-byte length, cover
  // further encodings.
  auto arrays = [](CArchive& ar) {
    CStringArray strings;
    strings.Add(_T("one"));
    strings.Add(CString(_T('x'), 300));
    CByteArray bytes;
    bytes.Add(1);
    CWordArray words;
    words.Add(0xFFFF);
    CDWordArray dwords;
    dwords.Add(0xFFFFFFFF);
    CObArray inner;
    inner.Add(&strings);
    CObArray array;
    array.Add(&strings);
    array.Add(&bytes);
    array.Add(&words);
    array.Add(&dwords);
    array.Add(&inner);
    array.Add(&strings);
    array.Add(nullptr);
    array.Serialize(ar);
  };
  seeds.Add("objarray", Image(1, arrays));
  seeds.Add("objects", Image(2, arrays));
  seeds.Add("strings", Image(3, [](CArchive& ar) {
    // Strings and counts alternate as the reading loop expects. A count of 0xFFFF or more is
    // stored as the word 0xFFFF followed by a double word, so the last two values read back as
    // 70000.
    ar << CString(_T("short")) << WORD(3) << CString(_T('y'), 70000) << WORD(0xFFFF) << DWORD(70000);
  }));
}
