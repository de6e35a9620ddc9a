// The text form of one registry root on disk.
//
//   gridmere-registry 1 <generation> 0x<nonce>
//   ; comment lines and blank lines are ignored
//   key "" <last write>
//   value "Name" sz "text with \n, \" and \\ escaped"
//   key "Software\\Veltrop" <last write>
//   value "DragMode" dword 0x00000001
//   value "Blob" binary 00ff10
//   value "Odd" hex(1) 410042
//
// Every key is listed after its parent, with its path below the root in a quoted
// string (a key name never holds a backslash, so the backslash separates names).
// Strings are UTF-8 with C-like escapes; \uXXXX carries any UTF-16 code unit, so
// embedded NULs and unpaired surrogates survive. Texts (sz, expand_sz, multi_sz)
// are written as text only when their data is whole UTF-16 ending with a NUL, the
// NUL not written; any other data of any type is written as hex(<type>) bytes,
// so every value reads back byte for byte. The header's generation and random
// nonce change with every save: a reader that sees the same first line has the
// same contents.
//
// Changes made since that save are appended to a journal beside it, which names
// the save it continues and lists the changes in the same line forms:
//
//   gridmere-registry-log 1 <generation> 0x<nonce>
//   key "Software\\Veltrop" <last write>     the key, made if missing, becomes current
//   value "Name" dword 0x00000002             set in the current key
//   delete-value "Name"                       removed from the current key
//   delete-key "Software\\Veltrop\\Old"       removed with whatever it holds
//   rename-key "Software\\Veltrop\\Old" "New" the key takes the new name, with whatever it holds
//
// A journal whose first line names another save is left over from an older one
// and does not apply.
#pragma once
#include "RegistryTree.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm::registry {

// Names one save of a root: its generation and random nonce.
struct StoreHeader {
  uint64_t generation = 0;
  uint64_t nonce = 0;
  bool operator==(const StoreHeader&) const = default;
};

struct StoreError {
  size_t line = 0;
  std::string message;
};

// `sizeHint`: about how long the text will be, made room for at once.
std::string FormatStore(const Key& root, const StoreHeader& header, std::string_view rootName, size_t sizeHint = 0);
// Fills an empty root from the text; false with the first error's line and reason.
// While `keepAlive` holds the text, a key's long list of values, once known sound, is
// read when first asked for.
bool ParseStore(std::string_view text, Key& root, StoreHeader& header, StoreError& error,
                std::shared_ptr<const void> keepAlive = nullptr);

// The journal's first line, and the lines of one change.
std::string FormatJournalHeader(const StoreHeader& continues);
std::string FormatKeyLine(const std::vector<std::u16string>& path, uint64_t lastWrite);
std::string FormatValueLine(const Value& value);
std::string FormatDeleteValueLine(std::u16string_view name);
std::string FormatDeleteKeyLine(const std::vector<std::u16string>& path);
std::string FormatRenameKeyLine(const std::vector<std::u16string>& path, std::u16string_view newName);
// Reads the journal's first line (with its newline); false when it is no journal header.
bool ParseJournalHeader(std::string_view line, StoreHeader& continues);
// The path of the key a journal's lines made current, if any: a journal read in
// pieces carries it from one piece to the next, as a change's lines may arrive apart.
using JournalKey = std::optional<std::vector<std::u16string>>;
// Applies whole lines of a journal to the tree; false with the first error's line
// (counted from firstLine) and reason. The tree may then hold part of the lines.
// `liveChange`, when given, receives how many bytes the tree's save grew by;
// `currentKey`, when given, is the current key before the lines and after them.
bool ApplyJournal(std::string_view lines, size_t firstLine, Key& root, StoreError& error,
                  int64_t* liveChange = nullptr, JournalKey* currentKey = nullptr);
// How many bytes a save of the tree grows by when the key takes the new name.
int64_t RenamedSizeChange(const Key& key, std::u16string_view newName);
// The bytes a key at `path` takes in a save, with everything below it.
size_t StoredSize(const Key& key, const std::vector<std::u16string>& path);

}  // namespace gm::registry
