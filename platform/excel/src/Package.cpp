/*
 * Reads a zip package into named parts, lets callers replace, add or drop them, and packs the
 * result again. Read and ReadBytes wrap the bytes in a CArchive, and ReadParts only lists and
 * checks its entries, so an archived part is inflated when it is asked for. An Entry either names
 * an index in that shared archive or, after SetPart, holds its own bytes; m_order gives the order
 * in which Write packs them. Relationships reads a part's .rels part and resolves its targets to
 * part names.
 */
#include <gm/xl/Package.h>
#include <gm/xl/XlError.h>

#include "XmlPart.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

namespace gm::xl {
namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// A part name must stay inside the package: no absolute names, no "..", no drive or
// backslash tricks, no empty segments.
bool IsSafePartName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos ||
      name.find(':') != std::string::npos)
    return false;
  size_t start = 0;
  // The loop runs once more when start equals the size, so a trailing slash gives an empty last
  // segment and "a/" is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

// Decodes in one pass, so "a%20b" gives "a b" while "%2541" gives "%41" and not "A". A percent
// sign without two hex digits after it is kept as it stands.
std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

[[noreturn]] void ThrowOpenError(int code) {
  if (code == ZIP_ER_NOZIP) throw CXlError("it is not a zip package");
  throw CXlError("the zip package is damaged (" + ZipErrorText(code) + ")");
}

// Parts checked or read a piece at a time are inflated in pieces of this size.
constexpr size_t kPieceBytes = 64 * 1024;

}  // namespace

// The package file's compressed bytes and the archive opened over them, shared by the
// copies of a package; one reader at a time.
class CPackage::CArchive {
 public:
  // The free flag of 0 means libzip neither copies nor frees the bytes: it reads m_bytes in place
  // for as long as the archive is open.
  explicit CArchive(std::string bytes) : m_bytes(std::move(bytes)) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(m_bytes.data(), m_bytes.size(), 0, &error);
    m_zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (!m_zip) {
      // A failed open leaves the source with the caller; after a successful one the archive owns
      // it.
      if (source) zip_source_free(source);
      ThrowOpenError(code);
    }
  }
  ~CArchive() { zip_discard(m_zip); }
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  zip_t* Zip() const { return m_zip; }
  // Inflates the entry, which must give exactly `size` bytes, into `out`; or, without one,
  // a piece at a time, each handed to `piece` when there is one (else only checked).
  void Inflate(const std::string& name, uint64_t index, uint64_t size, char* out,
               const std::function<void(std::string_view)>* piece = nullptr) {
    // The lock is held until the function returns, calls to piece included, so a callback must not
    // inflate from the same archive: std::mutex cannot be locked again by its own thread.
    std::lock_guard guard(m_lock);
    zip_file_t* file = zip_fopen_index(m_zip, index, 0);
    if (!file) throw CXlError(name + ": the part cannot be unpacked (" + zip_strerror(m_zip) + ")");
    std::vector<char> scratch(out ? 0 : static_cast<size_t>(std::min<uint64_t>(size, kPieceBytes)));
    uint64_t done = 0;
    zip_int64_t got = 0;
    while (done < size) {
      // For a 150000-byte entry without out the requests are for at most 65536, 65536 and 18928
      // bytes. zip_fread may return less, so the loop advances by what it got and stops on an
      // error or an early end.
      const uint64_t want = out ? size - done : std::min<uint64_t>(size - done, scratch.size());
      got = zip_fread(file, out ? out + done : scratch.data(), want);
      if (got <= 0) break;
      if (piece) (*piece)(std::string_view(scratch.data(), static_cast<size_t>(got)));
      done += static_cast<uint64_t>(got);
    }
    char extra;
    // One byte more than declared means the entry lies about its size.
    zip_int64_t more = done == size ? zip_fread(file, &extra, 1) : 0;
    // The error text belongs to the file handle, so it is copied before zip_fclose.
    std::string fault = got < 0 || more < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (done != size || more != 0)
      throw CXlError(name + ": the part is damaged" + (fault.empty() ? std::string() : " (" + fault + ")"));
  }

 private:
  std::string m_bytes;
  zip_t* m_zip = nullptr;
  std::mutex m_lock;
};

CPackage CPackage::Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
  std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size < 0 || !file.seekg(0) || !file.read(bytes.data(), size)) throw CXlError("the file cannot be read");
  return ReadParts(std::make_shared<CArchive>(std::move(bytes)));
}

