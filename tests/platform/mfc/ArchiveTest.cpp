/*
 * Checks CArchive on memory files, both against exact byte sequences and by round trips. Store
 * runs a writer and hands back the bytes; LoadCause runs a reader over bytes and reduces the
 * outcome to a number, so a damaged image can be tested by the cause it raises. The small
 * serializable classes supply what the tests need: fixed fields, a schema to report, links between
 * objects and a count of live instances. Loaded objects belong to the test, which deletes each one
 * once even where several pointers lead to it.
 */
#include <afx.h>
#include <afxcoll.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// GoldenImage spells out these members byte by byte in the order Serialize uses, so a change to
// the order, the types or the schema number must be made in both places.
class CGolden : public CObject {
  DECLARE_SERIAL(CGolden)
 public:
  int m_n = 0;
  WORD m_w = 0;
  double m_d = 0;
  short m_s = 0;
  CString m_str;
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_n << m_w << m_d << m_s << m_str;
    } else {
      ar >> m_n >> m_w >> m_d >> m_s >> m_str;
    }
  }
};
IMPLEMENT_SERIAL(CGolden, CObject, 3)

// Same name as stored by a newer program, with another schema.
class CVersioned : public CObject {
  DECLARE_SERIAL(CVersioned)
 public:
  UINT m_schemaSeen = 0;
  void Serialize(CArchive& ar) override {
    // The schema is kept in a member because the archive answers -1 once the object has been
    // loaded.
    if (ar.IsLoading()) m_schemaSeen = ar.GetObjectSchema();
  }
};
// The flag lets a load accept a schema other than 2 and leaves the decision to Serialize. CGolden
// lacks the flag, so its schema 3 must match exactly.
IMPLEMENT_SERIAL(CVersioned, CObject, VERSIONABLE_SCHEMA | 2)

class CNode : public CObject {
  DECLARE_SERIAL(CNode)
 public:
  // Not owned. It is stored as an object tag, or as an index if the target is already in the
  // archive, which is what lets a cycle come to an end.
  CNode* m_pOther = nullptr;
  int m_value = 0;
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) ar << m_value << m_pOther;
    else ar >> m_value >> m_pOther;
  }
};
IMPLEMENT_SERIAL(CNode, CObject, 1)

Bytes Store(void (*write)(CArchive&)) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    // Close flushes the archive's buffer into the file. The length taken below would otherwise
    // miss bytes still held in the archive.
    ar.Close();
  }
  Bytes bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

void Append(Bytes& b, std::initializer_list<int> values) {
  for (int v : values) b.push_back(static_cast<BYTE>(v));
}

void AppendText(Bytes& b, const std::string& ascii) { b.insert(b.end(), ascii.begin(), ascii.end()); }

