// Font maps: lookups, the global map in the option store and the archive image.
#include "TableFixture.h"

#include <afx.h>

#include <string>
#include <vector>

using namespace tabletest;

namespace {

// Compares with exact case, unlike the map's own lookups, so the tests can see which spelling an
// entry kept.
struct Entry {
  std::string font, style, textStyle, layer;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries(const ExcelFontMapArray& map) {
  std::vector<Entry> out;
  for (INT_PTR i = 0; i < map.GetSize(); ++i)
    out.push_back({U8(map[i].GetExcelFont()), U8(map[i].GetFontStyle()), U8(map[i].GetTextStyle()),
                   U8(map[i].GetLayer())});
  return out;
}

// Each row must hold four strings: font, font style, text style, layer. A shorter row would be
// read past its end. Add does not look for duplicates, which lets the tests build maps with the
// same pair twice.
ExcelFontMapArray MapOf(const std::vector<std::vector<const char16_t*>>& rows) {
  ExcelFontMapArray map;
  for (const auto& r : rows) map.Add(ExcelFontMap(r[0], r[1], r[2], r[3]));
  return map;
}

// The first flag is bold, the second italic. These names are the style half of the pair by which
// entries are found.
TEST(FontMapLookups, StyleNamesFromFlags) {
  EXPECT_EQ(U8(ExcelFontMapArray::StyleName(TRUE, TRUE)), "Bold Italic");
  EXPECT_EQ(U8(ExcelFontMapArray::StyleName(TRUE, FALSE)), "Bold");
  EXPECT_EQ(U8(ExcelFontMapArray::StyleName(FALSE, TRUE)), "Italic");
  EXPECT_EQ(U8(ExcelFontMapArray::StyleName(FALSE, FALSE)), "Regular");
}

TEST(FontMapLookups, AddFontKeepsPairsUnique) {
  ExcelFontMapArray map = MapOf({{u"Arial", u"bold", u"S", u""}});
  // Matches the existing "bold" entry despite the different case, so nothing is added and its text
  // style S stays. The next call adds a Regular entry with the text style "*" and no layer, and
  // the third finds that one.
  map.AddFont(_T("arial"), TRUE, FALSE);
  map.AddFont(_T("Arial"), FALSE, FALSE);
  map.AddFont(_T("Arial"), FALSE, FALSE);
  EXPECT_EQ(Entries(map), (std::vector<Entry>{{"Arial", "bold", "S", ""}, {"Arial", "Regular", "*", ""}}));
}

TEST(FontMapLookups, IndexOfSearchesFromBothEnds) {
  ExcelFontMapArray map = MapOf({{u"A", u"Regular", u"1", u""},
                                 {u"B", u"Regular", u"2", u""},
                                 {u"X", u"Bold", u"3", u""},
                                 {u"C", u"Regular", u"4", u""},
                                 {u"x", u"BOLD", u"5", u""}});
  // The pair stands at 2 and, in other case, at 4. The expected answer is 4, which a plain search
  // from the front would not give.
  EXPECT_EQ(map.IndexOf(_T("X"), _T("Bold")), 4);
  EXPECT_EQ(map.IndexOf(_T("B"), _T("regular")), 1);
  EXPECT_EQ(map.IndexOf(_T("C"), _T("Regular")), 3);
  EXPECT_EQ(map.IndexOf(_T("D"), _T("Regular")), -1);
  // An empty map has no last element to start from and must still answer -1.
  EXPECT_EQ(ExcelFontMapArray().IndexOf(_T("A"), _T("Regular")), -1);
}

// The text style is overwritten in every case, with "*" when the pair is not in the map. The layer
// is replaced only when the entry names one: Arial Regular has none, so "Mine" stays, while Arial
// Bold changes it to "Titles".
TEST(FontMapLookups, GetTextStyleKeepsTheCallersLayerUnlessMapped) {
  const ExcelFontMapArray map = MapOf({{u"Arial", u"Regular", u"Standard", u""},
                                       {u"Arial", u"Bold", u"Heavy", u"Titles"}});
  const struct {
    const char16_t* font;
    BOOL bold;
    const char* textStyle;
    const char* layer;
  } cases[] = {{u"ARIAL", FALSE, "Standard", "Mine"}, {u"Arial", TRUE, "Heavy", "Titles"},
               {u"Times", FALSE, "*", "Mine"}};
  for (const auto& c : cases) {
    // Both are in-out arguments; "before" is a value that must not survive the call.
    CString textStyle = _T("before"), layer = _T("Mine");
    map.GetTextStyle(c.font, c.bold, FALSE, textStyle, layer);
    EXPECT_EQ(U8(textStyle), c.textStyle) << U8(c.font);
    EXPECT_EQ(U8(layer), c.layer) << U8(c.font);
  }
}

// Font and style must match in the same entry, whatever their case. Arial and Bold both occur, but
// in different entries, so that pair returns false and nothing is added. On a match only the text
// style changes; the layer and the stored spelling stay.
TEST(FontMapLookups, SetTextStyleChangesOnlyTheEntryOfThePair) {
  const struct {
    const char16_t* font;
    const char16_t* style;
    bool found;
    std::vector<Entry> after;
  } cases[] = {
      {u"times", u"BOLD", true, {{"Arial", "Regular", "Standard", "Grid"}, {"Times", "Bold", "Notes", "Titles"}}},
      {u"Arial", u"Regular", true, {{"Arial", "Regular", "Notes", "Grid"}, {"Times", "Bold", "Heavy", "Titles"}}},
      {u"Arial", u"Bold", false, {{"Arial", "Regular", "Standard", "Grid"}, {"Times", "Bold", "Heavy", "Titles"}}},
      {u"Courier", u"Regular", false, {{"Arial", "Regular", "Standard", "Grid"}, {"Times", "Bold", "Heavy", "Titles"}}},
  };
  for (const auto& c : cases) {
    // Built anew for each case, since a successful call changes the map.
    ExcelFontMapArray map = MapOf({{u"Arial", u"Regular", u"Standard", u"Grid"}, {u"Times", u"Bold", u"Heavy", u"Titles"}});
    EXPECT_EQ(map.SetTextStyle(c.font, c.style, _T("Notes")), c.found) << U8(c.font) << " " << U8(c.style);
    EXPECT_EQ(Entries(map), c.after) << U8(c.font) << " " << U8(c.style);
  }
}

// A text style of "*" or an empty one counts as not chosen and is filled from the global map. If
// the global entry has no choice either, the second argument is used, as for "arial" and Courier.
// Times takes "Serif" and has its layer "Old" replaced by "Text". "Notes" was chosen already and
// stays, and Verdana has no global entry, so it is left alone.
TEST(FontMapLookups, ApplyFromFillsStylesAndLayers) {
  const ExcelFontMapArray global = MapOf({{u"Arial", u"Regular", u"*", u""},
                                          {u"Times", u"Regular", u"Serif", u"Text"},
                                          {u"Courier", u"Regular", u"", u"Code"}});
  ExcelFontMapArray table = MapOf({{u"Arial", u"Regular", u"Notes", u""},
                                   {u"arial", u"regular", u"*", u""},
                                   {u"Times", u"regular", u"*", u"Old"},
                                   {u"Courier", u"Regular", u"", u""},
                                   {u"Verdana", u"Bold", u"Kept", u"L"}});
  table.ApplyFrom(global, kActiveTextStyle);
  EXPECT_EQ(Entries(table), (std::vector<Entry>{{"Arial", "Regular", "Notes", ""},
                                                 {"arial", "regular", "*Active Text Style*", ""},
                                                 {"Times", "regular", "Serif", "Text"},
                                                 {"Courier", "Regular", "*Active Text Style*", "Code"},
                                                 {"Verdana", "Bold", "Kept", "L"}}));
}

TEST(FontMapLookups, AssignmentCopiesEveryEntry) {
  ExcelFontMapArray source = MapOf({{u"A", u"Bold", u"S", u"L"}});
  // Two entries against one in the source: assignment must replace the contents and not append to
  // them.
  ExcelFontMapArray target = MapOf({{u"B", u"Regular", u"T", u""}, {u"C", u"Regular", u"U", u""}});
  target = source;
  EXPECT_EQ(Entries(target), Entries(source));
  ExcelFontMapArray& self = source;
  // Clearing the target before copying would lose the entry here.
  source = self;
  EXPECT_EQ(Entries(source), (std::vector<Entry>{{"A", "Bold", "S", "L"}}));
}

class FontMapRegistry : public TableTest {};

TEST_F(FontMapRegistry, LoadsWellFormedValues) {
  // The value name is font*style and the data is text style, then optionally ':' and a layer.
  // Names lacking the star, the font or the style are skipped, and so is empty data. Only the
  // first colon separates, so "J:a:b" gives layer "a:b", and a colon at the very start belongs to
  // the text style, as in ":Notes".
  const std::vector<std::pair<const char16_t*, const char16_t*>> values = {
      {u"Arial*Bold", u"Standard"},   {u"NoStar", u"X"},          {u"Times*Regular", u":Notes"},
      {u"Courier*Italic", u"Mono:TextLayer"}, {u"Empty*Regular", u""}, {u"*Bold", u"S"},
      {u"Gothic*", u"S"},             {u"Meiryo*Bold Italic", u"J:a:b"}};
  for (const auto& [name, data] : values) CRegistry::SetString(kFontMapKey, name, data);
  // A well-formed name whose value is a number and not a string; it must not become an entry.
  CRegistry::SetDword(kFontMapKey, _T("Number*Regular"), 3);
  // The old entry shows that loading replaces the map and does not add to it.
  ExcelFontMapArray map = MapOf({{u"Old", u"Regular", u"S", u""}});
  map.LoadFromRegistry();
  EXPECT_EQ(Entries(map), (std::vector<Entry>{{"Arial", "Bold", "Standard", ""},
                                               {"Times", "Regular", ":Notes", ""},
                                               {"Courier", "Italic", "Mono", "TextLayer"},
                                               {"Meiryo", "Bold Italic", "J", "a:b"}}));
}

// Entries without a font or without a text style are not written, so four entries come back as
// two. The direct read of one value pins the stored form, which a round trip alone would not do.
TEST_F(FontMapRegistry, SavesCompleteEntriesAndLoadsThemBack) {
  const ExcelFontMapArray map = MapOf({{u"Arial", u"Bold", u"Standard", u""},
                                       {u"Times", u"Regular", u"Serif", u"Text"},
                                       {u"", u"Regular", u"Skipped", u""},
                                       {u"Courier", u"Regular", u"", u"Skipped"}});
  map.SaveToRegistry();
  EXPECT_EQ(U8(CRegistry::GetString(kFontMapKey, _T("Times*Regular"), _T("missing"))), "Serif:Text");
  ExcelFontMapArray loaded;
  loaded.LoadFromRegistry();
  EXPECT_EQ(Entries(loaded), (std::vector<Entry>{{"Arial", "Bold", "Standard", ""},
                                                  {"Times", "Regular", "Serif", "Text"}}));
}

// Nothing is written under the key here, so the test relies on the store starting without it. The
// old entry must go all the same.
TEST_F(FontMapRegistry, LoadingWithoutTheKeyGivesAnEmptyMap) {
  ExcelFontMapArray map = MapOf({{u"Old", u"Regular", u"S", u""}});
  map.LoadFromRegistry();
  EXPECT_EQ(map.GetSize(), 0);
}

// The archive image, written out byte by byte from its documented form.
using Bytes = std::vector<BYTE>;

// Keeps the low eight bits of each value. Taking int lets callers pass the results of & and >>
// without a cast.
void Append(Bytes& bytes, std::initializer_list<int> values) {
  for (int v : values) bytes.push_back(static_cast<BYTE>(v));
}

// Lowest byte first, so 2 becomes 02 00 00 00. Shifting the unsigned value keeps negative numbers
// well defined: -1 becomes four bytes FF.
void AppendInt(Bytes& bytes, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(static_cast<uint32_t>(value) >> (8 * i)));
}

// A Unicode archive string with a one-byte length.
void AppendString(Bytes& bytes, const std::u16string& text) {
  // The length counts characters, not bytes, and must stay below 255, because FF in this place
  // announces a longer length field.
  Append(bytes, {0xFF, 0xFE, 0xFF, static_cast<int>(text.size())});
  for (char16_t c : text) Append(bytes, {c & 0xFF, c >> 8});
}

Bytes Store(const ExcelFontMapArray& map) {
  CMemFile file(1024);
  {
    CArchive ar(&file, CArchive::store, 4096);
    // Serialize serves both directions and is therefore not const. The cast relies on storing to
    // leave the map as it is.
    const_cast<ExcelFontMapArray&>(map).Serialize(ar);
    // Flushes the archive's buffer into the file; before that, the length and contents read below
    // could be incomplete.
    ar.Close();
  }
  const ULONGLONG size = file.GetLength();
  Bytes bytes(static_cast<size_t>(size));
  // Writing left the position at the end, where Read would return nothing.
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(size));
  return bytes;
}

