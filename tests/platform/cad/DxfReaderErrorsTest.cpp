// Damaged and truncated files are refused with the line at fault, and the database that
// was to receive them stays as it was.
#include <gm/CadHost.h>
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "CadTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Splits the file so that codes stand at even indexes and their values at odd ones, counted from
// 0. A final line end adds no empty line, which keeps this pairing to the end.
Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // getline strips the \n and leaves the \r, which would spoil the exact value comparisons in
    // FindGroup.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Writes the first count lines back with CR LF, the last one included, so a truncated file still
// ends in a whole line. A count beyond the end is cut to the size.
std::string Join(const Lines& lines, size_t count) {
  std::string out;
  for (size_t i = 0; i < count && i < lines.size(); ++i) out += lines[i] + "\r\n";
  return out;
}

// The index of the first code line with this code whose value matches, searching from start.
size_t FindGroup(const Lines& lines, const std::string& code, const std::string& value, size_t start = 0) {
  // Steps over code and value pairs, so start must be an even index; from an odd one, values would
  // be compared as codes. A code with no value line after it is not matched.
  for (size_t i = start; i + 1 < lines.size(); i += 2)
    if (lines[i].find_first_not_of(' ') != std::string::npos && lines[i].substr(lines[i].find_first_not_of(' ')) == code &&
        (value.empty() || lines[i + 1] == value))
      return i;
  // The callers index with the result straight away, so what they look for must be in the good
  // drawing.
  return std::string::npos;
}

