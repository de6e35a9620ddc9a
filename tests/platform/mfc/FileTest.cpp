/*
 * Checks CFile, CMemFile, CStdioFile and CArchive: open modes, cause codes, positions, text
 * encodings and buffering. The disk tests work in a folder from gmtest::ScratchFolder and often
 * use gmtest's byte helpers on one side, so that the exact bytes are tested and not just a round
 * trip. Open reports failure through its return value and a CFileException the caller supplies;
 * constructors and the other calls throw a pointer that the catcher must Delete. Files are closed,
 * by Close or by the end of a block, before their bytes are compared.
 */
#include <afx.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

CString Wide(const std::string& utf8) { return CString(utf8.c_str()); }

// The cause of the CFileException that Open reports, or -1 when it opens.
int OpenCause(const CString& path, UINT flags) {
  CFile file;
  CFileException error;
  if (file.Open(path, flags, &error)) return -1;
  return error.m_cause;
}

TEST(FileTest, OpenFailuresCarryTheLibraryCauseCodes) {
  std::string dir = gmtest::ScratchFolder();
  gmtest::WriteFileBytes(dir + "/locked.bin", "x");
  // Mode 0 takes away all permissions, but root may read the file anyway; the last case therefore
  // expects -1, a successful open, when run as root.
  chmod((dir + "/locked.bin").c_str(), 0);
  bool root = geteuid() == 0;
  // A missing file in an existing folder is fileNotFound, while a missing folder is badPath, even
  // with modeCreate, which makes files but not folders. An empty name is a bad path too, and a
  // folder opened as a file is accessDenied.
  struct Case {
    std::string path;
    UINT flags;
    int cause;
  } const cases[] = {
      {dir + "/missing.gfm", CFile::modeRead, CFileException::fileNotFound},
      {dir + "/no/such/folder/a.gfm", CFile::modeRead, CFileException::badPath},
      {dir + "/no/such/folder/a.gfm", CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
      {"", CFile::modeRead, CFileException::badPath},
      {dir, CFile::modeRead, CFileException::accessDenied},
      {dir + "/locked.bin", CFile::modeRead, root ? -1 : CFileException::accessDenied},
  };
  for (const auto& c : cases) EXPECT_EQ(OpenCause(Wide(c.path), c.flags), c.cause) << c.path;
  try {
    // The constructor has no exception parameter, so it throws where Open would return false.
    CFile thrown(Wide(dir + "/missing.gfm"), CFile::modeRead);
    ADD_FAILURE() << "opening a missing file did not throw";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e->m_lOsError, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(e->m_strFileName, Wide(dir + "/missing.gfm"));
    WCHAR message[256];
    EXPECT_TRUE(e->GetErrorMessage(message, 256));
    EXPECT_NE(CString(message).Find(_T("was not found")), -1);
    // Four units hold three characters and the terminator: the message is cut short, yet the call
    // still succeeds.
    WCHAR tiny[4];
    EXPECT_TRUE(e->GetErrorMessage(tiny, 4));
    EXPECT_EQ(wcslen(tiny), 3u);
    e->Delete();
  }
}

TEST(FileTest, ReadWriteSeekLengthAndBackslashPaths) {
  std::string dir = gmtest::ScratchFolder();
  // The backslash counts as a separator, and GetFilePath gives the path back with a forward slash.
  CString windowsStyle = Wide(dir) + _T("\\data.bin");
  CFile file(windowsStyle, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite | CFile::typeBinary);
  EXPECT_EQ(file.GetFileName(), _T("data.bin"));
  EXPECT_EQ(file.GetFileTitle(), _T("data"));
  EXPECT_EQ(file.GetFilePath(), Wide(dir + "/data.bin"));
  file.Write("hello world", 11);
  EXPECT_EQ(file.GetLength(), 11u);
  EXPECT_EQ(file.GetPosition(), 11u);
  // 11 - 5 = 6, the offset where "world" begins.
  EXPECT_EQ(file.Seek(-5, CFile::current), 6u);
  char buf[16] = {};
  // Asking for 16 bytes with 5 left is no error: the count says what was read, and 0 marks the
  // end. The zeroed buffer supplies the terminator for the string comparison.
  EXPECT_EQ(file.Read(buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(file.Read(buf, sizeof buf), 0u);
  file.SeekToBegin();
  // Cuts the content to "hello", so SeekToEnd reports the new length.
  file.SetLength(5);
  EXPECT_EQ(file.SeekToEnd(), 5u);
  file.Flush();
  try {
    file.Seek(-10, CFile::begin);
    ADD_FAILURE() << "a seek before the start did not throw";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
  }
  file.Close();
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);
  EXPECT_EQ(gmtest::ReadFileBytes(dir + "/data.bin"), "hello");

  // modeNoTruncate makes modeCreate keep an existing file; without it, as in the next open, the
  // content is lost.
  CFile again(Wide(dir + "/data.bin"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
  EXPECT_EQ(again.GetLength(), 5u);  // kept
  again.Close();
  CFile trunc(Wide(dir + "/data.bin"), CFile::modeCreate | CFile::modeWrite);
  EXPECT_EQ(trunc.GetLength(), 0u);
}

TEST(FileTest, StatusRemoveAndRename) {
  std::string dir = gmtest::ScratchFolder();
  gmtest::WriteFileBytes(dir + "/a.txt", "12345");
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(Wide(dir + "/a.txt"), status));
  EXPECT_EQ(status.m_size, 5u);
  EXPECT_EQ(status.m_attribute & CFile::directory, 0);
  // The modification time is compared with the clock, with a minute's slack for slow runs.
  EXPECT_LE(std::llabs(static_cast<long long>(status.m_mtime.GetTime() - time(nullptr))), 60);
  EXPECT_EQ(CString(status.m_szFullName), Wide(dir + "/a.txt"));
  EXPECT_FALSE(CFile::GetStatus(Wide(dir + "/none.txt"), status));
  ASSERT_TRUE(CFile::GetStatus(Wide(dir), status));
  EXPECT_NE(status.m_attribute & CFile::directory, 0);

  gmtest::WriteFileBytes(dir + "/b.txt", "other");
  try {
    // An existing target must be refused, as on Windows. POSIX rename would replace it silently,
    // hence the check below that b.txt kept its content.
    CFile::Rename(Wide(dir + "/a.txt"), Wide(dir + "/b.txt"));
    ADD_FAILURE() << "rename replaced an existing file";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::accessDenied);
    e->Delete();
  }
  EXPECT_EQ(gmtest::ReadFileBytes(dir + "/b.txt"), "other");
  CFile::Rename(Wide(dir + "/a.txt"), Wide(dir + "/c.txt"));
  CFile::Remove(Wide(dir + "/c.txt"));
  EXPECT_FALSE(CFile::GetStatus(Wide(dir + "/c.txt"), status));
  // Stays at -1 if Remove does not throw, so the comparison after the handler then fails.
  int cause = -1;
  try {
    CFile::Remove(Wide(dir + "/c.txt"));
  } catch (CFileException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::fileNotFound);
}

TEST(FileTest, MemFileGrowsAttachesAndDetaches) {
  // The 4 is the step by which the buffer grows, so six bytes already need more than one step.
  CMemFile grow(4);
  grow.Write("abcdef", 6);
  EXPECT_EQ(grow.GetLength(), 6u);
  // Seeking past the end is allowed. The write then puts "z" at offset 10, which makes the length
  // 11 and leaves offsets 6 to 9 as the gap.
  grow.Seek(10, CFile::begin);
  grow.Write("z", 1);  // the gap reads as zeros
  EXPECT_EQ(grow.GetLength(), 11u);
  grow.SeekToBegin();
  char buf[11];
  EXPECT_EQ(grow.Read(buf, 11), 11u);
  EXPECT_EQ(std::string(buf, 11), std::string("abcdef\0\0\0\0z", 11));
  // The buffer now belongs to the caller, who frees it with free; the file is left empty.
  BYTE* owned = grow.Detach();
  EXPECT_EQ(grow.GetLength(), 0u);
  free(owned);

  BYTE fixed[4] = {1, 2, 3, 4};
  // Attached without a growth step, the file works directly in the caller's array and cannot
  // become longer.
  CMemFile view(fixed, 4);
  EXPECT_EQ(view.GetLength(), 4u);
  view.Seek(2, CFile::begin);
  view.Write("\x09", 1);
  EXPECT_EQ(fixed[2], 9);
  try {
    // The position is 3, so seven more bytes would need ten in an array of four.
    view.Write("toolong", 7);
    ADD_FAILURE() << "a fixed buffer grew";
  } catch (CMemoryException* e) {
    e->Delete();
  }
  try {
    view.Seek(-1, CFile::begin);
    ADD_FAILURE() << "a seek before the start did not throw";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
  }
  EXPECT_EQ(view.Detach(), fixed);
}

TEST(FileTest, StdioFileReadsUtf8AndUtf16Lines) {
  std::string dir = gmtest::ScratchFolder();
  // The byte order mark selects the encoding and is not part of the first line. The literal is
  // split after it because the "f" of "first" would otherwise be read as another hex digit.
  gmtest::WriteFileBytes(dir + "/utf8.txt", "\xEF\xBB\xBF" "first \xC3\xA9\r\nsecond\n\nlast");
  // The length of 14 is given because the text contains zero bytes: 2 for the mark and 12 for six
  // units.
  gmtest::WriteFileBytes(dir + "/utf16.txt", std::string("\xFF\xFE" "a\0b\0\r\0\n\0\x3A\x26\n\0", 14));
  struct Case {
    const char* file;
    std::vector<std::u16string> lines;
  } const cases[] = {
      {"/utf8.txt", {u"first \u00e9", u"second", u"", u"last"}},
      {"/utf16.txt", {u"ab", u"\u263A"}},
  };
  for (const auto& c : cases) {
    // This form of ReadString strips the line end, returns true for an empty line, and still
    // delivers a last line that has no line end.
    CStdioFile file(Wide(dir + c.file), CFile::modeRead | CFile::typeText);
    std::vector<std::u16string> lines;
    CString line;
    while (file.ReadString(line)) lines.push_back(line.GetString());
    EXPECT_EQ(lines, c.lines) << c.file;
  }
  CStdioFile raw(Wide(dir + "/utf8.txt"), CFile::modeRead);
  WCHAR buf[8];
  // The buffer form works like fgets: it stops when the buffer is full, leaves the rest of the
  // line for the next call, and keeps the "\n".
  ASSERT_NE(raw.ReadString(buf, 8), nullptr);
  EXPECT_EQ(std::u16string(buf), u"first \u00e9");  // 7 units fill the buffer
  ASSERT_NE(raw.ReadString(buf, 8), nullptr);
  EXPECT_EQ(std::u16string(buf), u"\n");  // the "\r\n" read as "\n"
}

TEST(FileTest, StdioFileWritesUtf8WithCrLfInTextModeAndMixesWithBinaryCalls) {
  std::string dir = gmtest::ScratchFolder();
  CString path = Wide(dir + "/log.txt");
  {
    CStdioFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    file.WriteString(_T("line \u00e9\n"));
    file.WriteString(_T("two\n"));
  }
  EXPECT_EQ(gmtest::ReadFileBytes(dir + "/log.txt"), "line \xC3\xA9\r\ntwo\r\n");
  CStdioFile file(path, CFile::modeReadWrite);
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, _T("line \u00e9"));
  // The first line takes 9 bytes: five for "line ", two for the accented letter and two for
  // "\r\n". The position must be that, not the point to which the reader has buffered ahead.
  EXPECT_EQ(file.GetPosition(), 9u);
  file.SeekToEnd();
  file.WriteString(_T("three"));
  // Reading, writing and seeking share one position, so text buffered before the write must not be
  // served after this seek.
  file.Seek(9, CFile::begin);
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, _T("two"));
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, _T("three"));
  EXPECT_FALSE(file.ReadString(line));
}