// Loads the image into the map; the cause of the archive exception, or -1.
int Load(ExcelFontMapArray& map, Bytes bytes) {
  // The file works directly on this buffer and does not copy it. The parameter is taken by value,
  // so the buffer is writable and lives until the load is over.
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  return ArchiveFailure([&] {
    // Created inside the lambda, so the archive is gone before the file and the bytes under it,
    // also when an exception ends the load.
    CArchive ar(&file, CArchive::load, 4096);
    map.Serialize(ar);
  });
}

// Version and count come first, then four strings for each entry: font, font style, text style,
// layer. An empty layer is still written, as a string of length 0. The second font name has
// characters above 0xFF, so both bytes of a character matter.
Bytes GoldenVersion2() {
  Bytes b;
  AppendInt(b, 2);  // version
  AppendInt(b, 2);  // count
  AppendString(b, u"Arial");
  AppendString(b, u"Bold");
  AppendString(b, u"Standard");
  AppendString(b, u"");
  AppendString(b, u"MS \u30b4\u30b7\u30c3\u30af");
  AppendString(b, u"Regular");
  AppendString(b, u"*Active Text Style*");
  AppendString(b, u"Notes");
  return b;
}

// The same two entries as the bytes in GoldenVersion2; the two must be changed together.
const ExcelFontMapArray kGoldenMap = MapOf({{u"Arial", u"Bold", u"Standard", u""},
                                             {u"MS \u30b4\u30b7\u30c3\u30af", u"Regular", u"*Active Text Style*",
                                              u"Notes"}});

