// Symbol tables and their records. Names compare without regard to case; a table's
// iterator walks a snapshot of its records in table order.
#pragma once
#include <dbmain.h>

#include <string>
#include <unordered_map>
#include <vector>

class AcDbSortentsTable;
struct AcDbDxfItem;
class AcDbBlockTableRecordIterator;

class AcDbSymbolTableRecord : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord);

 public:
  // A malloc'ed copy (free with acutDelString) / the record's own text.
  Acad::ErrorStatus getName(ACHAR*& pName) const;
  Acad::ErrorStatus getName(const ACHAR*& pName) const;
  // eInvalidSymbolTableName for an empty or ill-formed name, eDuplicateRecordName when
  // another record of the table has it.
  Acad::ErrorStatus setName(const ACHAR* pName);
  bool isDependent() const { return false; }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  AcDbSymbolTableRecord();
  // Writes the record's subclass marker, name (2) and flags (70).
  void writeHeader(AcDbDxfFiler* pFiler, const char* subclass, int flags) const;
  // Reads the base fields and expects the record's subclass marker.
  bool readHeader(AcDbDxfFiler* pFiler, const char* subclass);
  // Takes a name (2) or flags (70) group; false for any other group.
  bool readCommon(AcDbDxfFiler* pFiler, const AcDbDxfItem& item);
  // The flags (group 70) as read.
  int m_flags = 0;

 private:
  friend class AcDbSymbolTable;
  std::u16string m_name;
};

class AcDbSymbolTable;

class AcDbSymbolTableIterator {
 public:
  virtual ~AcDbSymbolTableIterator() = default;
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& pRecord, AcDb::OpenMode mode = AcDb::kForRead,
                              bool openErasedRec = false) const;
  Acad::ErrorStatus seek(AcDbObjectId id);

 protected:
  friend class AcDbSymbolTable;
  AcDbSymbolTableIterator(const AcDbObjectIdArray& ids, bool atBeginning, bool skipDeleted);

 private:
  void skipErased(bool forward);
  AcDbObjectIdArray m_ids;
  int m_index = 0;
  bool m_skipDeleted = true;
};

class AcDbSymbolTable : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbSymbolTable);

 public:
  Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObjectId& recordId, bool getErasedRecord = false) const;
  Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbSymbolTableRecord*& pRec, AcDb::OpenMode openMode,
                          bool openErasedRec = false) const;
  bool has(const ACHAR* name) const;
  bool has(AcDbObjectId id) const;
  // The table must be open for write and the record new; the record stays open for write.
  Acad::ErrorStatus add(AcDbSymbolTableRecord* pRecord);
  Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord);
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& pIterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  // The live records in table order.
  int numRecords() const;

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
  // The table's name in a drawing file ("LAYER", "LTYPE" ...).
  virtual const char* dxfTableName() const = 0;
  // Whether a record of this kind may be added.
  virtual bool acceptsRecord(const AcDbSymbolTableRecord* pRecord) const = 0;

 protected:
  AcDbSymbolTable();
  void getOwnedIds(AcDbObjectIdArray& ids) const override;
  // Gives a record a name before it is added (anonymous block names).
  virtual Acad::ErrorStatus prepareName(std::u16string& name) const;
  const AcDbObjectIdArray& recordIds() const { return m_records; }
  // How many times a record of the table was renamed: what is derived from the names
  // of the records is stale once it moves.
  int renameCount() const { return m_renameCount; }

 private:
  friend class gm::cad::DatabaseAccess;
  friend class AcDbSymbolTableRecord;
  struct NamedRecord {
    int position;  // in m_records
    AcDbObjectId id;
  };
  // Appends a record to the table's order and its name to the index.
  void appendRecord(AcDbObjectId id);
  void renameRecord(AcDbObjectId id, const std::u16string& from, const std::u16string& to);
  AcDbObjectIdArray m_records;
  // The records by upper-cased name, each name's in table order, kept as records join
  // the table and are renamed: a name is found without a walk of the table.
  std::unordered_map<std::u16string, std::vector<NamedRecord>> m_byName;
  int m_renameCount = 0;
};

