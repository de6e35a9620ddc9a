// Raster image definitions: the image file a drawing refers to, kept in the drawing's
// image dictionary (named-object dictionary entry "ACAD_IMAGE_DICT").
#pragma once
#include <dbmain.h>
#include <gevec2d.h>

#include <string>

class AcDbRasterImageDef : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbRasterImageDef);

 public:
  AcDbRasterImageDef();

  Acad::ErrorStatus setSourceFileName(const ACHAR* pPathName);
  const ACHAR* sourceFileName() const { return m_sourceFileName.c_str(); }
  // The file that load() reads: the source path, a relative one taken from the drawing's
  // folder (or the working folder for a drawing without a file).
  const ACHAR* activeFileName() const;
  // Reads the pixel size from the file's header (PNG, JPEG, GIF, BMP): eFileNotFound for a
  // missing file, eInvalidImageFile for one whose header cannot be read; the definition
  // then stays unloaded with its previous size.
  Acad::ErrorStatus load();
  Acad::ErrorStatus unload(bool modifyDatabase = true);
  bool isLoaded() const { return m_loaded; }
  // Width and height in pixels.
  AcGeVector2d size() const { return m_size; }
  AcGeVector2d resolutionMMPerPixel() const { return m_pixelSize; }
  Acad::ErrorStatus setResolutionMMPerPixel(const AcGeVector2d& resolution);

  // Makes the image dictionary (and the raster variables) of the database when missing.
  static Acad::ErrorStatus createImageDictionary(AcDbDatabase* pDb, AcDbObjectId& dictId);
  static AcDbObjectId imageDictionary(AcDbDatabase* pDb);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  std::u16string m_sourceFileName;
  mutable std::u16string m_activeFileName;
  AcGeVector2d m_size;
  AcGeVector2d m_pixelSize = AcGeVector2d(1.0, 1.0);
  bool m_loaded = false;
  int m_resolutionUnits = 0;
};

// Links an image to its definition: owned by the image, a persistent reactor of the definition.
class AcDbRasterImageDefReactor : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbRasterImageDefReactor);

 public:
  AcDbRasterImageDefReactor();
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
};

// The drawing's image settings (named-object dictionary entry "ACAD_IMAGE_VARS").
class AcDbRasterVariables : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbRasterVariables);

 public:
  AcDbRasterVariables();
  bool imageFrame() const { return m_frame != 0; }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  int m_frame = 1;
  int m_quality = 1;
  int m_units = 0;
};
