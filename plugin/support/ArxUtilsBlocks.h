// The drawing utility library, part five: appending entities to blocks and spaces,
// symbol tables and their records, block listings and references, new blocks, simple
// measures of curves and polylines, and object references. Without a database
// argument (or with a null one where the argument is optional) the working database
// serves. Results are the host's statuses; ids are null on failure.
#pragma once
#include <afx.h>
#include <afxcoll.h>
#include <acadstrc.h>
#include <adsdef.h>
#include <dbents.h>
#include <dbidmap.h>
#include <dbmain.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include <gedblar.h>
#include <geintarr.h>

// Appending a new entity. The close flag closes the entity once it is appended.
AcDbObjectId appendToBlockRecord(AcDbEntity* pEntity, AcDbBlockTableRecord* pRecord, bool bClose);
AcDbObjectId appendToBlock(AcDbEntity* pEntity, AcDbObjectId blockId, bool bClose);
AcDbObjectId appendToNamedBlock(AcDbEntity* pEntity, LPCTSTR pszBlock, bool bClose);
// The entity stays open for the caller on success.
Acad::ErrorStatus addToCurrentSpace(AcDbEntity* pEntity, AcDbDatabase* pDb = nullptr);
// Takes the entity over: closed once added, deleted when refused.
Acad::ErrorStatus addToCurrentSpaceAndClose(AcDbEntity* pEntity, AcDbDatabase* pDb = nullptr);
// Paper space when it is active, else model space; the entity is closed on success.
AcDbObjectId appendToActiveSpace(AcDbEntity* pEntity, AcDbBlockTableRecord* pRecord = nullptr);
AcDbObjectId appendToActiveSpace(AcDbEntity* pEntity, AcDbObjectId blockId);
// An empty name is the active space.
AcDbObjectId appendToSpace(AcDbEntity* pEntity, LPCTSTR pszSpace);

// The symbol table of the record class (block, dimension style, layer, linetype, text
// style, application, UCS, view, viewport), opened in the mode; the caller closes it.
AcDbSymbolTable* openSymbolTable(const AcRxClass* pRecordClass, AcDb::OpenMode mode, AcDbDatabase* pDb);
Acad::ErrorStatus collectSymbolTableIds(const AcRxClass* pRecordClass, AcDbObjectIdArray& ids, AcDbDatabase* pDb);
Acad::ErrorStatus getSymbolTableRecordId(const AcRxClass* pRecordClass, LPCTSTR pszName, AcDbObjectId& recordId,
                                         AcDbDatabase* pDb);
bool hasSymbolTableRecord(const AcRxClass* pRecordClass, LPCTSTR pszName, AcDbDatabase* pDb);
// "AcDbObjectId::kNull" and eNullObjectId for the null id.
Acad::ErrorStatus getSymbolName(AcDbObjectId recordId, CString& strName);
// Takes the record over: closed once added, deleted when refused.
Acad::ErrorStatus addSymbolTableRecord(AcDbSymbolTable* pTable, AcDbSymbolTableRecord* pRecord);
// eOk and nothing else for a layer that exists; a null or invalid linetype id means
// the continuous linetype.
Acad::ErrorStatus addLayer(LPCTSTR pszLayer, AcDbObjectId linetypeId, AcDbDatabase* pDb);
AcDbObjectId getBlockId(LPCTSTR pszBlock, AcDbDatabase* pDb);
Acad::ErrorStatus getBlockRecord(LPCTSTR pszBlock, AcDbBlockTableRecord*& pRecord, AcDb::OpenMode mode,
                                 AcDbDatabase* pDb);
AcDbBlockTableRecord* openCurrentSpace(AcDb::OpenMode mode, AcDbDatabase* pDb);
// Clear the list first; true when the table could be walked.
bool collectLayerNames(CStringArray& names, AcDbDatabase* pDb);
bool collectTextStyleNames(CStringArray& names, AcDbDatabase* pDb);
double getDefaultTextHeight(AcDbDatabase* pDb);
CString getCurrentTextStyleName(AcDbDatabase* pDb);
Acad::ErrorStatus getTextStyleInfo(LPCTSTR pszStyle, CString& strFontFile, double& dHeight, double& dWidthFactor,
                                   double& dObliquingAngle);
CString getLayoutName(AcDbObjectId blockId);
bool isPaperSpaceActive(AcDbDatabase* pDb);
// True when the entity's layer is locked (and, for an id that cannot be opened).
bool isOnLockedLayer(AcDbObjectId entityId, bool bVerbose);
bool isOnLockedLayer(const AcDbEntity* pEntity, bool bVerbose);