// A table class with its record's typed lookups and iterator.
#define GM_DECLARE_SYMBOL_TABLE(TABLE, RECORD, ITERATOR)                                                     \
  class ITERATOR : public AcDbSymbolTableIterator {                                                         \
   public:                                                                                                  \
    using AcDbSymbolTableIterator::getRecord;                                                               \
    Acad::ErrorStatus getRecord(RECORD*& pRecord, AcDb::OpenMode mode = AcDb::kForRead,                     \
                                bool openErasedRec = false) const;                                          \
                                                                                                            \
   private:                                                                                                 \
    friend class TABLE;                                                                                     \
    using AcDbSymbolTableIterator::AcDbSymbolTableIterator;                                                 \
  };                                                                                                        \
  class TABLE : public AcDbSymbolTable {                                                                    \
    ACRX_DECLARE_MEMBERS(TABLE);                                                                            \
                                                                                                            \
   public:                                                                                                  \
    TABLE();                                                                                                \
    using AcDbSymbolTable::getAt;                                                                           \
    using AcDbSymbolTable::newIterator;                                                                     \
    Acad::ErrorStatus getAt(const ACHAR* entryName, RECORD*& pRec, AcDb::OpenMode openMode,                  \
                            bool openErasedRec = false) const;                                              \
    Acad::ErrorStatus newIterator(ITERATOR*& pIterator, bool atBeginning = true, bool skipDeleted = true) const; \
    const char* dxfTableName() const override;                                                             \
    bool acceptsRecord(const AcDbSymbolTableRecord* pRecord) const override;                               \
    GM_SYMBOL_TABLE_EXTRA_##TABLE                                                                           \
  }

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord);

 public:
  AcDbBlockTableRecord();

  // The record must be open for write and in a database; the entity new. The entity gets
  // the database's defaults for what it lacks (layer, linetype) and stays open for write.
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* pEntity);
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& entityId, AcDbEntity* pEntity);
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& pIterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  // Moves entities of other blocks of the same database to the end of this one (the
  // record open for write). Nothing moves unless every id is a live entity of
  // another block: eInvalidInput, eWrongDatabase.
  Acad::ErrorStatus assumeOwnershipOf(const AcDbObjectIdArray& entitiesToMove);

  AcGePoint3d origin() const { return m_origin; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
  Acad::ErrorStatus pathName(const ACHAR*& pPath) const;
  Acad::ErrorStatus setPathName(const ACHAR* pPath);
  Acad::ErrorStatus comments(const ACHAR*& pComments) const;
  Acad::ErrorStatus setComments(const ACHAR* pComments);
  // Names beginning with "*" other than the spaces; "*A", "*U", "*D", "*X", "*T" and "*E"
  // given to add() become the next free "*A<n>" (etc.).
  bool isAnonymous() const;
  bool isLayout() const;
  AcDbObjectId getLayoutId() const { return m_layoutId; }
  bool isFromExternalReference() const { return false; }
  bool isFromOverlayReference() const { return false; }
  bool isUnloaded() const { return false; }
  // Whether a live entity of the block is an attribute definition.
  bool hasAttributeDefinitions() const;
  bool hasPreviewIcon() const { return false; }
  // Ids of the live block references whose block this is.
  Acad::ErrorStatus getBlockReferenceIds(AcDbObjectIdArray& ids, bool directOnly = true,
                                         bool forceValidity = false) const;
  // The draw-order table of the block (entry "ACAD_SORTENTS" of its extension
  // dictionary), made when missing and createIfNecessary is set (the record must then be
  // open for write).
  Acad::ErrorStatus getSortentsTable(AcDbSortentsTable*& pSortents, AcDb::OpenMode openMode,
                                     bool createIfNecessary = false);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getOwnedIds(AcDbObjectIdArray& ids) const override;
  Acad::ErrorStatus subAddedToDatabase(AcDbDatabase* pDb) override;

 private:
  friend class gm::cad::DatabaseAccess;
  AcGePoint3d m_origin;
  std::u16string m_pathName;
  std::u16string m_comments;
  AcDbObjectIdArray m_entities;
  AcDbObjectId m_beginId;
  AcDbObjectId m_endId;
  AcDbObjectId m_layoutId;
  int m_insertUnits = 0;
};