CPackage CPackage::ReadBytes(std::string_view bytes) { return ReadParts(std::make_shared<CArchive>(std::string(bytes))); }

CPackage CPackage::ReadParts(std::shared_ptr<CArchive> archive) {
  zip_t* zip = archive->Zip();
  zip_int64_t count = zip_get_num_entries(zip, 0);
  if (count < 0 || static_cast<uint64_t>(count) > kMaxParts)
    throw CXlError("it holds more than " + std::to_string(kMaxParts) + " parts");
  CPackage package;
  package.m_archive = std::move(archive);
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE))
      throw CXlError("entry " + std::to_string(i) + " of the zip package cannot be read");
    std::string name = stat.name;
    if (!name.empty() && name.back() == '/') continue;  // a folder entry
    if (!IsSafePartName(name)) throw CXlError("the part name '" + name + "' leaves the package");
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
      throw CXlError(name + ": the part is encrypted");
    if (package.Has(name)) throw CXlError(name + ": the part appears twice");
    // The limit is checked on declared sizes, before any part is inflated; Inflate later refuses
    // an entry that unpacks to more or less than it declared.
    total += stat.size;
    if (total > kMaxTotalBytes) throw CXlError("its parts unpack to more than " + std::to_string(kMaxTotalBytes >> 20) + " MB");
    Entry entry;
    entry.archived = true;
    // This is the index in the zip, not the place in m_order: skipped folder entries make the two
    // differ.
    entry.index = static_cast<uint64_t>(i);
    entry.size = stat.size;
    package.m_parts.emplace(name, std::move(entry));
    package.m_order.push_back(name);
  }
  return package;
}

// Inflates with neither out nor piece, so the data is checked and dropped. The verified flag, also
// set by ReadPart and ReadPartPieces, spares a second pass.
void CPackage::VerifyParts() const {
  for (const std::string& name : m_order) {
    const Entry& entry = m_parts.at(name);
    if (!entry.archived || entry.verified) continue;
    m_archive->Inflate(name, entry.index, entry.size, nullptr);
    entry.verified = true;
  }
}

std::string CPackage::Write() const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* zip = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
  if (!zip) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (buffer) zip_source_free(buffer);
    throw CXlError("the zip package cannot be built (" + text + ")");
  }
  zip_error_fini(&error);
  // The archive took over the buffer on opening and lets go of it in zip_close or zip_discard. The
  // extra reference keeps it readable afterwards, and is why the exits below call zip_source_free.
  zip_source_keep(buffer);
  // The archive reads its sources when it is closed: inflated parts live until then.
  std::vector<std::string> inflated;
  // The reserve keeps the strings from moving: a short string holds its characters inside the
  // object, so growth of the vector would leave sources added earlier with dangling pointers.
  inflated.reserve(m_order.size());
  for (const std::string& name : m_order) {
    const Entry& entry = m_parts.at(name);
    if (entry.archived) {
      try {
        inflated.push_back(Part(name));
      } catch (const CXlError&) {
        zip_discard(zip);
        zip_source_free(buffer);
        throw;
      }
    }
    const std::string& bytes = entry.archived ? inflated.back() : entry.bytes;
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    // zip_file_add takes the source over only on success, so on failure it is freed here. The
    // error text is read before zip_discard destroys the handle.
    if (!source || zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source) zip_source_free(source);
      std::string text = zip_strerror(zip);
      zip_discard(zip);
      zip_source_free(buffer);
      throw CXlError(name + ": the part cannot be packed (" + text + ")");
    }
  }
  if (zip_close(zip) != 0) {
    std::string text = zip_strerror(zip);
    zip_discard(zip);
    zip_source_free(buffer);
    throw CXlError("the zip package cannot be written (" + text + ")");
  }
  std::string out;
  if (zip_source_open(buffer) == 0) {
    zip_source_seek(buffer, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    out.resize(size > 0 ? static_cast<size_t>(size) : 0);
    zip_int64_t got = size > 0 ? zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size)) : 0;
    zip_source_close(buffer);
    // A short read becomes an empty result, so it ends in the same exception as a failed open.
    if (got != size) out.clear();
  }
  zip_source_free(buffer);
  if (out.empty()) throw CXlError("the zip package cannot be read back from memory");
  return out;
}

const CPackage::Entry& CPackage::Find(const std::string& part) const {
  auto it = m_parts.find(part);
  if (it == m_parts.end()) throw CXlError(part + ": the part is missing");
  return it->second;
}

