// Drawings another program wrote open, and saving them loses nothing: the corpus is made
// at test time by ezdxf, one drawing per DXF version, with every entity and object type
// the host keeps without modelling it.
#include <gm/CadHost.h>
#include <gm/Plot.h>
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <filesystem>
#include <functional>

#include "CadTestSupport.h"

namespace {

// Reads DXF files written by others or laid out as theirs are, saves them and reads the result
// again. The files come from three sources: a script that generates one per version, a parts
// library on the machine, and lists of groups in this code turned into text. Each goes the same
// way: open, look at the notice, plot, save, check the saved file, reopen, and find that the
// reopened drawing gives no notice. Where the script can read the input, it also compares input
// and output, so a loss in the reader and one in the writer both show.
std::vector<std::string> MakeCorpus(const std::string& folder, const std::string& version) {
  return cadtest::ScriptLines("dxfcorpus.py", {"make", folder, version});
}

// How many entities of model space are of each class, with the vertices, attributes and
// end markers that follow them.
std::map<std::string, int> ModelSpaceClasses(AcDbDatabase* pDb) {
  std::map<std::string, int> counts;
  cadtest::ForEachModelSpaceEntity(pDb, [&](AcDbEntity* pEntity) {
    counts[gm::ToUtf8(pEntity->isA()->name())]++;
    // Vertices and attributes are owned by their entity and are not met when model space is
    // walked, so they are reached through the owner's iterator. The classes below are distinct, so
    // at most one cast succeeds and one iterator is made. For other entities it stays null, which
    // the loop tests for and delete accepts.
    AcDbObjectIterator* pFollowers = nullptr;
    if (auto* p = AcDb2dPolyline::cast(pEntity)) pFollowers = p->vertexIterator();
    if (auto* p = AcDb3dPolyline::cast(pEntity)) pFollowers = p->vertexIterator();
    if (auto* p = AcDbPolyFaceMesh::cast(pEntity)) pFollowers = p->vertexIterator();
    if (auto* p = AcDbPolygonMesh::cast(pEntity)) pFollowers = p->vertexIterator();
    if (auto* p = AcDbBlockReference::cast(pEntity)) pFollowers = p->attributeIterator();
    for (; pFollowers && !pFollowers->done(); pFollowers->step()) {
      AcDbEntity* pFollower = nullptr;
      if (acdbOpenObject(pFollower, pFollowers->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      counts[gm::ToUtf8(pFollower->isA()->name())]++;
      pFollower->close();
    }
    delete pFollowers;
  });
  return counts;
}

// A plot of the drawing ends: with its picture, or for a drawing without extents with the
// line that says so.
void ExpectPlotEnds(AcDbDatabase* pDb, const std::string& folder) {
  gm::cad::plot::PlotRequest request;
  request.path = cadtest::U16(folder + "/plot.png");
  std::u16string message;
  const bool plotted = gm::cad::plot::PlotDrawing(pDb, request, message);
  // Failing to plot is accepted only with the message for an empty drawing. Any other failure,
  // such as one to write the picture, fails the test with its message.
  EXPECT_TRUE(plotted || message.find(u": the drawing is empty.") != std::u16string::npos) << gm::ToUtf8(message);
}

class OtherProgramsDrawings : public ::testing::TestWithParam<const char*> {};

// Runs once per DXF version. The steps build on each other: the compare needs the saved file, and
// the second save needs the drawing reopened from it.
TEST_P(OtherProgramsDrawings, OpenSaveAndReopenKeepingEveryObject) {
  const std::string folder = gmtest::ScratchFolder();
  const std::vector<std::string> files = MakeCorpus(folder, GetParam());
  ASSERT_EQ(files.size(), 1u);
  for (const std::string& input : files) {
    SCOPED_TRACE(input);
    // No default drawing, as the file brings its own tables, and no document tied to the database.
    AcDbDatabase db(false, false);
    ASSERT_EQ(db.readDwgFile(cadtest::U16(input).c_str()), Acad::eOk) << gm::ToUtf8(db.dxfErrorText());
    const std::string notice = gm::ToUtf8(gm::cad::DrawingReadNotice(&db));
    // The version change is one line; a layer named only by entities is added and said so.
    if (input.find("R2010.") == std::string::npos) {
      // Saving is in the 2010 format whatever was read, so the drawings of that version are the
      // only ones without this line. The dot in the search text ends the version in the file's
      // name.
      EXPECT_NE(notice.find("will be saved in the AutoCAD 2010 format (AC1024)."), std::string::npos) << notice;
    }
    EXPECT_NE(notice.find("Layer \"NOT_IN_TABLE_YET\" was not defined"), std::string::npos) << notice;
    // Old-style polylines and meshes, attributes and multileaders are objects of their
    // own classes, not records kept as read.
    std::map<std::string, int> classes = ModelSpaceClasses(&db);
    // Matches both R12 and R12-nohandles. Their drawings hold fewer of these entities, hence the
    // smaller counts: one 2D polyline with 3 vertices instead of two with 6.
    const bool legacy = input.find("R12") != std::string::npos;
    EXPECT_EQ(classes["AcDb2dPolyline"], legacy ? 1 : 2);
    EXPECT_EQ(classes["AcDb2dVertex"], legacy ? 3 : 6);
    EXPECT_EQ(classes["AcDb3dPolyline"], 1);
    EXPECT_EQ(classes["AcDb3dPolylineVertex"], 3);
    EXPECT_EQ(classes["AcDbPolyFaceMesh"], 1);
    EXPECT_EQ(classes["AcDbPolyFaceMeshVertex"], legacy ? 3 : 5);
    EXPECT_EQ(classes["AcDbFaceRecord"], legacy ? 1 : 2);
    EXPECT_EQ(classes["AcDbPolygonMesh"], 1);
    EXPECT_EQ(classes["AcDbPolygonMeshVertex"], legacy ? 4 : 6);
    EXPECT_EQ(classes["AcDbAttribute"], 1);
    // R201 stands for three of the versions at once: R2010, R2013 and R2018. With R2007 these hold
    // two multileaders. For the older ones the map's operator[] yields 0 for a class it never met.
    EXPECT_EQ(classes["AcDbMLeader"], input.find("R2007") != std::string::npos || input.find("R201") != std::string::npos ? 2 : 0);
    // Plotted before the save, so that a plot which altered the drawing would show up as a
    // difference in the compare below.
    ExpectPlotEnds(&db, folder);
    const std::string output = input + ".saved.dxf";
    ASSERT_EQ(db.saveAs(cadtest::U16(output).c_str()), Acad::eOk) << gm::ToUtf8(db.dxfErrorText());
    AcDbDatabase reopened(false, false);
    ASSERT_EQ(reopened.readDwgFile(cadtest::U16(output).c_str()), Acad::eOk) << gm::ToUtf8(reopened.dxfErrorText());
    // The first save settled what the notice was about: the file is now in the 2010 format and
    // defines the missing layer. A line here would mean the program finds fault with its own
    // output.
    EXPECT_EQ(gm::ToUtf8(gm::cad::DrawingReadNotice(&reopened)), "");
    // Starts at -1 so that a script which never ran is not taken for one that found no
    // differences.
    int exitCode = -1;
    const std::string differences = gmtest::RunTestScript("dxfcorpus.py", {"compare", input, output}, exitCode);
    EXPECT_EQ(exitCode, 0) << differences;
    EXPECT_EQ(gmtest::CheckDxf(output), "");
    // A second save of the reopened drawing writes the same file.
    const std::string again = input + ".again.dxf";
    ASSERT_EQ(reopened.saveAs(cadtest::U16(again).c_str()), Acad::eOk);
    // Byte for byte: reading and writing must reach a stable file after one round, with handles,
    // order and number formats unchanged. Anything that grew or moved with each save would fail
    // here.
    EXPECT_EQ(gmtest::ReadFileBytes(again), gmtest::ReadFileBytes(output));
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, OtherProgramsDrawings,
                         ::testing::Values("R12", "R12-nohandles", "R2000", "R2004", "R2007", "R2010", "R2013",
                                           "R2018"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           // Test names may hold only letters, digits and underscores, so
                           // R12-nohandles becomes R12_nohandles.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Drawings LibreCAD and QCAD wrote (LibreCAD's part library, Debian's librecad-data):
// each writer and version in it (dxfrw is LibreCAD's, dxflib QCAD's), with their faults (owners of other tables, stale
// references, z scales of 0, line spacing style 0, a header closed twice).
// Saves a drawing read from input, checks the file (and with compare, that it holds
// everything ezdxf sees in input), reopens it without a notice and runs check on it.
void SaveCheckAndReopen(AcDbDatabase& db, const std::string& input, const std::string& folder, bool compare,
                        const std::function<void(AcDbDatabase*)>& check) {
  // A fixed name, so a second call with the same folder overwrites the first file. The ASSERTs
  // below end only this function, not the test that called it.
  const std::string output = folder + "/saved.dxf";
  ASSERT_EQ(db.saveAs(cadtest::U16(output).c_str()), Acad::eOk) << gm::ToUtf8(db.dxfErrorText());
  EXPECT_EQ(gmtest::CheckDxf(output), "");
  // Skipped for inputs ezdxf itself refuses. The saved file is still checked on its own and
  // reopened.
  if (compare) {
    int exitCode = -1;
    const std::string differences = gmtest::RunTestScript("dxfcorpus.py", {"compare", input, output}, exitCode);
    EXPECT_EQ(exitCode, 0) << differences;
  }
  AcDbDatabase reopened(false, false);
  ASSERT_EQ(reopened.readDwgFile(cadtest::U16(output).c_str()), Acad::eOk) << gm::ToUtf8(reopened.dxfErrorText());
  EXPECT_EQ(gm::ToUtf8(gm::cad::DrawingReadNotice(&reopened)), "");
  // Only the reopened drawing is checked here. A caller that wants the same check on the drawing
  // as first read runs it before calling.
  check(&reopened);
}

struct LibraryDrawing {
  const char* name;
  // Relative to the library's folder. The entry is set apart from name because a path cannot serve
  // as a test name.
  const char* file;
  bool ezdxfReadsIt;  // ezdxf refuses a header closed twice
};

class LibreCadLibrary : public ::testing::TestWithParam<LibraryDrawing> {};

TEST_P(LibreCadLibrary, OpensSavesAndReopens) {
  const std::string input = std::string("/usr/share/librecad/library/") + GetParam().file;
  // The library is a package of the system, not part of the tests, so a machine without it skips
  // these cases instead of failing.
  if (!std::filesystem::exists(input)) GTEST_SKIP() << "librecad-data is not installed";
  const std::string folder = gmtest::ScratchFolder();
  AcDbDatabase db(false, false);
  ASSERT_EQ(db.readDwgFile(cadtest::U16(input).c_str()), Acad::eOk) << gm::ToUtf8(db.dxfErrorText());
  ExpectPlotEnds(&db, folder);
  // The check is empty, as nothing is known beforehand about the contents; the compare with the
  // input takes its place.
  SaveCheckAndReopen(db, input, folder, GetParam().ezdxfReadsIt, [](AcDbDatabase*) {});
}

INSTANTIATE_TEST_SUITE_P(Writers, LibreCadLibrary,
                         ::testing::Values(LibraryDrawing{"Dxfrw0511", "plan/architect/Complete-Lib-V.dxf", true},
                                           LibraryDrawing{"Dxfrw0510", "elektro/lamp/hl_7.dxf", true},
                                           LibraryDrawing{"Dxflib22", "elektro/battery/tp2.dxf", true},
                                           LibraryDrawing{"Dxflib204", "sheets/A4_2_draw.dxf", true},
                                           LibraryDrawing{"Dxflib201", "misc/a3.dxf", false},
                                           LibraryDrawing{"NoWriterNamed", "plan/vegetation/v10.dxf", true}),
                         [](const ::testing::TestParamInfo<LibraryDrawing>& info) { return std::string(info.param.name); });

// Drawings laid out as R12 files of other programs are: written from the R12 drawing
// format's description (space blocks named $MODEL_SPACE, upper-case names, no ByBlock or
// ByLayer linetypes, arrow blocks named by dimension styles), and a bare ENTITIES section.
using Groups = std::vector<std::pair<int, std::string>>;

std::string DxfOf(const Groups& groups) {
  std::string text;
  for (const auto& [code, value] : groups) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%3d", code);
    text += std::string(buf) + "\r\n" + value + "\r\n";
  }
  return text;
}

const Groups kR12Tables = {
    {0, "SECTION"}, {2, "TABLES"},
    {0, "TABLE"}, {2, "LTYPE"}, {70, "1"},
    {0, "LTYPE"}, {5, "14"}, {2, "CONTINUOUS"}, {70, "0"}, {3, "Solid line"}, {72, "65"}, {73, "0"}, {40, "0.0"},
    {0, "ENDTAB"},
    {0, "TABLE"}, {2, "LAYER"}, {70, "1"},
    {0, "LAYER"}, {5, "10"}, {2, "0"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"},
    {0, "ENDTAB"},
    {0, "TABLE"}, {2, "STYLE"}, {70, "1"},
    {0, "STYLE"}, {5, "11"}, {2, "STANDARD"}, {70, "0"}, {40, "0.0"}, {41, "1.0"}, {50, "0.0"}, {71, "0"},
    {42, "2.5"}, {3, "txt"}, {4, ""},
    {0, "ENDTAB"},
    {0, "TABLE"}, {2, "DIMSTYLE"}, {70, "1"},
    {0, "DIMSTYLE"}, {105, "13"}, {2, "STANDARD"}, {70, "0"}, {3, ""}, {4, ""}, {5, "ARROW"}, {6, ""}, {7, "DOT"},
    {40, "1.0"},
    {0, "ENDTAB"},
    {0, "ENDSEC"}};

// Puts together header, tables, blocks and entities in the order a DXF file needs them: layers and
// blocks are defined before the entities that name them.
Groups R12Drawing() {
  // Handles are hexadecimal, and the seed 100 lies above the highest one used below, 35, so new
  // objects cannot be given a handle already taken.
  Groups g = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {9, "$HANDSEED"}, {5, "100"},
              {0, "ENDSEC"}};
  g.insert(g.end(), kR12Tables.begin(), kR12Tables.end());
  // Group 67 with 1 puts an entity in paper space, as for the line with handle 35; without it the
  // entity belongs to model space. Group 66 with 1 announces that vertices or attributes follow up
  // to SEQEND. The checks look up handles 30, 31, 32 and 35, so these must stay with their
  // entities.
  const Groups rest = {
      {0, "SECTION"}, {2, "BLOCKS"},
      {0, "BLOCK"}, {5, "20"}, {8, "0"}, {2, "$MODEL_SPACE"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
      {3, "$MODEL_SPACE"}, {1, ""},
      {0, "ENDBLK"}, {5, "21"}, {8, "0"},
      {0, "BLOCK"}, {5, "22"}, {67, "1"}, {8, "0"}, {2, "$PAPER_SPACE"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
      {3, "$PAPER_SPACE"}, {1, ""},
      {0, "ENDBLK"}, {5, "23"}, {67, "1"}, {8, "0"},
      {0, "BLOCK"}, {5, "24"}, {8, "0"}, {2, "_ARROW"}, {70, "2"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, "_ARROW"},
      {1, ""},
      {0, "POLYLINE"}, {5, "25"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "1"},
      {0, "VERTEX"}, {5, "26"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
      {0, "VERTEX"}, {5, "27"}, {8, "0"}, {10, "1"}, {20, "0.5"}, {30, "0"},
      {0, "VERTEX"}, {5, "28"}, {8, "0"}, {10, "1"}, {20, "-0.5"}, {30, "0"},
      {0, "SEQEND"}, {5, "29"}, {8, "0"},
      {0, "ATTDEF"}, {5, "2A"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {1, ""}, {3, "Number?"},
      {2, "NO"}, {70, "0"},
      {0, "ENDBLK"}, {5, "2B"}, {8, "0"},
      {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"},
      {0, "LINE"}, {5, "30"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "10"}, {21, "0"}, {31, "0"},
      {0, "INSERT"}, {5, "31"}, {8, "0"}, {66, "1"}, {2, "_ARROW"}, {10, "5"}, {20, "5"}, {30, "0"},
      {0, "ATTRIB"}, {5, "32"}, {8, "0"}, {10, "5"}, {20, "5"}, {30, "0"}, {40, "1"}, {1, "42"}, {2, "NO"},
      {70, "0"},
      {0, "SEQEND"}, {5, "33"}, {8, "0"},
      {0, "TEXT"}, {5, "34"}, {8, "0"}, {10, "0"}, {20, "2"}, {30, "0"}, {40, "1"}, {1, "Text"},
      {0, "LINE"}, {5, "35"}, {67, "1"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "0"},
      {0, "ENDSEC"},
      {0, "EOF"}};
  g.insert(g.end(), rest.begin(), rest.end());
  return g;
}

AcDbObjectId SpaceId(AcDbDatabase* pDb, const ACHAR* name) {
  AcDbBlockTable* pTable = nullptr;
  // Begins as the null id and stays so if the table cannot be opened or has no such name.
  // Comparing an owner with it then fails, as it should.
  AcDbObjectId id;
  if (pDb->getBlockTable(pTable, AcDb::kForRead) == Acad::eOk) {
    pTable->getAt(name, id);
    pTable->close();
  }
  return id;
}

// On success the object is returned open for read and the caller has to close it, or the save that
// follows finds it still open. An unknown handle gives null. The id is handed back as well, for
// comparisons after the close.
AcDbObject* ObjectOfHandle(AcDbDatabase* pDb, const char16_t* handle, AcDbObjectId& id) {
  AcDbObject* pObj = nullptr;
  if (pDb->getAcDbObjectId(id, false, AcDbHandle(handle)) == Acad::eOk) acdbOpenObject(pObj, id, AcDb::kForRead);
  return pObj;
}

struct LaidOut {
  const char* name;
  std::string text;
  // Must be the complete notice in its order, since the lines are joined and compared as a whole.
  // An extra line fails the test just as a missing one does.
  std::vector<std::string> notice;  // its lines
  // Runs on the drawing as first read and again on the saved and reopened one. It may therefore
  // test only what survives a save, and must close whatever it opens.
  std::function<void(AcDbDatabase*)> check;
};

class LaidOutAsOtherProgramsDo : public ::testing::TestWithParam<LaidOut> {};

TEST_P(LaidOutAsOtherProgramsDo, OpensSavesAndReopens) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string input = folder + "/input.dxf";
  gmtest::WriteFileBytes(input, GetParam().text);
  AcDbDatabase db(false, false);
  ASSERT_EQ(db.readDwgFile(cadtest::U16(input).c_str()), Acad::eOk) << gm::ToUtf8(db.dxfErrorText());
  std::string expected;
  // Joined with a line break between the lines and none at the end. An empty list gives an empty
  // text, meaning no notice at all.
  for (const std::string& line : GetParam().notice) expected += (expected.empty() ? "" : "\n") + line;
  EXPECT_EQ(gm::ToUtf8(gm::cad::DrawingReadNotice(&db)), expected);
  // Before the save, so that a fault in reading is told apart from one in writing: if only the
  // later run fails, the save lost it.
  GetParam().check(&db);
  ExpectPlotEnds(&db, folder);
  SaveCheckAndReopen(db, input, folder, true, GetParam().check);
}

const char* const kR12Notice =
    "The drawing is in the AutoCAD R12 format (AC1009); it will be saved in the AutoCAD 2010 format (AC1024).";

INSTANTIATE_TEST_SUITE_P(
    Cases, LaidOutAsOtherProgramsDo,
    ::testing::Values(
        // Handles kept; the spaces' blocks become *Model_Space and *Paper_Space; the
        // attribute stays with its insert and the vertices with their polyline; the
        // dimension style's arrow block is found under its "_" name.
        LaidOut{"R12WithHandles", DxfOf(R12Drawing()),
                {kR12Notice, "Dimension style \"STANDARD\" names the arrow block \"DOT\", which the drawing lacks "
                             "(line 115); the style uses the default arrow."},
                [](AcDbDatabase* pDb) {
                  // Found by handle, which the save keeps, so the same lookups work in both runs.
                  AcDbObjectId id;
                  AcDbObject* pObj = ObjectOfHandle(pDb, u"35", id);
                  ASSERT_NE(pObj, nullptr);
                  // This line carries group 67 and must be owned by paper space, while the next
                  // one, without it, belongs to model space. Had the $ blocks been kept as
                  // ordinary blocks, the owners would not match.
                  EXPECT_EQ(pObj->ownerId(), SpaceId(pDb, ACDB_PAPER_SPACE));
                  pObj->close();
                  pObj = ObjectOfHandle(pDb, u"30", id);
                  ASSERT_NE(pObj, nullptr);
                  EXPECT_EQ(pObj->ownerId(), SpaceId(pDb, ACDB_MODEL_SPACE));
                  pObj->close();
                  AcDbObjectId insertId;
                  AcDbObject* pInsert = ObjectOfHandle(pDb, u"31", insertId);
                  ASSERT_NE(pInsert, nullptr);
                  // Closed at once, since only its id is needed to compare with the attribute's
                  // owner.
                  pInsert->close();
                  pObj = ObjectOfHandle(pDb, u"32", id);
                  ASSERT_NE(pObj, nullptr);
                  // The owner is the insert and not the space, although in the file the attribute
                  // follows the insert as a record at the same level.
                  EXPECT_EQ(pObj->ownerId(), insertId);
                  pObj->close();
                  const std::string text = cadtest::DxfText(pDb);
                  // The old format names the arrow block in the dimension style; the newer one
                  // refers to the block's record through a group 342. Finding the code shows that
                  // the name was resolved.
                  EXPECT_NE(text.find("342\r\n"), std::string::npos) << "the arrow block's record";
                  EXPECT_EQ(text.find("$MODEL_SPACE"), std::string::npos);
                }},
        // Only entities, no header, no handles: what many programs write.
        LaidOut{"EntitiesOnly",
                DxfOf({{0, "SECTION"}, {2, "ENTITIES"},
                       {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "0"},
                       {0, "CIRCLE"}, {8, "WALLS"}, {10, "1"}, {20, "1"}, {30, "0"}, {40, "2"},
                       {0, "ENDSEC"}, {0, "EOF"}}),
                {"The drawing names no format version; it was read as AutoCAD R12 format (AC1009) and will be saved "
                 "in the AutoCAD 2010 format (AC1024).",
                 "Layer \"WALLS\" was not defined in the drawing; it has been added."},
                [](AcDbDatabase* pDb) {
                  AcDbBlockTableRecord* pSpace = nullptr;
                  // If model space is missing, SpaceId gives a null id, the open is refused and
                  // the lambda ends here before the null pointer is used.
                  ASSERT_EQ(acdbOpenObject(pSpace, SpaceId(pDb, ACDB_MODEL_SPACE), AcDb::kForRead), Acad::eOk);
                  AcDbBlockTableRecordIterator* pIt = nullptr;
                  pSpace->newIterator(pIt);
                  int count = 0;
                  for (; !pIt->done(); pIt->step()) ++count;
                  delete pIt;
                  pSpace->close();
                  // The line and the circle. They are counted rather than looked up, as the input
                  // gives them no handles to search for.
                  EXPECT_EQ(count, 2);
                }}),
    [](const ::testing::TestParamInfo<LaidOut>& info) { return std::string(info.param.name); });

}  // namespace