class AcDbBlockTableRecordIterator {
 public:
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getEntityId(AcDbObjectId& entityId) const;
  Acad::ErrorStatus getEntity(AcDbEntity*& pEntity, AcDb::OpenMode openMode = AcDb::kForRead,
                              bool openErasedEntity = false) const;
  Acad::ErrorStatus seek(AcDbObjectId id);

 private:
  friend class AcDbBlockTableRecord;
  AcDbBlockTableRecordIterator(const AcDbObjectIdArray& ids, bool atBeginning, bool skipDeleted);
  void skipErased(bool forward);
  AcDbObjectIdArray m_ids;
  int m_index = 0;
  bool m_skipDeleted = true;
};

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbLayerTableRecord);

 public:
  AcDbLayerTableRecord();

  AcCmColor color() const { return m_color; }
  Acad::ErrorStatus setColor(const AcCmColor& color);
  AcDbObjectId linetypeObjectId() const { return m_linetypeId; }
  Acad::ErrorStatus setLinetypeObjectId(AcDbObjectId id);
  AcDb::LineWeight lineWeight() const { return m_lineWeight; }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight);
  bool isOff() const { return m_off; }
  Acad::ErrorStatus setIsOff(bool off);
  bool isFrozen() const { return m_frozen; }
  Acad::ErrorStatus setIsFrozen(bool frozen);
  bool isLocked() const { return m_locked; }
  Acad::ErrorStatus setIsLocked(bool locked);
  bool isPlottable() const { return m_plottable; }
  Acad::ErrorStatus setIsPlottable(bool plottable);
  bool isHidden() const { return false; }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  void getHardReferenceIds(AcDbObjectIdArray& ids) const override;

 private:
  AcCmColor m_color;
  AcDbObjectId m_linetypeId;
  AcDb::LineWeight m_lineWeight = AcDb::kLnWtByLwDefault;
  bool m_off = false;
  bool m_frozen = false;
  bool m_locked = false;
  bool m_plottable = true;
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbLinetypeTableRecord);

 public:
  AcDbLinetypeTableRecord();

  Acad::ErrorStatus comments(const ACHAR*& pComments) const;
  Acad::ErrorStatus setComments(const ACHAR* pComments);
  Acad::ErrorStatus asciiDescription(const ACHAR*& pDescription) const { return comments(pDescription); }
  Acad::ErrorStatus setAsciiDescription(const ACHAR* pDescription) { return setComments(pDescription); }
  double patternLength() const { return m_patternLength; }
  Acad::ErrorStatus setPatternLength(double length);
  int numDashes() const { return static_cast<int>(m_dashes.size()); }
  Acad::ErrorStatus setNumDashes(int count);
  // Positive: a dash, negative: a gap, 0: a dot.
  double dashLengthAt(int index) const;
  Acad::ErrorStatus setDashLengthAt(int index, double value);
  bool isScaledToFit() const { return false; }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  std::u16string m_comments;
  double m_patternLength = 0.0;
  std::vector<double> m_dashes;
  // The groups after each dash in a file (its element flags and, in a complex linetype,
  // the shape or text it draws), written back as read.
  std::vector<std::vector<std::pair<int, std::string>>> m_dashElements;
};

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbTextStyleTableRecord);

 public:
  AcDbTextStyleTableRecord();

  Acad::ErrorStatus fileName(const ACHAR*& pFileName) const;
  Acad::ErrorStatus setFileName(const ACHAR* pFileName);
  Acad::ErrorStatus bigFontFileName(const ACHAR*& pFileName) const;
  Acad::ErrorStatus setBigFontFileName(const ACHAR* pFileName);
  double textSize() const { return m_textSize; }
  Acad::ErrorStatus setTextSize(double size);
  double xScale() const { return m_xScale; }
  Acad::ErrorStatus setXScale(double scale);
  double obliquingAngle() const { return m_obliquingAngle; }
  Acad::ErrorStatus setObliquingAngle(double angle);
  double priorSize() const { return m_priorSize; }
  Acad::ErrorStatus setPriorSize(double size);
  bool isVertical() const { return false; }
  bool isShapeFile() const { return (m_flags & 1) != 0; }
  // The TrueType face of the style (kept, as the host keeps it, in the style's extended
  // data of application "ACAD"); the typeface is a malloc'ed copy (acutDelString), empty
  // when the style names a font file only.
  Acad::ErrorStatus font(ACHAR*& pTypeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
  Acad::ErrorStatus setFont(const ACHAR* pTypeface, bool bold, bool italic, int charset, int pitchAndFamily);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  std::u16string m_fileName;
  std::u16string m_bigFontFileName;
  double m_textSize = 0.0;
  double m_xScale = 1.0;
  double m_obliquingAngle = 0.0;
  double m_priorSize = 0.2;
  int m_generation = 0;
};

class AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbRegAppTableRecord);

 public:
  AcDbRegAppTableRecord();
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
};

// The records of the remaining tables carry their name; their other settings are the
// host's defaults, written as such.
class AcDbViewportTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbViewportTableRecord);

 public:
  AcDbViewportTableRecord();
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
};

class AcDbViewTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbViewTableRecord);

 public:
  AcDbViewTableRecord();
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
};

class AcDbUCSTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbUCSTableRecord);

 public:
  AcDbUCSTableRecord();
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
};

class AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbDimStyleTableRecord);

 public:
  AcDbDimStyleTableRecord();
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
};

#define GM_SYMBOL_TABLE_EXTRA_AcDbBlockTable                                                          \
 protected:                                                                                          \
  Acad::ErrorStatus prepareName(std::u16string& name) const override;                               \
                                                                                                     \
 private:                                                                                            \
  /* The next free number of each anonymous letter ("AUDXTE") after the first records, */           \
  /* looked at once each unless one was renamed: a new anonymous block need not walk the table. */  \
  mutable int m_anonymousSeen = 0;                                                                   \
  mutable int m_anonymousRenames = 0;                                                                \
  mutable long long m_anonymousNext[6] = {1, 1, 1, 1, 1, 1};
#define GM_SYMBOL_TABLE_EXTRA_AcDbLayerTable
#define GM_SYMBOL_TABLE_EXTRA_AcDbLinetypeTable
#define GM_SYMBOL_TABLE_EXTRA_AcDbTextStyleTable
#define GM_SYMBOL_TABLE_EXTRA_AcDbRegAppTable
#define GM_SYMBOL_TABLE_EXTRA_AcDbViewportTable
#define GM_SYMBOL_TABLE_EXTRA_AcDbViewTable
#define GM_SYMBOL_TABLE_EXTRA_AcDbUCSTable
#define GM_SYMBOL_TABLE_EXTRA_AcDbDimStyleTable

GM_DECLARE_SYMBOL_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator);
GM_DECLARE_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator);
GM_DECLARE_SYMBOL_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator);
GM_DECLARE_SYMBOL_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator);
GM_DECLARE_SYMBOL_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator);
GM_DECLARE_SYMBOL_TABLE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator);
GM_DECLARE_SYMBOL_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator);
GM_DECLARE_SYMBOL_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator);
GM_DECLARE_SYMBOL_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator);

// The block table's well-known names.
#define ACDB_MODEL_SPACE u"*Model_Space"
#define ACDB_PAPER_SPACE u"*Paper_Space"