// Loads with the given reader; returns the cause of the archive exception, or -1.
template <class Reader>
int LoadCause(const Bytes& bytes, Reader read) {
  // CMemFile wants a writable buffer, but a loading archive only reads it. The file does not free
  // a buffer attached this way, so the vector keeps its ownership.
  CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  try {
    // Only archive exceptions become a cause. An exception of another type leaves this function
    // and fails the test that called it.
    read(ar);
  } catch (CArchiveException* e) {
    int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

CString Repeat(int n) {
  CString s;
  // The letters run from A to Z and start again, so a shifted or dropped unit shows up in a
  // comparison. With n = 300 the last index is 299, and 299 % 26 = 13 gives 'N'.
  for (int i = 0; i < n; ++i) s.AppendChar(static_cast<WCHAR>(u'A' + i % 26));
  return s;
}

// Tags are little-endian WORDs, and classes and objects share one numbering that starts at 1.
// CGolden takes 1 and the first object 2, so the repeat is written as 0x0002. The second object
// names its class as 0x8001, where the high bit marks a class index; it takes number 3 itself.
Bytes GoldenImage() {
  Bytes b;
  Append(b, {0xFF, 0xFF, 0x03, 0x00, 0x07, 0x00});  // new class, schema 3, name length 7
  AppendText(b, "CGolden");
  Append(b, {0x78, 0x56, 0x34, 0x12});                          // int
  Append(b, {0xEF, 0xBE});                                      // WORD
  Append(b, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F});  // 1.5
  Append(b, {0xFE, 0xFF});                                      // short -2
  // FF FE FF announces UTF-16 text. The next FF says the length does not fit in a byte and follows
  // as a WORD: 0x012C = 300.
  Append(b, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01});              // Unicode string of 300 units
  for (int i = 0; i < 300; ++i) Append(b, {'A' + i % 26, 0x00});
  Append(b, {0x02, 0x00});  // the same object again: its index
  Append(b, {0x01, 0x80});  // a second object of the known class: class index 1
  // The second object's number is -1, four FF bytes. Its WORD, double and short keep their zero
  // defaults, which makes 2 + 8 + 2 = 12 zero bytes.
  Append(b, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  Append(b, {0xFF, 0xFE, 0xFF, 0x01, 0x41, 0x00});  // "A"
  Append(b, {0x00, 0x00});                          // null
  return b;
}

void WriteGolden(CArchive& ar) {
  CGolden first;
  first.m_n = 0x12345678;
  first.m_w = 0xBEEF;
  first.m_d = 1.5;
  first.m_s = -2;
  first.m_str = Repeat(300);
  CGolden second;
  second.m_n = -1;
  second.m_str = _T("A");
  // The cast gives the null pointer the type CObject*, so it is stored as an object with tag 0.
  ar << &first << &first << &second << static_cast<CObject*>(nullptr);
}

TEST(ArchiveTest, WritesTheGoldenImageByteForByte) { EXPECT_EQ(Store(WriteGolden), GoldenImage()); }

TEST(ArchiveTest, ReadsTheGoldenImageBack) {
  Bytes bytes = GoldenImage();
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  CGolden *a, *again, *b;
  // Starts as a non-null value, so the check for null below proves that the load wrote to it.
  CObject* none = reinterpret_cast<CObject*>(1);
  ar >> a >> again >> b >> none;
  EXPECT_EQ(a->m_n, 0x12345678);
  EXPECT_EQ(a->m_w, 0xBEEF);
  EXPECT_EQ(a->m_d, 1.5);
  EXPECT_EQ(a->m_s, -2);
  EXPECT_EQ(a->m_str, Repeat(300));
  EXPECT_EQ(again, a);
  EXPECT_EQ(b->m_n, -1);
  EXPECT_EQ(b->m_str, _T("A"));
  EXPECT_EQ(none, nullptr);
  // The second pointer read is this same object, so it must not be deleted again.
  delete a;
  delete b;
}

TEST(ArchiveTest, RefusesEveryTruncationOfTheGoldenImage) {
  Bytes golden = GoldenImage();
  // The image ends with the two-byte null tag, so even the longest cut, one byte short, still
  // breaks the fourth read.
  for (size_t n = 0; n < golden.size(); ++n) {
    Bytes cut(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<CObject*> loaded;
    int cause = LoadCause(cut, [&](CArchive& ar) {
      // A pointer is added only after ReadObject has returned, so an object whose read failed
      // never gets into the list.
      for (int i = 0; i < 4; ++i) loaded.push_back(ar.ReadObject(RUNTIME_CLASS(CGolden)));
    });
    EXPECT_EQ(cause, CArchiveException::endOfFile) << "cut at " << n;
    // Slot 1 repeats the pointer in slot 0, so only slots 0 and 2 hold objects to delete.
    for (CObject* o : {loaded.size() > 0 ? loaded[0] : nullptr, loaded.size() > 2 ? loaded[2] : nullptr}) delete o;
  }
}

TEST(ArchiveTest, RefusesCorruptTags) {
  struct Case {
    const char* what;
    Bytes bytes;
    int cause;
  };
  Bytes unknownClass = {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00};
  AppendText(unknownClass, "CNope");
  // Schema 2 against the 3 that CGolden declares.
  Bytes badSchema = {0xFF, 0xFF, 0x02, 0x00, 0x07, 0x00};
  AppendText(badSchema, "CGolden");
  // The declared length 0x40 is matched by 64 letters, so the refusal cannot come from running out
  // of data.
  Bytes longName = {0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00};
  AppendText(longName, std::string(64, 'C'));
  Bytes wrongClass = {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00};
  AppendText(wrongClass, "CNode");
  // Six zero bytes complete a CNode: four for m_value and two for a null m_pOther. The record is
  // well formed, and only the requested class is wrong.
  Append(wrongClass, {0, 0, 0, 0, 0, 0});
  // The bytes FF 7F form 0x7FFF, which says that a DWORD tag follows. 10 00 00 00 is then object
  // index 16, and 10 00 00 80, with the top bit set, is class index 16. A new archive has assigned
  // neither.
  const Case cases[] = {
      {"class index never defined", {0x05, 0x80}, CArchiveException::badIndex},
      {"object index never defined", {0x03, 0x00}, CArchiveException::badIndex},
      {"big object tag past the map", {0xFF, 0x7F, 0x10, 0x00, 0x00, 0x00}, CArchiveException::badIndex},
      {"big class tag past the map", {0xFF, 0x7F, 0x10, 0x00, 0x00, 0x80}, CArchiveException::badIndex},
      {"unknown class name", unknownClass, CArchiveException::badClass},
      {"class name too long", longName, CArchiveException::badClass},
      {"schema of another version", badSchema, CArchiveException::badSchema},
      {"object of another class", wrongClass, CArchiveException::badClass},
  };
  for (const auto& c : cases) {
    // The delete matters only if a load succeeds against expectation; the object is then freed and
    // the cause is reported as -1.
    int cause = LoadCause(c.bytes, [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CGolden)); });
    EXPECT_EQ(cause, c.cause) << c.what;
  }
}

