// The parts of an Open Packaging (zip) file and their relationships. The package keeps
// the file's compressed bytes: a part is inflated when it is asked for, straight into
// its reader, and only parts set since (a saved workbook's rewritten parts) are held
// inflated. Reading guards against broken and hostile files: caps on sizes and counts,
// part names that would leave the package, checksums.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;  // libzip's archive

namespace gm::xl {

struct CRelationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // a part name (no leading "/"), or the URI of an external target
  bool external = false;
  // Where and why the target cannot be followed (it leaves the package), for a list
  // read with keepDamaged; empty otherwise.
  std::string damage;
};

class CPackage {
 public:
  // Limits of what is read.
  static constexpr uint64_t kMaxTotalBytes = 512ull << 20;
  static constexpr size_t kMaxParts = 10000;

  // Reads the package's directory; throws CXlError("...") naming the part and the fault.
  static CPackage Read(const std::string& path);
  // The same from the bytes of a package held in memory.
  static CPackage ReadBytes(std::string_view bytes);
  // Inflates the parts no reader has asked for yet, to find damaged ones; throws CXlError.
  void VerifyParts() const;
  // The bytes of a package written from the parts, in their order.
  std::string Write() const;

  bool Has(const std::string& part) const { return m_parts.count(part) != 0; }
  // The part's bytes, its size, and its bytes inflated into `out` (PartSize bytes long);
  // each throws CXlError when the part is missing or damaged.
  std::string Part(const std::string& part) const;
  uint64_t PartSize(const std::string& part) const;
  void ReadPart(const std::string& part, char* out) const;
  // The part's bytes handed to `piece` a few kilobytes at a time, never held whole.
  void ReadPartPieces(const std::string& part, const std::function<void(std::string_view)>& piece) const;
  void SetPart(const std::string& part, std::string bytes);
  void RemovePart(const std::string& part);
  const std::vector<std::string>& PartNames() const { return m_order; }

  // The relationships of a part (of the package for an empty name), targets resolved
  // to part names; throws CXlError for a broken relationship part or a target outside
  // the package. With keepDamaged, a target outside the package is no fault of the
  // list: that relationship has no target and says why in damage.
  std::vector<CRelationship> Relationships(const std::string& source, bool keepDamaged = false) const;
  static std::string RelationshipsPartOf(const std::string& source);
  // A target relative to its source part (or absolute) as a part name; false when it
  // leaves the package.
  static bool ResolveTarget(const std::string& source, const std::string& target, std::string& part);

 private:
  class CArchive;
  // A part: held inflated, or where it lies in the archive.
  struct Entry {
    std::string bytes;
    bool archived = false;
    uint64_t index = 0;
    uint64_t size = 0;
    mutable bool verified = false;  // inflated whole once, with its size and checksum found right
  };
  static CPackage ReadParts(std::shared_ptr<CArchive> archive);
  const Entry& Find(const std::string& part) const;

  std::shared_ptr<CArchive> m_archive;
  std::map<std::string, Entry> m_parts;
  std::vector<std::string> m_order;
};

}  // namespace gm::xl
