// Dictionaries: objects filed under keys that compare without regard to case. An
// entry's object belongs to the dictionary (it is erased with it); iteration runs in
// key order over a snapshot and skips erased entries.
#pragma once
#include <dbmain.h>

#include <map>
#include <string>
#include <vector>

class AcDbDictionaryIterator {
 public:
  const ACHAR* name() const;
  AcDbObjectId objectId() const;
  Acad::ErrorStatus getObject(AcDbObject*& pObject, AcDb::OpenMode mode = AcDb::kForRead) const;
  bool done() const;
  bool next();

 private:
  friend class AcDbDictionary;
  struct Entry {
    std::u16string key;
    AcDbObjectId id;
  };
  explicit AcDbDictionaryIterator(std::vector<Entry> entries);
  std::vector<Entry> m_entries;
  size_t m_index = 0;
};

class AcDbDictionary : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbDictionary);

 public:
  AcDbDictionary();
  ~AcDbDictionary() override;

  Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObject*& pEntry, AcDb::OpenMode openMode) const;
  Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObjectId& entryId) const;
  // A malloc'ed copy of the key of an entry (acutDelString).
  Acad::ErrorStatus nameAt(AcDbObjectId objId, ACHAR*& name) const;
  bool has(const ACHAR* entryName) const;
  bool has(AcDbObjectId objId) const;
  Adesk::UInt32 numEntries() const;
  // Removing takes the entry out; the object stays in the database without an owner.
  Acad::ErrorStatus remove(const ACHAR* key);
  Acad::ErrorStatus remove(const ACHAR* key, AcDbObjectId& returnId);
  Acad::ErrorStatus remove(AcDbObjectId objId);
  Acad::ErrorStatus setName(const ACHAR* oldName, const ACHAR* newName);
  // Files a new object (it is added to the database and stays open for write) or an
  // ownerless one under the key; an object filed under the key before is erased. A key
  // beginning with "*" files an anonymous entry: "*A" and a number no key has yet
  // (nameAt gives it).
  Acad::ErrorStatus setAt(const ACHAR* srchKey, AcDbObject* newValue, AcDbObjectId& retObjId);
  AcDbDictionaryIterator* newIterator() const;
  bool isTreatElementsAsHard() const { return m_hardOwner; }
  void setTreatElementsAsHard(bool doIt);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getOwnedIds(AcDbObjectIdArray& ids) const override;

 private:
  struct Entry {
    std::u16string key;
    AcDbObjectId id;
  };
  // Entries by upper-case key, so a key is found, added or removed in logarithmic time
  // and iteration runs in key order.
  using Entries = std::map<std::u16string, Entry>;
  Entries::const_iterator find(const ACHAR* key) const;
  std::u16string anonymousKey() const;
  // Keeps the next anonymous number up to date with a key added.
  void noteKey(const std::u16string& upperKey);
  // Takes an entry out, its object left without this owner.
  void removeEntry(Entries::const_iterator it);
  Entries m_entries;
  // The next anonymous number (see anonymousKey); 0 until the keys were looked at.
  mutable unsigned long long m_anonymousNext = 0;
  bool m_hardOwner = false;
  int m_cloning = 1;
};