TEST(ArchiveTest, VersionableSchemaAcceptsOtherVersionsAndReportsThem) {
  // New class tag, schema 1 and name length 10. The schema differs from the declared 2 on purpose.
  Bytes bytes = {0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00};
  AppendText(bytes, "CVersioned");
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  CVersioned* v = nullptr;
  ar >> v;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->m_schemaSeen, 1u);
  EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
  delete v;
  // Stored with the schema without its versionable flag.
  Bytes stored = Store([](CArchive& a) {
    CVersioned x;
    a << &x;
  });
  // Bytes 0 and 1 are the new class tag, so the schema WORD starts at index 2.
  EXPECT_EQ(stored[2], 0x02);
  EXPECT_EQ(stored[3], 0x00);
}

TEST(ArchiveTest, BackReferencesRebuildSharedAndCyclicObjects) {
  Bytes bytes = Store([](CArchive& ar) {
    CNode a, b;
    a.m_value = 1;
    b.m_value = 2;
    a.m_pOther = &b;
    b.m_pOther = &a;
    // The class takes number 1, a takes 2 and b, written inside a, takes 3. The link from b back
    // to a is therefore stored as 0x0002. This needs an object to be numbered before its Serialize
    // runs, on storing and on loading alike.
    ar << &a;
  });
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  CNode* a = nullptr;
  ar >> a;
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->m_pOther, nullptr);
  EXPECT_EQ(a->m_value, 1);
  EXPECT_EQ(a->m_pOther->m_value, 2);
  EXPECT_EQ(a->m_pOther->m_pOther, a);
  // The other node goes first, because its address can only be read while a is alive.
  delete a->m_pOther;
  delete a;
}