// One way to spoil the good drawing, and the refusal it must bring. apply edits the lines in place
// and works out the line number from the same indexes, so the expectation holds when the good
// drawing changes length.
struct Damage {
  const char* name;
  // Changes the file; returns the 1-based line the message must name (0: any line).
  std::function<size_t(Lines&)> apply;
  const char* words;  // a part of the expected message
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

// Saves a small drawing and returns its bytes: a LINE with xdata for APP and a record with a
// binary chunk. The cases below find their place by these values (LINE, APP, 01020304), so
// changing one here means changing them there too.
std::string GoodDrawing(const std::string& folder) {
  AcDbDatabase db;
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  cadtest::RegisterApp(&db, u"APP");
  auto* pLine = new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
  const AcDbObjectId id = cadtest::AddToModelSpace(&db, pLine);
  resbuf* pXData = acutBuildList(1001, u"APP", 1000, u"value", 0);
  // The four bytes come out in the file as the group 310 value 01020304.
  cadtest::AddXDataAndChunkRecord(id, pXData, u"CHUNKS", std::string("\x01\x02\x03\x04", 4));
  acutRelRb(pXData);
  const std::string path = folder + "/good.dxf";
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not compile
  // in a function that returns a string.
  EXPECT_EQ(db.saveAs(cadtest::U16(path).c_str()), Acad::eOk);
  // db is a local, so the host services must let go of it before it is destroyed.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  return gmtest::ReadFileBytes(path);
}

// Reads the damaged file into a database that already has contents, then checks the error code,
// the message and that the contents are unchanged.
TEST_P(DamagedFile, IsRefusedWithItsLineAndChangesNothing) {
  const std::string folder = gmtest::ScratchFolder();
  Lines lines = SplitLines(GoodDrawing(folder));
  const size_t expectedLine = GetParam().apply(lines);
  const std::string path = folder + "/damaged.dxf";
  gmtest::WriteFileBytes(path, Join(lines, lines.size()));

  // The target holds a drawing of its own, with an id a caller keeps.
  cadtest::WorkingDrawing target;
  const AcDbObjectId kept = cadtest::AddToModelSpace(target.db(), new AcDbCircle(AcGePoint3d(), AcGeVector3d::kZAxis, 2));
  // The contents are compared through their DXF text in canonical form, taken once before the read
  // and once after it.
  const std::string before = cadtest::CanonicalGroups(cadtest::DxfText(target.db()));
  const Acad::ErrorStatus es = target.db()->readDwgFile(cadtest::U16(path).c_str());
  EXPECT_NE(es, Acad::eOk);
  const std::string message = gm::ToUtf8(target.db()->dxfErrorText());
  EXPECT_NE(message.find(GetParam().words), std::string::npos) << message;
  if (expectedLine) {
    EXPECT_EQ(message.rfind("line " + std::to_string(expectedLine) + ":", 0), 0u) << message;
  }
  EXPECT_EQ(cadtest::CanonicalGroups(cadtest::DxfText(target.db())), before);
  AcDbCircle* pCircle = nullptr;
  // Equal text alone would not show that the circle is still reachable; the id taken before the
  // read must open it too.
  ASSERT_EQ(acdbOpenObject(pCircle, kept, AcDb::kForRead), Acad::eOk);
  pCircle->close();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        Damage{"TruncatedAfterACode",
               [](Lines& l) {
                 const size_t at = FindGroup(l, "10", "");
                 l.resize(at + 1);
                 return at + 1;
               },
               "group code 10 without a value"},
        Damage{"TruncatedBetweenGroups",
               [](Lines& l) {
                 // Ends after the whole pair 0, LINE, so pairing is intact and the fault is the
                 // missing rest of the file. No line is expected in the message.
                 l.resize(FindGroup(l, "0", "LINE") + 2);
                 return size_t(0);
               },
               "truncated"},
        Damage{"NotAGroupCode",
               [](Lines& l) {
                 // The nested search starts at the LINE, so the layer group changed is the line's
                 // own and not one from a table.
                 const size_t at = FindGroup(l, "8", "0", FindGroup(l, "0", "LINE"));
                 l[at] = "  x8";
                 return at + 1;
               },
               "is not a group code"},
        Damage{"NotANumber",
               [](Lines& l) {
                 // The bad value stands on line at + 2 counted from 1, but the message names the
                 // line of its group code, at + 1.
                 const size_t at = FindGroup(l, "20", "", FindGroup(l, "0", "LINE"));
                 l[at + 1] = "2.0.0";
                 return at + 1;
               },
               "not a number"},
        Damage{"DuplicateHandle",
               [](Lines& l) {
                 // The handle is the first group after 0, LINE: line + 2 is its code and line + 3
                 // its value. The first DICTIONARY after the line is given the same handle, and as
                 // the later of the two it is the one reported.
                 const size_t line = FindGroup(l, "0", "LINE");
                 const size_t circleHandle = FindGroup(l, "5", "", FindGroup(l, "0", "DICTIONARY", line));
                 l[circleHandle + 1] = l[line + 3];
                 return circleHandle + 1;
               },
               "is used twice"},
        Damage{"OwnerThatDoesNotExist",
               [](Lines& l) {
                 // The xrecord's owner group stands just before its subclass marker.
                 const size_t owner = FindGroup(l, "100", "AcDbXrecord") - 2;
                 // A well-formed handle that no object in the file has, so it passes as a number
                 // and fails when the owner is looked up.
                 l[owner + 1] = "FFFFF";
                 return owner + 1;
               },
               "FFFFF"},
        Damage{"UnregisteredApplication",
               [](Lines& l) {
                 // Renames the table record and leaves the xdata alone. The fault is therefore
                 // reported where APP is used, at the 1001 group, and not at the table.
                 const size_t at = FindGroup(l, "2", "APP", FindGroup(l, "0", "APPID"));
                 l[at + 1] = "OTHER";
                 return FindGroup(l, "1001", "APP") + 1;
               },
               "not registered"},
        Damage{"OddBinaryChunk",
               [](Lines& l) {
                 // Seven hex digits leave half a byte over.
                 const size_t at = FindGroup(l, "310", "01020304");
                 l[at + 1] = "0102030";
                 return at + 1;
               },
               "odd number"},
        Damage{"ApplicationGroupNotClosed",
               [](Lines& l) {
                 // Changes the closing brace into another string, so the group stays open when
                 // that 102 is read, and its line is the one named. The search for the brace
                 // starts at open + 2, the next code line, to keep to even indexes.
                 const size_t open = FindGroup(l, "102", "{ACAD_XDICTIONARY");
                 l[open + 1] = "{OTHER_APP";
                 const size_t close = FindGroup(l, "102", "}", open + 2);
                 l[close + 1] = "OTHER";
                 return close + 1;
               },
               "not closed"},
        Damage{"VersionTooOld",
               [](Lines& l) {
                 l[FindGroup(l, "1", "AC1024") + 1] = "AC1006";
                 return size_t(0);
               },
               "AC1006"},
        // A file of only HEADER and OBJECTS read as a drawing without tables, which
        // crashed the writer on saving.
        Damage{"NoTablesSection",
               [](Lines& l) {
                 // The section name follows its 0, SECTION pair, so stepping back 2 takes in the
                 // section start.
                 const size_t tables = FindGroup(l, "2", "TABLES") - 2;
                 const size_t end = FindGroup(l, "0", "ENDSEC", FindGroup(l, "2", "ENTITIES"));
                 // Cuts from the start of TABLES through the ENDSEC of ENTITIES; the + 2 takes
                 // both lines of that last pair.
                 l.erase(l.begin() + static_cast<long>(tables), l.begin() + static_cast<long>(end) + 2);
                 return size_t(0);
               },
               "no TABLES section"},
        // A value longer than any group holds is refused at its line, before the rest of
        // it is read (a 1 GB value was read whole, 5.3 GB of memory).
        Damage{"ValueLongerThanAnyGroupHolds",
               [](Lines& l) {
                 // Unlike a bad number, an overlong value is reported at its own line, so the
                 // result is at + 2.
                 const size_t at = FindGroup(l, "8", "0", FindGroup(l, "0", "LINE"));
                 l[at + 1] = std::string(9000, 'x');
                 return at + 2;
               },
               "no group of the drawing format holds so long a value"},
        Damage{"MissingEndOfSection",
               [](Lines& l) {
                 // The first ENDSEC after the LINE closes the section the line stands in. Both
                 // lines of the pair go, so the codes and values that follow stay aligned.
                 const size_t at = FindGroup(l, "0", "ENDSEC", FindGroup(l, "0", "LINE"));
                 l.erase(l.begin() + static_cast<long>(at), l.begin() + static_cast<long>(at) + 2);
                 return size_t(0);
               },
               "not closed by ENDSEC"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Layouts other programs write that the host repairs as it reads: the drawing opens,
// says what was repaired in its reading notice, and saves clean.
struct Repair {
  const char* name;
  std::function<void(Lines&)> apply;
  const char* notice;  // a part of the notice, empty for a repair that goes unsaid
};

// Takes the same good drawing as DamagedFile, but its changes must be put right by the reader and
// not refused.
class RepairedFile : public ::testing::TestWithParam<Repair> {};

// A repair has to last: the drawing is read, saved, checked and read again, and the second reading
// must have nothing left to report.
TEST_P(RepairedFile, OpensSaysSoAndSavesClean) {
  const std::string folder = gmtest::ScratchFolder();
  Lines lines = SplitLines(GoodDrawing(folder));
  GetParam().apply(lines);
  const std::string path = folder + "/repaired.dxf";
  gmtest::WriteFileBytes(path, Join(lines, lines.size()));
  // Built without the default drawing contents, as the file brings its own.
  AcDbDatabase db(false, false);
  ASSERT_EQ(db.readDwgFile(cadtest::U16(path).c_str()), Acad::eOk) << gm::ToUtf8(db.dxfErrorText());
  const std::string notice = gm::ToUtf8(gm::cad::DrawingReadNotice(&db));
  // An empty expectation is tested as an empty notice, since searching for an empty string would
  // succeed in whatever text came back.
  if (*GetParam().notice) {
    EXPECT_NE(notice.find(GetParam().notice), std::string::npos) << notice;
  } else {
    EXPECT_EQ(notice, "");
  }
  const std::string saved = folder + "/saved.dxf";
  ASSERT_EQ(db.saveAs(cadtest::U16(saved).c_str()), Acad::eOk);
  EXPECT_EQ(gmtest::CheckDxf(saved), "");
  AcDbDatabase reopened(false, false);
  ASSERT_EQ(reopened.readDwgFile(cadtest::U16(saved).c_str()), Acad::eOk);
  EXPECT_EQ(gm::ToUtf8(gm::cad::DrawingReadNotice(&reopened)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepairedFile,
    ::testing::Values(
        // As LibreCAD writes its viewport record: owned by the layer table.
        Repair{"RecordOwnedByAnotherTable",
               [](Lines& l) {
                 // Finds the LAYER table by its name group, then takes the first handle after it.
                 // That handle becomes the owner of the first VPORT record, giving a count of 1 in
                 // the notice.
                 const size_t layerTable = FindGroup(l, "2", "LAYER", FindGroup(l, "0", "TABLE"));
                 const size_t vport = FindGroup(l, "0", "VPORT");
                 l[FindGroup(l, "330", "", vport) + 1] = l[FindGroup(l, "5", "", layerTable) + 1];
               },
               "1 records named an owner (group 330) other than the table, block or entity they stand in"},
        Repair{"EntityWithoutOwner",
               [](Lines& l) {
                 // Removes the code and its value together; taking out one line would turn each
                 // later value into a code.
                 const size_t owner = FindGroup(l, "330", "", FindGroup(l, "0", "LINE"));
                 l.erase(l.begin() + static_cast<long>(owner), l.begin() + static_cast<long>(owner) + 2);
               },
               ""},
        Repair{"RecordWithoutHandle",
               [](Lines& l) {
                 // The first APPID record need not be the one for APP, so the name is found first
                 // and the next line steps back by pairs to the 0 group that opens its record.
                 // From there the next group 5 is that record's handle.
                 size_t record = FindGroup(l, "2", "APP", FindGroup(l, "0", "APPID"));
                 while (l[record] != "  0") record -= 2;
                 const size_t handle = FindGroup(l, "5", "", record);
                 l.erase(l.begin() + static_cast<long>(handle), l.begin() + static_cast<long>(handle) + 2);
               },
               "1 records had no handle; they were given new ones."},
        // As QCAD writes its objects: no owner where a dictionary lists them.
        Repair{"DictionaryEntryWithoutOwner",
               [](Lines& l) {
                 // The owner pair stands directly before the subclass marker, two lines back. The
                 // dictionary that lists the record still tells whose it is, so the repair goes
                 // unsaid.
                 const size_t owner = FindGroup(l, "100", "AcDbXrecord") - 2;
                 l.erase(l.begin() + static_cast<long>(owner), l.begin() + static_cast<long>(owner) + 2);
               },
               ""},
        // As an old QCAD wrote its header: an ENDSEC amid the variables.
        Repair{"HeaderClosedTwice",
               [](Lines& l) {
                 // Inserted before the 9 that opens the variable, so the early ENDSEC falls
                 // between two variables and $HANDSEED follows it.
                 const size_t at = FindGroup(l, "9", "$HANDSEED");
                 l.insert(l.begin() + static_cast<long>(at), {"  0", "ENDSEC"});
               },
               "The HEADER section is closed twice"},
        // As an old QCAD writes multiline texts: line spacing style 0.
        Repair{"MTextLineSpacingStyleZero",
               [](Lines& l) {
                 const size_t line = FindGroup(l, "0", "LINE");
                 // The new text borrows the owner of the LINE, so it belongs to the same space and
                 // brings no second repair into the notice.
                 const std::string space = l[FindGroup(l, "330", "", line) + 1];
                 const size_t end = FindGroup(l, "0", "ENDSEC", line);
                 // The entity goes in just before ENDSEC and ends with 73, 0, the style under
                 // test. The expected notice stops at "(line " so that it does not depend on the
                 // line number.
                 l.insert(l.begin() + static_cast<long>(end),
                          {"  0", "MTEXT", "  5", "FFF", "330", space, "100", "AcDbEntity", "  8", "0", "100", "AcDbMText",
                           " 10", "0", " 20", "0", " 30", "0", " 40", "1", "  1", "text", " 73", "0"});
               },
               "MTEXT line spacing style 0 was read as 1 (at least) (line "},
        // Drawings the host itself saves carry 102 groups as xrecord data.
        Repair{"XrecordDataWithApplicationGroupCode",
               [](Lines& l) {
                 // Here 102 has a value without a brace and stands in the data after the subclass
                 // marker. It must be read as plain data, not as the start of an application
                 // group, and cause no notice.
                 const size_t at = FindGroup(l, "310", "01020304");
                 l.insert(l.begin() + static_cast<long>(at), {"102", "RTVSPropertyOp0", " 70", "1"});
               },
               ""}),
    [](const ::testing::TestParamInfo<Repair>& info) { return std::string(info.param.name); });

// A plain test beside the parameterised ones: those run as Cases/DamagedFile, so the shared name
// does not clash.
TEST(DamagedFile, BinaryAndEmptyFilesAreRefused) {
  const std::string folder = gmtest::ScratchFolder();
  const struct {
    const char* name;
    // A std::string with an explicit length, because the binary mark ends in a zero byte: 18
    // characters, CR, LF, 0x1A and 0 make 22. Built from the literal alone it would stop at 21.
    std::string bytes;
    const char* words;
  } cases[] = {{"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "binary"},
               {"empty.dxf", "", "empty"}};
  for (const auto& c : cases) {
    gmtest::WriteFileBytes(folder + "/" + c.name, c.bytes);
    AcDbDatabase db;
    EXPECT_NE(db.readDwgFile(cadtest::U16(folder + "/" + c.name).c_str()), Acad::eOk);
    EXPECT_NE(gm::ToUtf8(db.dxfErrorText()).find(c.words), std::string::npos) << gm::ToUtf8(db.dxfErrorText());
  }
  AcDbDatabase db;
  // A file that is not there has its own error code, apart from those for unreadable contents.
  EXPECT_EQ(db.readDwgFile(cadtest::U16(folder + "/none.dxf").c_str()), Acad::eFileNotFound);
}

TEST(Saving, AFailedSaveLeavesTheOldFileAsItWas) {
  cadtest::WorkingDrawing drawing;
  const AcDbObjectId id = cadtest::AddToModelSpace(drawing.db(), new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 1, 0)));
  const std::string folder = gmtest::ScratchFolder();
  const std::string path = folder + "/drawing.dxf";
  ASSERT_EQ(drawing.db()->saveAs(cadtest::U16(path).c_str()), Acad::eOk);
  const std::string good = gmtest::ReadFileBytes(path);
  AcDbLine* pLine = nullptr;
  ASSERT_EQ(acdbOpenObject(pLine, id, AcDb::kForWrite), Acad::eOk);
  // NaN is set on a line already in the drawing, so it is the save that meets it.
  pLine->setEndPoint(AcGePoint3d(std::nan(""), 0, 0));
  pLine->close();
  EXPECT_NE(drawing.db()->saveAs(cadtest::U16(path).c_str()), Acad::eOk);
  EXPECT_NE(gm::ToUtf8(drawing.db()->dxfErrorText()).find("not a finite number"), std::string::npos);
  EXPECT_EQ(gmtest::ReadFileBytes(path), good);
  // Makes the line finite again, so that the next save can fail for no other reason than its
  // folder.
  ASSERT_EQ(acdbOpenObject(pLine, id, AcDb::kForWrite), Acad::eOk);
  pLine->setEndPoint(AcGePoint3d(1, 1, 0));
  pLine->close();
  // Into a folder that does not exist: refused with the reason, nothing left behind.
  EXPECT_EQ(drawing.db()->saveAs(cadtest::U16(folder + "/missing/drawing.dxf").c_str()), Acad::eFileAccessErr);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  // The one entry is drawing.dxf. Folders are counted as well, so this also shows that "missing"
  // was not created.
  EXPECT_EQ(files, 1);
}

// Saving streams the file: a failure after much of it was written (a value that cannot
// be written, the disk refusing more) still leaves the old file and no temporary file.
TEST(Saving, AStreamedSaveThatFailsLateLeavesTheOldFileAsItWas) {
  // "File too large" is the system's text for EFBIG, the error of a write past the file size
  // limit.
  const struct {
    const char* name;
    bool badValue;     // else the file size limit stops the writing
    const char* words;
  } cases[] = {{"BadValueAtTheEnd", true, "not a finite number"}, {"DiskRefusesMore", false, "File too large"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cadtest::WorkingDrawing drawing;
    const std::string folder = gmtest::ScratchFolder();
    const std::string path = folder + "/drawing.dxf";
    // Saved while the drawing is still small, to have an old file that the failing save must not
    // touch.
    ASSERT_EQ(drawing.db()->saveAs(cadtest::U16(path).c_str()), Acad::eOk);
    const std::string good = gmtest::ReadFileBytes(path);
    // Several chunks of the writer's buffer.
    for (int i = 0; i < 20000; ++i)
      cadtest::AddToModelSpace(drawing.db(), new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
    if (c.badValue) {
      // Put into a line already in the drawing: the host refuses such a line as it is added.
      const AcDbObjectId id = cadtest::AddToModelSpace(drawing.db(), new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 0, 0)));
      AcDbLine* pLine = nullptr;
      ASSERT_EQ(acdbOpenObject(pLine, id, AcDb::kForWrite), Acad::eOk);
      pLine->setEndPoint(AcGePoint3d(std::nan(""), 0, 0));
      pLine->close();
    }
    // The limit holds for the whole process, so the old one is kept and put back after the save.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that the host can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (!c.badValue) {
      // 600 KiB is 614400 bytes, about 30 for each of the 20000 lines, and six coordinates alone
      // need more than that. Just the soft limit is lowered; with the hard one kept, the old value
      // can be set again.
      const rlimit limit{600 * 1024, old.rlim_max};
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    EXPECT_NE(drawing.db()->saveAs(cadtest::U16(path).c_str()), Acad::eOk);
    // Put back before the checks below, so that a failing save does not leave other writing in the
    // process limited.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(gm::ToUtf8(drawing.db()->dxfErrorText()).find(c.words), std::string::npos)
        << gm::ToUtf8(drawing.db()->dxfErrorText());
    EXPECT_EQ(gmtest::ReadFileBytes(path), good);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    // A temporary file left by the broken save would make this 2.
    EXPECT_EQ(files, 1);
  }
}

}  // namespace