uint64_t CPackage::PartSize(const std::string& part) const {
  const Entry& entry = Find(part);
  return entry.archived ? entry.size : entry.bytes.size();
}

// The caller must provide room for PartSize(part) bytes, since no length is passed. Inflate throws
// before verified is set, so the flag means that the whole part unpacked at its declared size.
void CPackage::ReadPart(const std::string& part, char* out) const {
  const Entry& entry = Find(part);
  if (!entry.archived) {
    std::copy(entry.bytes.begin(), entry.bytes.end(), out);
    return;
  }
  m_archive->Inflate(part, entry.index, entry.size, out);
  entry.verified = true;
}

// Pieces arrive in order, at most kPieceBytes each; an empty part gives no call. Damage in an
// archived part may show only after some pieces were handed out, so a caller must not treat them
// as final until this returns.
void CPackage::ReadPartPieces(const std::string& part, const std::function<void(std::string_view)>& piece) const {
  const Entry& entry = Find(part);
  if (!entry.archived) {
    for (size_t at = 0; at < entry.bytes.size(); at += kPieceBytes)
      piece(std::string_view(entry.bytes).substr(at, kPieceBytes));
    return;
  }
  m_archive->Inflate(part, entry.index, entry.size, nullptr, &piece);
  entry.verified = true;
}

std::string CPackage::Part(const std::string& part) const {
  std::string bytes(PartSize(part), '\0');
  ReadPart(part, bytes.data());
  return bytes;
}

// A replaced part keeps its place in m_order, and reads then take the given bytes instead of the
// archive's.
void CPackage::SetPart(const std::string& part, std::string bytes) {
  Entry entry;
  entry.bytes = std::move(bytes);
  auto [it, added] = m_parts.insert_or_assign(part, std::move(entry));
  if (added) m_order.push_back(part);
}

void CPackage::RemovePart(const std::string& part) {
  if (m_parts.erase(part)) std::erase(m_order, part);
}

// For "xl/workbook.xml" this gives "xl/_rels/workbook.xml.rels"; an empty source gives
// "_rels/.rels", the relationships of the package itself.
std::string CPackage::RelationshipsPartOf(const std::string& source) {
  size_t slash = source.rfind('/');
  std::string folder = slash == std::string::npos ? "" : source.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? source : source.substr(slash + 1);
  return folder + "_rels/" + file + ".rels";
}

// The target is decoded first, so an escaped slash or dot counts as a real one. From
// "xl/worksheets/sheet1.xml" the target "../media/a.png" pops "worksheets" and gives
// "xl/media/a.png"; a leading slash starts at the package root instead.
bool CPackage::ResolveTarget(const std::string& source, const std::string& target, std::string& part) {
  std::string decoded = PercentDecoded(target);
  std::string path;
  if (!decoded.empty() && decoded.front() == '/') {
    path = decoded.substr(1);
  } else {
    size_t slash = source.rfind('/');
    path = (slash == std::string::npos ? "" : source.substr(0, slash + 1)) + decoded;
  }
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (segments.empty()) return false;
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  part.clear();
  for (const auto& segment : segments) part += (part.empty() ? "" : "/") + segment;
  // The joined name can still be refused, for instance when it is empty or holds a colon; part
  // then keeps the refused text.
  return IsSafePartName(part);
}

// A source without a .rels part has no relationships, which is not an error. keepDamaged covers
// only targets that cannot be resolved: such an entry is returned with an empty target and the
// reason in damage.
std::vector<CRelationship> CPackage::Relationships(const std::string& source, bool keepDamaged) const {
  std::vector<CRelationship> relationships;
  std::string relsName = RelationshipsPartOf(source);
  if (!Has(relsName)) return relationships;
  CXmlPart rels(*this, relsName);
  for (pugi::xml_node node : rels.Root().children()) {
    if (!IsNamed(node, "Relationship")) continue;
    CRelationship relationship;
    relationship.id = node.attribute("Id").value();
    relationship.type = node.attribute("Type").value();
    relationship.external = std::string(node.attribute("TargetMode").value()) == "External";
    std::string target = node.attribute("Target").value();
    if (relationship.external) {
      relationship.target = target;
    } else if (!ResolveTarget(source.empty() ? std::string() : source, target, relationship.target)) {
      const std::string what = "the target '" + target + "' leaves the package";
      if (!keepDamaged) rels.Fail(node, what);
      relationship.target.clear();
      relationship.damage = rels.Where(node) + ": " + what;
    }
    relationships.push_back(std::move(relationship));
  }
  return relationships;
}

}  // namespace gm::xl
