/*
 * Keeps one process-wide pointer to the host services and falls back to a built-in default object
 * while none is set, so the getter never returns null.
 */
#include <dbapserv.h>

namespace {

constexpr int kReleaseMajor = 24;
constexpr int kReleaseMinor = 0;

AcDbHostApplicationServices& DefaultServices() {
  static AcDbHostApplicationServices services;
  return services;
}

AcDbHostApplicationServices* g_pServices = nullptr;

}  // namespace

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const { return m_pWorkingDatabase; }

void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* pDatabase) { m_pWorkingDatabase = pDatabase; }

int AcDbHostApplicationServices::releaseMajorVersion() const { return kReleaseMajor; }

int AcDbHostApplicationServices::releaseMinorVersion() const { return kReleaseMinor; }

AcDbHostApplicationServices* acdbHostApplicationServices() {
  return g_pServices ? g_pServices : &DefaultServices();
}

Acad::ErrorStatus acdbSetHostApplicationServices(AcDbHostApplicationServices* pServices) {
  // The pointer is stored as it is and is not deleted here, so the object must outlive its use;
  // null brings the default back.
  g_pServices = pServices;
  return Acad::eOk;
}