TEST(FontMapArchive, GoldenImageBytes) {
  // The image spelt out: 02 00 00 00, 02 00 00 00, then per string FF FE FF,
  // the length byte and the UTF-16LE characters.
  const Bytes golden = GoldenVersion2();
  // Written without the Append helpers, so a mistake in them cannot hide by appearing in both the
  // image and the expectation.
  const Bytes head = {0x02, 0, 0, 0, 0x02, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0x05, 'A', 0, 'r', 0, 'i', 0, 'a', 0, 'l', 0};
  // Must stop the test on failure, since the next line takes that many bytes from the image.
  ASSERT_GE(golden.size(), head.size());
  EXPECT_EQ(Bytes(golden.begin(), golden.begin() + static_cast<long>(head.size())), head);

  EXPECT_EQ(Store(kGoldenMap), golden);
  ExcelFontMapArray loaded;
  EXPECT_EQ(Load(loaded, golden), -1);
  EXPECT_EQ(Entries(loaded), Entries(kGoldenMap));
  // Storing what was loaded must give the same bytes again, so loading and saving a drawing does
  // not alter the image.
  EXPECT_EQ(Store(loaded), golden);
}

// Version 1 has three strings per entry and no layer, which is read as empty. Storing does not
// keep the old version: it writes 2 and adds the empty fourth string.
TEST(FontMapArchive, AVersion1ImageIsReadAndRewrittenAsVersion2) {
  Bytes v1;
  AppendInt(v1, 1);
  AppendInt(v1, 1);
  AppendString(v1, u"Arial");
  AppendString(v1, u"Bold");
  AppendString(v1, u"Standard");
  ExcelFontMapArray map;
  ASSERT_EQ(Load(map, v1), -1);
  EXPECT_EQ(Entries(map), (std::vector<Entry>{{"Arial", "Bold", "Standard", ""}}));

  Bytes v2;
  AppendInt(v2, 2);
  AppendInt(v2, 1);
  AppendString(v2, u"Arial");
  AppendString(v2, u"Bold");
  AppendString(v2, u"Standard");
  AppendString(v2, u"");
  EXPECT_EQ(Store(map), v2);
}

