/*
 * Checks the run-time class records, the exceptions and the file error mappings of the MFC base
 * classes. Three small classes, one for each level of the declaration macros, serve as subjects
 * for lookup and creation by name. The exception tests throw by pointer, catch through the base
 * class and compare the exact class and text. The message box test swaps in a recording handler
 * that hands its findings back through two globals, so the handler must be set before the report
 * and the previous one put back after it.
 */
#include <afx.h>
#include <afxcoll.h>
#include <gm/MessageBoxHook.h>
#include <gtest/gtest.h>

namespace {

class CShape : public CObject {
  // This level gives a class a name and a base but no factory, which the creation test below
  // relies on for its refusals.
  DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CCell : public CObject {
  DECLARE_SERIAL(CCell)
 public:
  int m_value = 0;
};
// The last argument is the schema number, read back below as m_wSchema.
IMPLEMENT_SERIAL(CCell, CObject, 1)

TEST(ObjectTest, RuntimeClassesKnowTheirNamesAndBases) {
  CCircle circle;
  EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "CCircle");
  EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CCell)));
  // A class that can be created by name is not thereby serializable; that takes the SERIAL macros.
  EXPECT_FALSE(circle.IsSerializable());
  EXPECT_TRUE(RUNTIME_CLASS(CCell)->IsSerializable());
  EXPECT_EQ(RUNTIME_CLASS(CCell)->m_wSchema, 1u);
  EXPECT_TRUE(RUNTIME_CLASS(CStringArray)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
  EXPECT_TRUE(RUNTIME_CLASS(CFileException)->IsDerivedFrom(RUNTIME_CLASS(CException)));
}

TEST(ObjectTest, CreatesRegisteredClassesByName) {
  EXPECT_EQ(CRuntimeClass::FromName("CCell"), RUNTIME_CLASS(CCell));
  EXPECT_EQ(CRuntimeClass::FromName(_T("CCircle")), RUNTIME_CLASS(CCircle));
  EXPECT_EQ(CRuntimeClass::FromName("CStringArray"), RUNTIME_CLASS(CStringArray));
  EXPECT_EQ(CRuntimeClass::FromName("ccell"), nullptr);  // names are case-sensitive
  EXPECT_EQ(CRuntimeClass::FromName("CShape"), nullptr);  // dynamic only: not creatable
  CObject* made = CRuntimeClass::CreateObject("CCell");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCell)));
  // The object comes from the heap and belongs to the caller.
  delete made;
  EXPECT_EQ(CRuntimeClass::CreateObject("CNothing"), nullptr);
  try {
    // A known class without a factory throws, whereas the unknown name above just gives null.
    RUNTIME_CLASS(CShape)->CreateObject();
    ADD_FAILURE() << "a class without a factory made an object";
  } catch (CNotSupportedException* e) {
    e->Delete();
  }
}

TEST(ObjectTest, ExceptionsAreThrownByPointerAndReportTheirMessages) {
  // The name that opens a message comes back capitalized, a.gfm as A.gfm, while b.xlsx at the end
  // of its sentence stays as given.
  struct Case {
    void (*raise)();
    const CRuntimeClass* cls;
    const char16_t* message;
  } const cases[] = {
      {[] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException), u"Out of memory."},
      {[] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException), u"An unsupported operation was attempted."},
      {[] { AfxThrowInvalidArgException(); }, RUNTIME_CLASS(CInvalidArgException), u"Encountered an improper argument."},
      {[] { AfxThrowArchiveException(CArchiveException::badSchema, _T("a.gfm")); }, RUNTIME_CLASS(CArchiveException),
       u"A.gfm contains an unsupported version of an object."},
      {[] { AfxThrowFileException(CFileException::sharingViolation, 32, _T("b.xlsx")); }, RUNTIME_CLASS(CFileException),
       u"A sharing violation occurred while accessing b.xlsx."},
  };
  for (const auto& c : cases) {
    try {
      c.raise();
      ADD_FAILURE() << "nothing thrown";
    } catch (CException* e) {
      // Compares the record itself, not IsKindOf, so a class derived from the expected one would
      // fail.
      EXPECT_EQ(e->GetRuntimeClass(), c.cls);
      WCHAR text[128];
      // Starts at 99 so that the 0 checked below must have been written by the call.
      UINT help = 99;
      EXPECT_TRUE(e->GetErrorMessage(text, 128, &help));
      EXPECT_EQ(std::u16string(text), c.message);
      EXPECT_EQ(help, 0u);
      e->Delete();
    }
  }
  CException plain;  // the base has no message
  // Filled beforehand, so the zero found afterwards shows that a failing call still empties the
  // buffer.
  WCHAR text[8] = u"x";
  EXPECT_FALSE(plain.GetErrorMessage(text, 8));
  EXPECT_EQ(text[0], 0);
}

std::u16string g_shownText;
UINT g_shownType;

int RecordBox(HWND, LPCWSTR text, LPCWSTR, UINT type) {
  g_shownText = text;
  g_shownType = type;
  // An answer other than IDOK lets the test see that ReportError returns what the box returned.
  return IDRETRY;
}

TEST(ObjectTest, ReportErrorShowsTheMessageInAMessageBox) {
  gm::MessageBoxHandler previous = gm::SetMessageBoxHandler(RecordBox);
  CFileException e(CFileException::accessDenied, ERROR_ACCESS_DENIED, _T("c.gfm"));
  EXPECT_EQ(e.ReportError(MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(g_shownText, u"Access to c.gfm was denied.");
  EXPECT_EQ(g_shownType, static_cast<UINT>(MB_RETRYCANCEL));
  CException plain;
  plain.ReportError();
  EXPECT_EQ(g_shownText, u"No error message is available.");
  gm::SetMessageBoxHandler(previous);
}

TEST(ObjectTest, FileExceptionCausesFromErrnoAndWin32Codes) {
  // Several codes share a cause: ENOTDIR and EXDEV both give badPath, EACCES and EEXIST both give
  // accessDenied.
  struct Case {
    int err;
    int cause;
  } const cases[] = {{ENOENT, CFileException::fileNotFound},      {ENOTDIR, CFileException::badPath},
                     {EMFILE, CFileException::tooManyOpenFiles}, {EACCES, CFileException::accessDenied},
                     {ETXTBSY, CFileException::sharingViolation}, {ENOSPC, CFileException::diskFull},
                     {EIO, CFileException::hardIO},              {EXDEV, CFileException::badPath},
                     {EEXIST, CFileException::accessDenied}};
  for (const auto& c : cases) EXPECT_EQ(CFileException::ErrnoToException(c.err), c.cause) << c.err;
  EXPECT_EQ(CFileException::OsErrorToException(ERROR_SHARING_VIOLATION), CFileException::sharingViolation);
  EXPECT_EQ(CFileException::OsErrorToException(ERROR_HANDLE_EOF), CFileException::endOfFile);
  EXPECT_EQ(CFileException::OsErrorToException(NO_ERROR), CFileException::none);
}

}  // namespace