TEST(ArchiveTest, RoundTripsEveryValueType) {
  Bytes bytes = Store([](CArchive& ar) {
    ar << BYTE(0xAB) << WORD(0xBEEF) << int(-5) << UINT(4000000000u) << DWORD(0xDEADBEEF) << LONG(-7) << short(-300)
       << char('q') << WCHAR(u'\u20AC') << true << false << 1.25f << -2.5e300 << LONGLONG(-1) << ULONGLONG(1ull << 63)
       << CString(_T("x\u00e9\U0001F600")) << CString();
  });
  // The fixed-size values take 54 bytes. The first string has four UTF-16 units, as the emoji is a
  // surrogate pair, so it takes 4 + 8 bytes. The empty string is its 4-byte prefix alone, for 70
  // in total.
  EXPECT_EQ(bytes.size(), 1 + 2 + 4 + 4 + 4 + 4 + 2 + 1 + 2 + 1 + 1 + 4 + 8 + 8 + 8 + (4 + 8) + 4u);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  BYTE by;
  WORD w;
  int i;
  UINT u;
  DWORD dw;
  LONG l;
  short s;
  char c;
  WCHAR wc;
  bool t, f;
  float fl;
  double d;
  LONGLONG ll;
  ULONGLONG ull;
  // Filled beforehand so that loading an empty string has to clear it.
  CString str, empty(_T("not empty"));
  ar >> by >> w >> i >> u >> dw >> l >> s >> c >> wc >> t >> f >> fl >> d >> ll >> ull >> str >> empty;
  EXPECT_EQ(by, 0xAB);
  EXPECT_EQ(w, 0xBEEF);
  EXPECT_EQ(i, -5);
  EXPECT_EQ(u, 4000000000u);
  EXPECT_EQ(dw, 0xDEADBEEF);
  EXPECT_EQ(l, -7);
  EXPECT_EQ(s, -300);
  EXPECT_EQ(c, 'q');
  EXPECT_EQ(wc, u'\u20AC');
  EXPECT_TRUE(t);
  EXPECT_FALSE(f);
  EXPECT_EQ(fl, 1.25f);
  EXPECT_EQ(d, -2.5e300);
  EXPECT_EQ(ll, -1);
  EXPECT_EQ(ull, 1ull << 63);
  EXPECT_EQ(str, _T("x\u00e9\U0001F600"));
  EXPECT_TRUE(empty.IsEmpty());
  BYTE extra;
  // Read returns a short count at the end instead of throwing, so 0 shows that the reads consumed
  // exactly what was stored.
  EXPECT_EQ(ar.Read(&extra, 1), 0u);
}

// Lengths up to 254 fit in one byte. From 255 on, FF is followed by a WORD, which serves up to
// 0xFFFD. 0xFFFE already needs the DWORD form, since that WORD is taken by the Unicode marker.
// 70000 is 0x00011170, stored as 70 11 01 00.
TEST(ArchiveTest, StringLengthForms) {
  struct Case {
    int length;
    Bytes prefix;
  } const cases[] = {
      {0, {0xFF, 0xFE, 0xFF, 0x00}},
      {254, {0xFF, 0xFE, 0xFF, 0xFE}},
      {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  // Static, because the lambda given to Store cannot capture a local.
  static CString text;
  for (const auto& c : cases) {
    text = Repeat(c.length);
    Bytes bytes = Store([](CArchive& ar) { ar << text; });
    ASSERT_EQ(bytes.size(), c.prefix.size() + 2u * static_cast<size_t>(c.length)) << c.length;
    EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;
    CString back;
    EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { ar >> back; }), -1);
    EXPECT_EQ(back, text) << c.length;
  }
}

TEST(ArchiveTest, ReadsEightBitStringsAsWindows1252) {
  // Without the FF FE FF marker, text is one byte per character. 80 and 9F tell Windows-1252 from
  // Latin-1: they become U+20AC and U+0178.
  Bytes bytes = {0x04, 'a', 0xE9, 0x80, 0x9F, 0xFF, 0x01, 0x01};  // 4 bytes, then a length form 0xFF 0x0101
  bytes.resize(bytes.size() + 0x101, 'z');
  CString first, second;
  EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { ar >> first >> second; }), -1);
  EXPECT_EQ(first, _T("a\u00e9\u20ac\u0178"));
  EXPECT_EQ(second, CString(u'z', 0x101));
}

