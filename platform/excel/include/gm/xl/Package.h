// The parts of an Open Packaging (zip) file, held in memory, and their relationships.
// Reading guards against broken and hostile files: caps on sizes and counts, part
// names that would leave the package, checksums.
#pragma once
#include <cstdint>
#include <map>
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
};

class CPackage {
 public:
  // Limits of what is read.
  static constexpr uint64_t kMaxTotalBytes = 512ull << 20;
  static constexpr size_t kMaxParts = 10000;

  // Reads every part; throws CXlError("...") naming the part and the fault.
  static CPackage Read(const std::string& path);
  // The same from the bytes of a package held in memory.
  static CPackage ReadBytes(std::string_view bytes);
  // The bytes of a package written from the parts, in their order.
  std::string Write() const;

  bool Has(const std::string& part) const { return m_parts.count(part) != 0; }
  // Throws CXlError when the part is missing.
  const std::string& Part(const std::string& part) const;
  void SetPart(const std::string& part, std::string bytes);
  void RemovePart(const std::string& part);
  const std::vector<std::string>& PartNames() const { return m_order; }

  // The relationships of a part (of the package for an empty name), targets resolved
  // to part names; throws CXlError for a broken relationship part or a target outside
  // the package.
  std::vector<CRelationship> Relationships(const std::string& source) const;
  static std::string RelationshipsPartOf(const std::string& source);
  // A target relative to its source part (or absolute) as a part name; false when it
  // leaves the package.
  static bool ResolveTarget(const std::string& source, const std::string& target, std::string& part);

 private:
  static CPackage ReadParts(::zip* opened);

  std::map<std::string, std::string> m_parts;
  std::vector<std::string> m_order;
};

}  // namespace gm::xl