// Block listings: the flags skip layout blocks, blocks of external references and
// anonymous blocks; bAttributesOnly keeps blocks with attribute definitions.
Acad::ErrorStatus collectBlockIds(AcDbObjectIdArray& ids, bool bSkipLayouts, bool bSkipReferences, bool bSkipAnonymous,
                                  bool bAttributesOnly, AcDbDatabase* pDb);
Acad::ErrorStatus collectBlockIds(AcDbObjectIdArray& ids, bool bSkipLayouts, bool bSkipReferences, bool bSkipAnonymous,
                                  AcDbDatabase* pDb);
Acad::ErrorStatus collectBlockNames(CStringArray& names, bool bSkipLayouts, bool bSkipReferences, bool bSkipAnonymous,
                                    AcDbDatabase* pDb);
// The tags of the non-constant attribute definitions: of every insertable block (each
// tag once), or of one block in its order.
Acad::ErrorStatus collectAttributeTags(CStringArray& tags);
Acad::ErrorStatus collectAttributeTags(CStringArray& tags, LPCTSTR pszBlock);
bool collectAttributeDefinitions(AcDbObjectIdArray& ids, CStringArray& tags, AcDbObjectId blockId);
// References of the block that stand in a layout, on the layer (empty or "*All*": any)
// and, when a tag and a text are given, with an attribute of that tag and text.
int countBlockReferences(LPCTSTR pszBlock, LPCTSTR pszLayer, LPCTSTR pszTag, LPCTSTR pszText, bool bDirectOnly,
                         AcDbDatabase* pDb);
int countBlockReferences(const CStringArray& blocks, const CStringArray& layers, LPCTSTR pszTag, LPCTSTR pszText,
                         bool bDirectOnly, AcDbDatabase* pDb);
// Appends, each once, every block reference of the drawing whose block (or dynamic block)
// is the given one, and every multileader whose content is the block.
void collectBlockReferences(AcDbObjectId blockId, AcDbObjectIdArray& ids, AcDbDatabase* pDb);
void collectMLeaders(AcDbObjectId blockId, AcDbObjectIdArray& ids, AcDbDatabase* pDb);

// New blocks: "*A" and "*U" records, and a named block emptied or made for filling.
Acad::ErrorStatus createAnonymousBlockRecord(AcDbObjectId& blockId);
Acad::ErrorStatus createUnnamedBlock(AcDbBlockTableRecord*& pRecord, AcDbObjectId& blockId, AcDbDatabase* pDb);
Acad::ErrorStatus createUnnamedBlock(AcDbBlockTableRecord*& pRecord, AcDbDatabase* pDb);
Acad::ErrorStatus createUnnamedBlock(AcDbObjectId& blockId, AcDbDatabase* pDb);
Acad::ErrorStatus defineBlock(LPCTSTR pszBlock, AcDbBlockTableRecord*& pRecord, AcDbObjectId& blockId,
                              AcDbDatabase* pDb);
Acad::ErrorStatus defineBlock(LPCTSTR pszBlock, AcDbBlockTableRecord*& pRecord, AcDbDatabase* pDb);
Acad::ErrorStatus defineBlock(LPCTSTR pszBlock, AcDbObjectId& blockId, AcDbDatabase* pDb);

// An empty anonymous block defined through the editor's entity making; the name the
// host gave it, empty after a failure (reported through acdbFail).
CString createAnonyBlock(const AcGePoint3d& basePoint);
// A new, empty anonymous group in the working drawing's group dictionary, picked as a
// whole when selectable.
Acad::ErrorStatus createAnonymousGroup(AcDbObjectId& groupId, bool bSelectable);

// A reference of the drawing file at the point in the current space; the block (named
// after the file) is defined from the file unless the drawing has it already.
Acad::ErrorStatus insertDrawing(LPCTSTR pszPath, const AcGePoint3d& point);
// Deep-clone the objects into the owner; the first transforms the clones of the objects
// given. Verbose lists the class of every clone ("\nCloned: %s"). eInvalidInput when
// the mapping cannot be read.
Acad::ErrorStatus cloneAndTransform(AcDbDatabase* pDb, const AcDbObjectIdArray& ids, AcDbObjectId ownerId,
                                    const AcGeMatrix3d& xform, bool bVerbose);
Acad::ErrorStatus cloneAndTransform(AcDbDatabase* pDb, AcDbObjectId id, AcDbObjectId ownerId, const AcGeMatrix3d& xform,
                                    bool bVerbose);