TEST(ArchiveTest, CorruptLengthsFailWithoutHugeAllocations) {
  // The second case claims 0x7FFFFFF0 units and brings none; the last claims 32 bytes and brings
  // one. The expected cause is the end of the data, not a failed allocation.
  const Bytes cases[] = {
      {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
      {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F},
      {0x20, 'a'},
  };
  for (const auto& bytes : cases) {
    CString s;
    EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { ar >> s; }), CArchiveException::endOfFile);
  }
  // A count of 0x7FFFFFFF, then one string that claims a single character and has no data.
  Bytes hugeCount = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01};
  CStringArray strings;
  EXPECT_EQ(LoadCause(hugeCount, [&](CArchive& ar) { strings.Serialize(ar); }), CArchiveException::endOfFile);
  CDWordArray words;
  // Three elements are announced but only two DWORDs follow.
  Bytes shortWords = {0x03, 0x00, 1, 0, 0, 0, 2, 0, 0, 0};
  EXPECT_EQ(LoadCause(shortWords, [&](CArchive& ar) { words.Serialize(ar); }), CArchiveException::endOfFile);
}

TEST(ArchiveTest, ArraysUseTheCountForm) {
  Bytes bytes = Store([](CArchive& ar) {
    CStringArray a;
    a.Add(_T("x"));
    a.Add(_T(""));
    a.Serialize(ar);
    CDWordArray d;
    d.Add(0x01020304);
    d.Serialize(ar);
  });
  // Each array begins with its count as a WORD. Strings then carry their own prefixes, while the
  // DWORD elements follow as plain little-endian values.
  Bytes expected = {0x02, 0x00, 0xFF, 0xFE, 0xFF, 0x01, 'x', 0x00, 0xFF, 0xFE, 0xFF, 0x00,
                    0x01, 0x00, 0x04, 0x03, 0x02, 0x01};
  EXPECT_EQ(bytes, expected);
  CStringArray back;
  CDWordArray words;
  EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) {
              back.Serialize(ar);
              words.Serialize(ar);
            }),
            -1);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[0], _T("x"));
  EXPECT_EQ(words[0], 0x01020304u);

  static const DWORD_PTR counts[] = {0xFFFE, 0xFFFF, 0x12345678};
  // A count leaves the WORD form only at 0xFFFF. 0xFFFE still fits, unlike a string length,
  // because no Unicode marker competes with it here.
  static const Bytes forms[] = {{0xFE, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}};
  for (int k = 0; k < 3; ++k) {
    static DWORD_PTR count;
    count = counts[k];
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteCount(count); }), forms[k]);
    DWORD_PTR read = 0;
    EXPECT_EQ(LoadCause(forms[k], [&](CArchive& ar) { read = ar.ReadCount(); }), -1);
    EXPECT_EQ(read, counts[k]);
  }
}

TEST(ArchiveTest, ModeMisuseAndUnserializableObjects) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  int cause = -1;
  try {
    int i;
    ar >> i;
  } catch (CArchiveException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CArchiveException::writeOnly);
  CException* notSerial = new CInvalidArgException;
  try {
    ar << notSerial;
    ADD_FAILURE() << "an object without a schema was stored";
  } catch (CNotSupportedException* e) {
    e->Delete();
  }
  notSerial->Delete();
  // Abort ends the archive without throwing, which suits a store that was broken off.
  ar.Abort();
}

TEST(ArchiveTest, FlushLeavesALoadingFileWhereReadingStopped) {
  Bytes bytes = {1, 0, 0, 0, 2, 0, 0, 0};
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  {
    CArchive ar(&file, CArchive::load);
    int first;
    ar >> first;
    // The archive reads ahead into its buffer. Closing moves the file back to the first byte not
    // extracted, so of the eight bytes only the four of the first int count as read.
    ar.Close();
  }
  EXPECT_EQ(file.GetPosition(), 4u);
}

}  // namespace