// Binary mode: the wide-string writer puts UTF-16LE units as they stand (no byte order
// mark, "\n" untranslated), and the reader gives them back with the "\r" kept.
TEST(FileTest, StdioFileInBinaryModeWritesAndReadsUtf16Units) {
  std::string dir = gmtest::ScratchFolder();
  CString path = Wide(dir + "/trace.log");
  {
    CStdioFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.WriteString(_T("A\u00e9\r\n"));
    file.WriteString(_T("end\n"));
  }
  // Eight units of two bytes make 16; the explicit length keeps the zero bytes in the expected
  // string.
  EXPECT_EQ(gmtest::ReadFileBytes(dir + "/trace.log"),
            std::string("A\0\xE9\0\r\0\n\0e\0n\0d\0\n\0", 16));
  CStdioFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeBinary));
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, _T("A\u00e9\r"));
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, _T("end"));
  EXPECT_FALSE(file.ReadString(line));
}

TEST(FileTest, ArchiveOverADiskFile) {
  std::string dir = gmtest::ScratchFolder();
  CString path = Wide(dir + "/options.bin");
  {
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    // Declared after the file, the archive is destroyed first, while the file is still open for
    // its last write. The 16-byte buffer it asks for is far below the 448 bytes stored, so it has
    // to be emptied more than once.
    CArchive ar(&file, CArchive::store, 16);
    ar << CString(_T("Gridmere Options")) << 4 << 2.5;
    for (int i = 0; i < 100; ++i) ar << i;
  }  // the archive's destructor writes what it buffered
  CFile file(path, CFile::modeRead);
  // The string takes 4 bytes ahead of its 16 two-byte units; then come an int, a double and a
  // hundred ints, 448 bytes in all.
  EXPECT_EQ(file.GetLength(), 4u + 16 * 2 + 4 + 8 + 400);
  CArchive ar(&file, CArchive::load, 16);
  CString header;
  int version, last = 0;
  double scale;
  // The numbers are stored without type marks, so they must be read in the order and with the
  // types they were written.
  ar >> header >> version >> scale;
  for (int i = 0; i < 100; ++i) ar >> last;
  EXPECT_EQ(header, _T("Gridmere Options"));
  EXPECT_EQ(version, 4);
  EXPECT_EQ(scale, 2.5);
  EXPECT_EQ(last, 99);
  int more;
  try {
    // Running out of data is the archive's own exception, not a CFileException, though it names
    // the file.
    ar >> more;
    ADD_FAILURE() << "read past the end";
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
    EXPECT_EQ(e->m_strFileName, path);
    e->Delete();
  }
}

}  // namespace