Acad::ErrorStatus cloneObjects(AcDbDatabase* pDb, const AcDbObjectIdArray& ids, AcDbObjectId ownerId, bool bVerbose);
Acad::ErrorStatus cloneObjects(AcDbDatabase* pDb, AcDbObjectId id, AcDbObjectId ownerId, bool bVerbose);
// Gives the clones in the target block the draw order their originals have in the source.
void copyDrawOrder(AcDbObjectId sourceBlockId, AcDbObjectId targetBlockId, const AcDbIdMapping& idMap);
void printIdMapping(const AcDbIdMapping& idMap, LPCTSTR pszEvent);
// The multiline style's name; eInvalidInput when the style cannot be opened.
Acad::ErrorStatus getMlineStyleName(AcDbObjectId styleId, CString& strName);

// Measures; 0 for an entity on another layer than a valid layer id, or one that
// cannot be opened as the kind.
double getArcLength(const AcDbArc* pArc, AcDbObjectId layerId);
double getArcLength(AcDbObjectId arcId, AcDbObjectId layerId);
double getArcArea(AcDbObjectId arcId, AcDbObjectId layerId);
double getCircleLength(const AcDbCircle* pCircle, AcDbObjectId layerId);
double getCircleLength(AcDbObjectId circleId, AcDbObjectId layerId);
double getCircleArea(AcDbObjectId circleId, AcDbObjectId layerId);
double getLineLength(const AcDbLine* pLine, AcDbObjectId layerId);
double getLineLength(AcDbObjectId lineId, AcDbObjectId layerId);
double getPolylineLength(const AcDbPolyline* pPolyline, AcDbObjectId layerId);
double getPolylineLength(AcDbObjectId polylineId, AcDbObjectId layerId);
double getPolylineArea(AcDbObjectId polylineId, AcDbObjectId layerId);
int getSegmentCount(const AcDbPolyline* pPolyline);
bool hasVertexWidth(const AcDbPolyline* pPolyline);

// The vertices of old-style polylines and meshes, appended to the arrays. Spline control
// vertices are left out; a closed curve repeats its first entry at the end (bulge 0).
// Positions are in world coordinates, or as the vertex stores them without bWorld;
// bHasWidth is set when a vertex has a width other than 0.
void getPolylineVertices(const AcDb2dPolyline* pPolyline, AcGePoint3dArray& points, AcGeIntArray& types,
                         AcGeDoubleArray& bulges, AcGeDoubleArray& startWidths, AcGeDoubleArray& endWidths,
                         bool& bHasWidth);
void getPolylineVertices(const AcDb2dPolyline* pPolyline, AcGePoint3dArray& points, AcGeDoubleArray& bulges,
                         bool bWorld);
void get3dPolylinePoints(const AcDb3dPolyline* pPolyline, AcGePoint3dArray& points);
// The face records' ids and the vertices' positions, in the mesh's order.
void getPolyFaceMeshData(const AcDbPolyFaceMesh* pMesh, AcDbObjectIdArray& faceIds, AcGePoint3dArray& points);
// Rows of N positions (the first repeated at a row's end when closed in N), M rows (the
// first repeated when closed in M); the counts as walked. False when a vertex cannot be
// opened.
bool getPolygonMeshPoints(const AcDbPolygonMesh* pMesh, AcGePoint3dArray& points, int& nM, int& nN);
bool hasVertexWidth(const AcDb2dPolyline* pPolyline);
bool hasDegenerateSegments(const AcDbPolyline* pPolyline);

int findId(const AcDbObjectIdArray& ids, AcDbObjectId id, int nStart = 0);
// Appends the open documents (AcApDocument pointers).
void collectDocuments(CPtrArray& documents);
// eOk for a proxy or an object of the class; else eWrongObjectType.
Acad::ErrorStatus checkClass(const AcDbObject* pObject, const AcRxClass* pClass);
Acad::ErrorStatus checkEntityReference(const AcDbObject* pObject, AcDbObjectId entityId, const AcRxClass* pClass,
                                       bool bNullAllowed, bool bErasedAllowed);
Acad::ErrorStatus handleToId(AcDbDatabase* pDb, LPCTSTR pszHandle, AcDbObjectId& objectId, bool bVerbose);
Acad::ErrorStatus adsNameToId(const ads_name entityName, AcDbObjectId& objectId);
Acad::ErrorStatus openByAdsName(const ads_name entityName, AcDbObject*& pObject, AcDb::OpenMode mode);
Acad::ErrorStatus idToAdsName(AcDbObjectId objectId, ads_name entityName);