TEST(FontMapArchive, LongStringsTakeTheLongerLengthPrefix) {
  // Used below as the text style, the third argument. Its 300 characters are too many for a
  // one-byte length.
  const std::u16string style(300, u'x');
  ExcelFontMapArray map;
  map.Add(ExcelFontMap(_T("A"), _T("Regular"), style.c_str(), _T("")));
  const Bytes bytes = Store(map);
  Bytes expected;
  AppendInt(expected, 2);
  AppendInt(expected, 1);
  AppendString(expected, u"A");
  AppendString(expected, u"Regular");
  // The fourth byte, FF, stands where the short form has its length and says that two length bytes
  // follow, low byte first.
  Append(expected, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01});  // 300 = 0x012C
  for (char16_t c : style) Append(expected, {c & 0xFF, c >> 8});
  AppendString(expected, u"");
  EXPECT_EQ(bytes, expected);
  ExcelFontMapArray loaded;
  ASSERT_EQ(Load(loaded, bytes), -1);
  EXPECT_EQ(U8(loaded[0].GetTextStyle()), U8(style.c_str()));
}

// Without the FF FE FF mark, a string is one length byte and one byte per character: "Bold" is 04
// 42 6F 6C 64 and the empty string a single 00.
TEST(FontMapArchive, EightBitStringsAreWidened) {
  Bytes b;
  AppendInt(b, 2);
  AppendInt(b, 1);
  for (const char* text : {"Arial", "Bold", "Standard", ""}) {
    b.push_back(static_cast<BYTE>(std::strlen(text)));
    b.insert(b.end(), text, text + std::strlen(text));
  }
  ExcelFontMapArray map;
  ASSERT_EQ(Load(map, b), -1);
  EXPECT_EQ(Entries(map), (std::vector<Entry>{{"Arial", "Bold", "Standard", ""}}));
}

