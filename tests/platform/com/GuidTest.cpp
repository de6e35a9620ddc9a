/*
 * Checks that a GUID survives the way to text and back, and that malformed text is refused. Each
 * table row is parsed as both a CLSID and an IID, because the two functions report the same fault
 * with different codes. The constant from DEFINE_GUID is the value expected from the good rows and
 * the source for the formatting tests.
 */
#include <ole2.h>

#include <gtest/gtest.h>

#include <string>

namespace {

DEFINE_GUID(kAddinClsid, 0x5C3E9F8C, 0x77BE, 0x4839, 0xA6, 0x9B, 0xF9, 0x66, 0xF0, 0xA9, 0x48, 0x33);

struct ParseCase {
  const char16_t* text;
  HRESULT clsidResult;
  HRESULT iidResult;
};

// Several bad rows keep the right length of 38 characters, with a G for a digit, a moved dash, a
// plus sign or a leading space, so a length check alone would let them through. The last row could
// be a ProgID, and it fails because no such class is registered.
const ParseCase kParseCases[] = {
    {u"{5C3E9F8C-77BE-4839-A69B-F966F0A94833}", S_OK, S_OK},
    {u"{5c3e9f8c-77be-4839-a69b-f966f0a94833}", S_OK, S_OK},
    {u"5C3E9F8C-77BE-4839-A69B-F966F0A94833", CO_E_CLASSSTRING, E_INVALIDARG},
    {u"{5C3E9F8C-77BE-4839-A69B-F966F0A94833", CO_E_CLASSSTRING, E_INVALIDARG},
    {u"{5C3E9F8C-77BE-4839-A69B-F966F0A9483}", CO_E_CLASSSTRING, E_INVALIDARG},
    {u"{5C3E9F8C-77BE-4839-A69B-F966F0A948331}", CO_E_CLASSSTRING, E_INVALIDARG},
    {u"{5C3E9F8C-77BE-4839-A69B-F966F0A94833} ", CO_E_CLASSSTRING, E_INVALIDARG},
    {u"{5C3E9F8G-77BE-4839-A69B-F966F0A94833}", CO_E_CLASSSTRING, E_INVALIDARG},
    {u"{5C3E9F8C-77BE-4839-A69BF-966F0A94833}", CO_E_CLASSSTRING, E_INVALIDARG},
    {u"{5C3E9F8C+77BE-4839-A69B-F966F0A94833}", CO_E_CLASSSTRING, E_INVALIDARG},
    {u"{ 5C3E9F8C-77BE-4839-A69B-F966F0A9483}", CO_E_CLASSSTRING, E_INVALIDARG},
    {u"{", CO_E_CLASSSTRING, E_INVALIDARG},
    {u"", CO_E_CLASSSTRING, E_INVALIDARG},
    {u"Excel.Application", CO_E_CLASSSTRING, E_INVALIDARG},
};

TEST(Guid, ParsesTheBracedFormAndRejectsEverythingElse) {
  for (const ParseCase& c : kParseCases) {
    // A failure inside the loop names its row by the length of the text.
    SCOPED_TRACE(std::u16string(c.text).size());
    // Starts from a known GUID that is not null, so the check below can tell an untouched output
    // from a cleared one.
    CLSID clsid = IID_IDispatch;
    EXPECT_EQ(CLSIDFromString(c.text, &clsid), c.clsidResult);
    IID iid = IID_IDispatch;
    EXPECT_EQ(IIDFromString(c.text, &iid), c.iidResult);
    if (c.clsidResult == S_OK) {
      EXPECT_EQ(clsid, kAddinClsid);
      EXPECT_EQ(iid, kAddinClsid);
    } else {
      EXPECT_EQ(clsid, IID_IDispatch) << "a failed parse leaves the output alone";
    }
  }
}

TEST(Guid, ParseStopsAtTheTerminatorOfAShortText) {
  // The text ends inside an exactly sized buffer: a parser reading on would be caught by ASan.
  auto* text = new char16_t[3]{u'{', u'5', 0};
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromString(text, &clsid), CO_E_CLASSSTRING);
  delete[] text;
}

TEST(Guid, NullTextGivesTheNullGuid) {
  CLSID clsid = IID_IDispatch;
  // Null is no error, unlike the empty text in the table. The output starts as another GUID to
  // prove that it is written.
  EXPECT_EQ(CLSIDFromString(nullptr, &clsid), S_OK);
  EXPECT_EQ(clsid, GUID_NULL);
}

TEST(Guid, FormatsUpperCaseBraced) {
  WCHAR buffer[39];
  // The result counts the terminator: 38 characters plus 1.
  EXPECT_EQ(StringFromGUID2(kAddinClsid, buffer, 39), 39);
  EXPECT_EQ(std::u16string(buffer), u"{5C3E9F8C-77BE-4839-A69B-F966F0A94833}");
  // One character short gives 0, not a shortened text.
  EXPECT_EQ(StringFromGUID2(kAddinClsid, buffer, 38), 0) << "no room for the terminator";

  LPOLESTR text = nullptr;
  // This variant allocates the text itself, and the caller frees it as task memory.
  ASSERT_EQ(StringFromCLSID(IID_IDispatch, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"{00020400-0000-0000-C000-000000000046}");
  CoTaskMemFree(text);
}

TEST(Guid, WellKnownInterfacesAndDefinedConstants) {
  EXPECT_TRUE(IsEqualGUID(kAddinClsid, kAddinClsid));
  // These two differ in the first field alone, so a comparison must not skip it.
  EXPECT_FALSE(IID_IUnknown == IID_IDispatch);
  WCHAR buffer[39];
  StringFromGUID2(IID_IUnknown, buffer, 39);
  EXPECT_EQ(std::u16string(buffer), u"{00000000-0000-0000-C000-000000000046}");
  StringFromGUID2(IID_IClassFactory, buffer, 39);
  EXPECT_EQ(std::u16string(buffer), u"{00000001-0000-0000-C000-000000000046}");
  StringFromGUID2(GUID_NULL, buffer, 39);
  EXPECT_EQ(std::u16string(buffer), u"{00000000-0000-0000-0000-000000000000}");
}

}  // namespace
