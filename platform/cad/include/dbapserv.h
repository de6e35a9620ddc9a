// The host's application services: the working database and the host's release.
// Our host reports release 24.0 (the V24 host the plug-in is built for).
#pragma once
#include <acadstrc.h>
#include <dbmain.h>

class AcDbHostApplicationServices {
 public:
  AcDbHostApplicationServices() = default;
  virtual ~AcDbHostApplicationServices() = default;
  AcDbHostApplicationServices(const AcDbHostApplicationServices&) = delete;
  AcDbHostApplicationServices& operator=(const AcDbHostApplicationServices&) = delete;

  // The database that database functions without an explicit one work on; null
  // until the host opens or creates a drawing.
  virtual AcDbDatabase* workingDatabase() const;
  virtual void setWorkingDatabase(AcDbDatabase* pDatabase);

  virtual int releaseMajorVersion() const;
  virtual int releaseMinorVersion() const;

 private:
  AcDbDatabase* m_pWorkingDatabase = nullptr;
};

// The process-wide services object (one per process: the platform library is shared).
AcDbHostApplicationServices* acdbHostApplicationServices();
// Lets a host install services of its own; null puts the platform's default back.
Acad::ErrorStatus acdbSetHostApplicationServices(AcDbHostApplicationServices* pServices);