TEST(FontMapArchive, ATruncatedImageKeepsTheEntriesReadWhole) {
  // Cut in the header, or so short that the count cannot fit (two entries of four
  // strings of at least one byte), the map stays as it was; cut among the entries,
  // it holds the entries read whole before the end. It used to be left as it was.
  const Bytes golden = GoldenVersion2();
  // Header of 8 bytes plus 2 entries of 4 strings with at least 1 byte each: 16.
  const size_t nCountFits = 8 + 2 * 4;
  // Each string takes 4 bytes of prefix and 2 per character: 8 + 14 + 12 + 20 + 4 = 58, the end of
  // the empty layer of the first entry.
  const size_t nFirstEntryEnd = 8 + (4 + 2 * 5) + (4 + 2 * 4) + (4 + 2 * 8) + 4;
  // Stops one byte short of the full image, which would load without an exception.
  for (size_t size = 0; size < golden.size(); ++size) {
    ExcelFontMapArray map = MapOf({{u"Kept", u"Regular", u"S", u""}});
    EXPECT_EQ(Load(map, Bytes(golden.begin(), golden.begin() + static_cast<long>(size))),
              CArchiveException::endOfFile)
        << size;
    // Stays empty for sizes from 16 to 57: the count was accepted, so the old entry is gone, but
    // no new entry is complete yet.
    std::vector<Entry> expected;
    if (size < nCountFits)
      expected = {{"Kept", "Regular", "S", ""}};
    else if (size >= nFirstEntryEnd)
      expected = {{"Arial", "Bold", "Standard", ""}};
    EXPECT_EQ(Entries(map), expected) << size;
  }
}

// The header is checked before the map is touched, so the old entry survives each refusal. The
// cause tells the reasons apart: an unknown version is badSchema even with a count of 0, a
// negative count is genericException, and a count that the remaining bytes cannot hold is
// endOfFile.
TEST(FontMapArchive, CountsAndVersionsOutOfReachAreRefused) {
  const struct {
    const char* what;
    int32_t version, count;
    int cause;
  } cases[] = {
      {"count beyond the bytes", 2, 0x7FFFFFFF, CArchiveException::endOfFile},
      {"count beyond the bytes, version 1", 1, 1000, CArchiveException::endOfFile},
      {"negative count", 2, -1, CArchiveException::genericException},
      {"newer version", 3, 0, CArchiveException::badSchema},
      {"version 0", 0, 0, CArchiveException::badSchema},
  };
  for (const auto& c : cases) {
    Bytes b;
    AppendInt(b, c.version);
    AppendInt(b, c.count);
    // Leaves 6 bytes after the header, far fewer than 1000 entries of three strings would need
    // even at one byte each.
    AppendString(b, u"A");
    ExcelFontMapArray map = MapOf({{u"Kept", u"Regular", u"S", u""}});
    EXPECT_EQ(Load(map, b), c.cause) << c.what;
    EXPECT_EQ(map.GetSize(), 1) << c.what;
  }
}

// A count of 0 is a valid image and not a failure: loading it succeeds and empties the map.
TEST(FontMapArchive, AnEmptyMapIsVersionAndZeroCount) {
  EXPECT_EQ(Store(ExcelFontMapArray()), (Bytes{2, 0, 0, 0, 0, 0, 0, 0}));
  ExcelFontMapArray map = MapOf({{u"Old", u"Regular", u"S", u""}});
  EXPECT_EQ(Load(map, Bytes{2, 0, 0, 0, 0, 0, 0, 0}), -1);
  EXPECT_EQ(map.GetSize(), 0);
}

}  // namespace
