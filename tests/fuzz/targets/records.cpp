// The receiver's record handling: begin messages, cell and shape records and end
// messages with arbitrary contents, sent through window messages as the add-in sends
// them, into a table that is then thrown away.
//
// An input is a list of messages. Each starts with a byte whose value modulo 4 picks
// the message: 0 begin (then rows and columns, two little-endian 16-bit numbers each
// read as signed), 1 a cell record, 2 a shape record, 3 an end message (then its status
// byte). A record starts zero-filled, as the add-in writes it, and takes a count byte of
// patches, each a little-endian 16-bit offset (modulo the record's size), a length byte
// and that many bytes written there (cut at the record's end).
#include "FuzzTarget.h"

#include <CGridmere.h>
#include <CRegistry.h>
#include <CSignalDlg.h>
#include <GridmereKeys.h>
#include <GridmereState.h>
#include <XlsRecords.h>
#include <acdocman.h>
#include <dbapserv.h>
#include <dbmain.h>
#include <gm/CadHost.h>
#include <gm/HostFace.h>
#include <gm/MessagePump.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Done() const { return m_pos >= m_size; }
  uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  uint16_t Word() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | (Byte() << 8));
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

void IgnoreLine(const std::u16string&) {}

// The receiver lives for the whole run; every input gets a new table and drawing.
CSignalDlg& Receiver() {
  static CSignalDlg* pReceiver = [] {
    gm::cad::SetCommandLineHandler(IgnoreLine);
    CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
    auto* pDlg = new CSignalDlg;
    if (!pDlg->CreateHidden()) std::abort();
    // The silent roads' receiver: an end message wakes no prompt.
    pDlg->DisableResume();
    return pDlg;
  }();
  return *pReceiver;
}