namespace {

// Counts the live objects, so a test sees what a failed load leaves behind.
class CCounted : public CObject {
  DECLARE_SERIAL(CCounted)
 public:
  // Shared by the whole program, so a test sets it to 0 before it counts.
  static inline int s_live = 0;
  int m_value = 0;
  CCounted() { ++s_live; }
  ~CCounted() override { --s_live; }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) ar << m_value;
    else ar >> m_value;
  }
};
IMPLEMENT_SERIAL(CCounted, CObject, 1)

}  // namespace

// The objects read into an array before a later element failed leaked, and so did the
// elements of an inner array read whole (arrays do not own their elements); an element
// that refers back to an object read before the array is not the array's to delete.
TEST(ArchiveTest, AFailedArrayLoadFreesWhatItCreatedAndKeepsTheArray) {
  // The object stored ahead of the array appears again as element 1, and element 2 repeats element
  // 0. Both become back references, so a failed load must tell the objects it created from those
  // it merely met again.
  Bytes bytes = Store([](CArchive& ar) {
    CCounted before, first, inside, second;
    CObArray inner;
    inner.Add(&inside);
    CObArray array;
    array.Add(&first);
    array.Add(&before);
    array.Add(&first);
    array.Add(&inner);
    array.Add(&second);
    ar << &before;
    array.Serialize(ar);
  });
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    // Reset before kept is built, so a leak at one cut does not spoil the count at the next. kept
    // then accounts for one live object.
    CCounted::s_live = 0;
    CCounted kept;
    CObArray array;
    array.Add(&kept);
    CObject* before = nullptr;
    int cause = LoadCause(part, [&](CArchive& ar) {
      before = ar.ReadObject(RUNTIME_CLASS(CCounted));
      array.Serialize(ar);
    });
    EXPECT_EQ(cause, CArchiveException::endOfFile) << "cut at " << cut;
    // Only kept, and the object read before the array if that read succeeded, may remain. What the
    // array load created must be gone.
    EXPECT_EQ(CCounted::s_live, before ? 2 : 1) << "cut at " << cut;
    ASSERT_EQ(array.GetSize(), 1) << "cut at " << cut;
    EXPECT_EQ(array[0], &kept);
    delete before;
  }
  CCounted::s_live = 0;
  CObArray array;
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  // A null class means that an object of whatever class the archive names is accepted.
  CObject* before = ar.ReadObject(nullptr);
  array.Serialize(ar);
  ASSERT_EQ(array.GetSize(), 5);
  EXPECT_EQ(array[1], before);
  EXPECT_EQ(array[0], array[2]);
  // The four are the object before the array, first, inside and second. The inner array is not a
  // CCounted and does not count.
  EXPECT_EQ(CCounted::s_live, 4);
  auto* inner = dynamic_cast<CObArray*>(array[3]);
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(inner->GetSize(), 1);
  // The inner element is reached through the inner array, so it is deleted first. Element 2 is
  // left out further down because it is element 0 again.
  delete inner->GetAt(0);
  delete inner;
  delete array[0];
  delete array[1];
  delete array[4];
}

// An archive naming a class without a schema (a window, a device context, a menu, a font)
// with the schema 0xFFFF made one; such classes are never stored, so they are refused.
TEST(ArchiveTest, ClassesThatAreNeverStoredAreRefusedOnLoading) {
  for (const char* name : {"CWnd", "CDC", "CMenu", "CFont", "CGdiObject"}) {
    Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF, static_cast<BYTE>(std::strlen(name)), 0x00};
    AppendText(bytes, name);
    // Zero bytes after the name keep a short read from being the reason for the refusal.
    Append(bytes, {0, 0, 0, 0, 0, 0, 0, 0});
    // The name must be registered; otherwise badClass would only prove that the class is unknown.
    ASSERT_NE(CRuntimeClass::FromName(name), nullptr) << name;
    EXPECT_EQ(LoadCause(bytes, [](CArchive& ar) { delete ar.ReadObject(nullptr); }), CArchiveException::badClass) << name;
  }
}
