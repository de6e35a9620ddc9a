// The platform's DXF filer: objects write their groups to it and read them back from
// it (AcDbObject::dxfOutFields / dxfInFields). A writing filer appends text lines to a
// buffer; a reading filer walks the groups of one object that the reader has split off.
#pragma once
#include <dbmain.h>
#include <gepnt2d.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct AcDbDxfItem {
  int code = 0;
  int line = 0;  // line number of the group code in the file
  std::string_view text;
};

// A group of an object that its class does not model, kept as read so that saving writes
// it back: other programs' data, newer subclasses, application data. anchor counts the
// subclass markers read before it, so it is written back inside the same subclass.
struct AcDbDxfKeptGroup {
  int code = 0;
  int anchor = 0;
  std::string text;
};
using AcDbDxfKeptGroups = std::vector<AcDbDxfKeptGroup>;

class AcDbDxfFiler {
 public:
  // A writing filer; its text goes to sink in pieces of about kChunkBytes (sink returns 0
  // or an errno value), so that the whole file is never held; isWritten tells which
  // objects the file holds (references to other objects are written as 0 and reactors to
  // them are left out).
  using Sink = std::function<int(std::string_view)>;
  static constexpr size_t kChunkBytes = 256 * 1024;
  AcDbDxfFiler(Sink sink, std::function<bool(AcDbObjectId)> isWritten);
  // Hands the rest of the text to the sink; the filer's status.
  Acad::ErrorStatus finishWriting();
  // The errno value of a sink that failed, else 0.
  int sinkError() const { return m_sinkError; }
  // A reading filer over the groups of one object, [begin, end).
  AcDbDxfFiler(AcDbDatabase* pDb, const AcDbDxfItem* begin, const AcDbDxfItem* end,
               std::function<AcDbStub*(AcDbHandle, int line)> resolve);
  // The same over items [begin, end) of a list.
  AcDbDxfFiler(AcDbDatabase* pDb, const std::vector<AcDbDxfItem>& items, size_t begin, size_t end,
               std::function<AcDbStub*(AcDbHandle, int line)> resolve)
      : AcDbDxfFiler(pDb, items.data() + begin, items.data() + end, std::move(resolve)) {}

  // A writing filer that keeps nothing and notes only whether a real written to it is
  // not a finite number: what an object holds, checked before it enters a drawing.
  struct FiniteCheck {};
  explicit AcDbDxfFiler(FiniteCheck);
  bool wroteNonFinite() const { return m_bNonFinite; }
  // False for that filer: an object need not work out the texts it would write.
  bool keepsText() const { return !m_bCheckOnly; }

  bool isWriting() const { return m_pOut != nullptr; }
  AcDbDatabase* database() const { return m_pDb; }

  // Writing. Reals are written in their shortest exact form; a real that is not finite
  // makes the filer fail.
  void writeSubclass(const char* name);
  void writeString(int code, std::u16string_view text);
  void writeAscii(int code, std::string_view text);
  void writeInt(int code, long long value);
  void writeDouble(int code, double value);
  void writeAngle(int code, double radians);
  void writePoint(int code, const AcGePoint3d& point);
  void writePoint2d(int code, const AcGePoint2d& point);
  void writeVector(int code, const AcGeVector3d& vector);
  void writeObjectId(int code, AcDbObjectId id);
  void writeHandle(int code, AcDbHandle handle);
  void writeBinary(int code, const void* bytes, size_t length);
  void writeChain(const resbuf* pChain);
  bool isWritten(AcDbObjectId id) const;
  // The kept groups of the object about to be written: each subclass marker first writes
  // the kept groups of the subclass before it; writeKept writes the rest.
  void setKept(const AcDbDxfKeptGroups* pKept);
  // Whether kept groups belong to the subclass written last (a class that writes fixed
  // values for a subclass it does not model leaves them out then).
  bool hasKeptFields() const;
  void writeKept();

  // Reading. next() gives the object's next group; nextField() stops (consuming nothing)
  // before a subclass marker (100), an embedded object (101) and extended data (1001).
  bool next(AcDbDxfItem& item);
  bool nextField(AcDbDxfItem& item);
  void pushBack();
  // Keeps a group the object does not use, to be written back unchanged; keepRest keeps
  // the rest of the current subclass.
  void keep(const AcDbDxfItem& item);
  void keepRest();
  AcDbDxfKeptGroups takeKept() { return std::move(m_kept); }
  // Consumes the subclass marker when it comes next.
  bool atSubclass(const char* name);
  // Like atSubclass, but a missing marker fails the filer.
  bool expectSubclass(const char* name);
  bool readString(const AcDbDxfItem& item, std::u16string& out);
  bool readDouble(const AcDbDxfItem& item, double& out);
  bool readAngle(const AcDbDxfItem& item, double& radians);
  bool readInt(const AcDbDxfItem& item, long long& out, long long min, long long max);
  bool readInt16(const AcDbDxfItem& item, int& out);
  bool readInt32(const AcDbDxfItem& item, int& out);
  bool readBool(const AcDbDxfItem& item, bool& out);
  // Reads the x of item and the following y (code + 10) and, when present, z (code + 20).
  bool readPoint(const AcDbDxfItem& item, AcGePoint3d& out);
  bool readPoint2d(const AcDbDxfItem& item, AcGePoint2d& out);
  bool readVector(const AcDbDxfItem& item, AcGeVector3d& out);
  bool readObjectId(const AcDbDxfItem& item, AcDbObjectId& out);
  bool readHandle(const AcDbDxfItem& item, AcDbHandle& out);
  bool readBinary(const AcDbDxfItem& item, std::string& bytes);
  // Reads one group as a result buffer (extended data and xrecord data).
  bool readResbuf(const AcDbDxfItem& item, resbuf*& pRb);

  // Notes a value another program wrote that was read as the nearest valid one; what
  // says so (the reader reports each kind once, with its first line and count).
  struct RepairLog {
    std::vector<std::string> order;
    std::map<std::string, std::pair<int, int>> seen;  // what: first line, count
  };
  void setRepairLog(RepairLog* pLog) { m_pRepairs = pLog; }
  void noteRepair(const AcDbDxfItem& item, const std::string& what);

  // Fails the filer with "line N: message" (the first failure is kept); returns false.
  bool fail(int line, const std::string& message);
  bool fail(const AcDbDxfItem& item, const std::string& message) { return fail(item.line, message); }
  Acad::ErrorStatus status() const { return m_status; }
  const std::string& errorText() const { return m_error; }
  // The line of the current group, for messages about the object as a whole.
  int currentLine() const;

 private:
  void spillIfFull() {
    if (m_buffer.size() >= kChunkBytes) spill();
  }
  void spill();

  std::string* m_pOut = nullptr;
  std::string m_buffer;
  Sink m_sink;
  int m_sinkError = 0;
  std::function<bool(AcDbObjectId)> m_isWritten;
  AcDbDatabase* m_pDb = nullptr;
  const AcDbDxfItem* m_pItems = nullptr;
  size_t m_pos = 0;
  size_t m_end = 0;
  std::function<AcDbStub*(AcDbHandle, int)> m_resolve;
  Acad::ErrorStatus m_status = Acad::eOk;
  std::string m_error;
  int m_subclasses = 0;  // subclass markers read or written so far
  AcDbDxfKeptGroups m_kept;
  const AcDbDxfKeptGroups* m_pWriteKept = nullptr;
  size_t m_nextKept = 0;
  RepairLog* m_pRepairs = nullptr;
  bool m_bCheckOnly = false;
  bool m_bNonFinite = false;
};