template <class Record>
void SendRecord(HWND hReceiver, Input& input) {
  auto record = std::make_unique<Record>();
  std::memset(record.get(), 0, sizeof(Record));
  auto* pBytes = reinterpret_cast<uint8_t*>(record.get());
  for (int n = input.Byte(); n > 0 && !input.Done(); --n) {
    const size_t offset = input.Word() % sizeof(Record);
    const size_t length = input.Byte();
    for (size_t i = 0; i < length; ++i) {
      const uint8_t b = input.Byte();
      if (offset + i < sizeof(Record)) pBytes[offset + i] = b;
    }
  }
  COPYDATASTRUCT cds{0, static_cast<DWORD>(sizeof(Record)), record.get()};
  SendMessageW(hReceiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSignalDlg& receiver = Receiver();
  AcDbDatabase db;
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  CGridmereState::FuncState = CGridmereState::kUpdate;
  {
    CGridmere table;
    receiver.SetTargetTable(&table);
    const HWND hReceiver = receiver.GetSafeHwnd();
    Input input(data, size);
    while (!input.Done()) {
      switch (input.Byte() % 4) {
        case 0: {
          const auto rows = static_cast<int16_t>(input.Word());
          const auto columns = static_cast<int16_t>(input.Word());
          SendMessageW(hReceiver, WM_TABLE_BEGIN, static_cast<WPARAM>(static_cast<int>(rows)), columns);
          break;
        }
        case 1: SendRecord<xlscellinfo>(hReceiver, input); break;
        case 2: SendRecord<xlsshapeinfo>(hReceiver, input); break;
        default: SendMessageW(hReceiver, WM_TABLE_END, 0, input.Byte()); break;
      }
    }
    SendMessageW(hReceiver, WM_TABLE_END, 0, 1);
    receiver.SetTargetTable(nullptr);
  }
  gm::PumpPostedMessages();
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  return 0;
}

namespace {

// A record as patches of its non-zero stretches.
template <class Record>
void AppendRecord(std::string& out, uint8_t op, const Record& record) {
  const auto* pBytes = reinterpret_cast<const uint8_t*>(&record);
  std::string patches;
  int count = 0;
  for (size_t i = 0; i < sizeof(Record) && count < 255;) {
    if (pBytes[i] == 0) {
      ++i;
      continue;
    }
    size_t n = 0;
    while (i + n < sizeof(Record) && n < 255 && pBytes[i + n] != 0) ++n;
    patches += static_cast<char>(i & 0xFF);
    patches += static_cast<char>(i >> 8);
    patches += static_cast<char>(n);
    patches.append(reinterpret_cast<const char*>(pBytes + i), n);
    i += n;
    ++count;
  }
  out += static_cast<char>(op);
  out += static_cast<char>(count);
  out += patches;
}

void AppendBegin(std::string& out, int rows, int columns) {
  out += '\0';
  for (int n : {rows, columns}) {
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>((n >> 8) & 0xFF);
  }
}

xlscellinfo Cell(int nRow, int nCol, bool bVisible) {
  xlscellinfo record;
  std::memset(&record, 0, sizeof record);
  record.RecordSize = xlscellinfo::kSize;
  CXlsRecordText::Write(record.AreaAddress, u"$A$1:$B$3");
  CXlsRecordText::Write(record.SheetName, u"Sheet1");
  if (!bVisible) return record;
  record.Left = 48.0 * (nCol - 1);
  record.Top = 15.0 * (nRow - 1);
  record.Width = record.MergeWidth = 48;
  record.Height = record.MergeHeight = 15;
  record.FontSize = 11;
  record.Orientation = -4128;
  record.InteriorColorIndex = 6;
  record.InteriorColor = 0x00FFFF;
  record.Pattern = 9;
  record.Underline = -4142;
  record.Bold = 1;
  record.LeftBorder = {1, -4138, 0xFF, 1, {}};
  record.DiagonalUp = {-4119, 2, 0};
  const char16_t address[] = {u'$', static_cast<char16_t>(u'A' + nCol - 1), u'$', static_cast<char16_t>(u'0' + nRow), 0};
  CXlsRecordText::Write(record.Address, address);
  CXlsRecordText::Write(record.MergeAddress, address);
  CXlsRecordText::Write(record.Text, u"Price \\{net\\}");
  CXlsRecordText::Write(record.CharFonts, u"Arial|b1|i0|s0|2:Calibri|b0|i1|s2|5");
  CXlsRecordText::Write(record.FontName, u"Calibri");
  return record;
}

xlsshapeinfo Shape(int nShapeType, int nAutoShapeType, const char16_t* pszText) {
  xlsshapeinfo record;
  std::memset(&record, 0, sizeof record);
  record.RecordSize = xlsshapeinfo::kSize;
  record.Left = 10;
  record.Top = 20;
  record.Width = 80;
  record.Height = 40;
  record.FontSize = 11;
  record.LineWeight = 1;
  record.LineVisible = -1;
  record.FillVisible = -1;
  record.DashStyle = 4;
  record.BeginArrowheadStyle = 2;
  record.ShapeType = nShapeType;
  record.AutoShapeType = nAutoShapeType;
  record.FormControlType = 2;
  record.IsConnector = nShapeType == 1 && nAutoShapeType == -2 ? -1 : 0;
  record.ConnectorType = 2;
  record.Adjustment1 = 0.5;
  CXlsRecordText::Write(record.FontName, u"Calibri");
  CXlsRecordText::Write(record.Text, pszText);
  CXlsRecordText::Write(record.PictureFile, u"/nonexistent/picture.png");
  return record;
}

}  // namespace

void gmfuzz::MakeSeeds(Seeds& seeds) {
  std::string area;
  AppendBegin(area, 3, 2);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) AppendRecord(area, 1, Cell(r, c, r != 2));
  area += '\3';
  area += '\1';
  seeds.Add("area-with-a-hidden-row", area);

  std::string shapes;
  AppendBegin(shapes, 1, 1);
  AppendRecord(shapes, 1, Cell(1, 1, true));
  const struct {
    int s, a;
    const char16_t* text;
  } kinds[] = {{9, -2, u""}, {1, -2, u""}, {1, 1, u"Note"}, {1, 9, u"Oval"}, {1, 25, u""}, {13, -2, u""},
               {8, -2, u"Choice"}, {1, 99, u""}};
  for (const auto& k : kinds) AppendRecord(shapes, 2, Shape(k.s, k.a, k.text));
  shapes += '\3';
  shapes += '\1';
  seeds.Add("one-shape-of-each-kind", shapes);
}
