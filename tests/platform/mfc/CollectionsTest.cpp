/*
 * Checks the MFC array and map classes: growth, insertion from another array or from itself, typed
 * access and lookup. Bad indexes go through ThrowsInvalidArg, which turns the expected exception
 * into true. The map is compared with a std::map that receives the same changes, because the order
 * of its walk is not fixed.
 */
#include <afxtempl.h>
#include <gtest/gtest.h>

#include <map>

namespace {

// Only CInvalidArgException gives true. An exception of another type passes through and fails the
// calling test.
template <class F>
bool ThrowsInvalidArg(F f) {
  try {
    f();
  } catch (CInvalidArgException* e) {
    e->Delete();
    return true;
  }
  return false;
}

TEST(CollectionsTest, StringArrayMembers) {
  CStringArray a;
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetUpperBound(), -1);
  EXPECT_EQ(a.Add(_T("b")), 0);
  EXPECT_EQ(a.Add(CString(_T("c"))), 1);
  a.InsertAt(0, _T("a"));
  // Three elements are present, so positions 3 and 4 are filled with empty strings and the two new
  // ones land at 5 and 6, which makes 7.
  a.InsertAt(5, _T("z"), 2);  // past the end: grows with empty strings
  ASSERT_EQ(a.GetSize(), 7);
  EXPECT_EQ(a[0], _T("a"));
  EXPECT_EQ(a.GetAt(2), _T("c"));
  EXPECT_TRUE(a[3].IsEmpty());
  EXPECT_EQ(a[6], _T("z"));
  a.RemoveAt(3, 2);
  EXPECT_EQ(a.GetCount(), 5);
  a.SetAt(0, _T("A"));
  a.ElementAt(1) += _T("!");
  EXPECT_EQ(a[1], _T("b!"));
  // Growing from 5 to 7 may move the elements, so the value must survive the loss of the storage
  // it refers to.
  a.SetAtGrow(6, a[0]);  // an element of the array itself, while it grows
  EXPECT_EQ(a[6], _T("A"));
  EXPECT_EQ(a.GetData()[0], _T("A"));

  CStringArray b;
  b.Copy(a);
  // Append returns the index of the first element it added, here the old size 7.
  EXPECT_EQ(b.Append(a), 7);
  EXPECT_EQ(b.GetSize(), 14);
  b.InsertAt(1, &a);
  EXPECT_EQ(b.GetSize(), 21);
  EXPECT_EQ(b[1], _T("A"));
  b.InsertAt(0, &b);  // from itself
  EXPECT_EQ(b.GetSize(), 42);
  b.SetSize(2, 32);
  EXPECT_EQ(b.GetSize(), 2);
  b.RemoveAll();
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_TRUE(a.IsKindOf(RUNTIME_CLASS(CStringArray)));
  EXPECT_TRUE(a.IsSerializable());
}

TEST(CollectionsTest, OutOfRangeIndexesThrowInvalidArg) {
  CStringArray a;
  a.Add(_T("x"));
  // The const reference selects the const operator[], which must check its index as well.
  const CStringArray& ca = a;
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(-1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)ca[1]; }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(1, _T("y")); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.ElementAt(7); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(0, 2); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(-1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(-1, _T("y")); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(0, _T("y"), 0); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetSize(-1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAtGrow(-1, _T("y")); }));
  // An array cannot be appended to itself, although InsertAt accepts the array itself as its
  // source.
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.Append(a); }));
  CArray<int, int> ints;
  EXPECT_TRUE(ThrowsInvalidArg([&] { ints[0] = 1; }));
  // None of the refused calls changed the array.
  EXPECT_EQ(a.GetSize(), 1);
}

TEST(CollectionsTest, TemplateAndWordArrays) {
  struct Point {
    int x, y;
  };
  CArray<Point, const Point&> points;
  points.Add({1, 2});
  points.SetAtGrow(3, {7, 8});
  EXPECT_EQ(points.GetSize(), 4);
  EXPECT_EQ(points[3].y, 8);
  // Setting index 3 of a one-element array creates elements 1 and 2, which start out zeroed.
  EXPECT_EQ(points[1].x, 0);

  CDWordArray d;
  CWordArray w;
  CByteArray b;
  CUIntArray u;
  d.Add(1);
  w.Add(2);
  b.Add(3);
  u.Add(4);
  EXPECT_EQ(d[0] + w[0] + b[0] + u[0], 10u);
}

class CItem : public CObject {
  DECLARE_DYNAMIC(CItem)
 public:
  explicit CItem(int v) : m_v(v) {}
  int m_v;
};
IMPLEMENT_DYNAMIC(CItem, CObject)

TEST(CollectionsTest, TypedPointerArrays) {
  CItem one(1), two(2);
  // The array holds only pointers and does not delete them, so items on the stack can be added.
  CTypedPtrArray<CObArray, CItem*> obs;
  obs.Add(&one);
  obs.Add(&two);
  EXPECT_EQ(obs[1]->m_v, 2);
  EXPECT_EQ(obs.GetAt(0), &one);
  obs[0] = &two;
  EXPECT_EQ(obs.ElementAt(0)->m_v, 2);
  CTypedPtrArray<CPtrArray, int*> ptrs;
  int n = 5;
  ptrs.Add(&n);
  EXPECT_EQ(*ptrs[0], 5);
  EXPECT_TRUE(ThrowsInvalidArg([&] { ptrs.GetAt(3); }));

  CMemFile file;
  CArchive ar(&file, CArchive::store);
  try {
    // A raw address means nothing when read back, so a CPtrArray refuses to be stored.
    ptrs.Serialize(ar);
    ADD_FAILURE() << "pointers were stored";
  } catch (CNotSupportedException* e) {
    e->Delete();
  }
  ar.Abort();
}

TEST(CollectionsTest, MapSetLookupRemoveAndWalk) {
  // Keys are kept as CString but passed as LPCWSTR, so literals can be used for lookups.
  CMap<CString, LPCWSTR, int, int> map;
  EXPECT_TRUE(map.IsEmpty());
  std::map<std::u16string, int> expected;
  for (int i = 0; i < 100; ++i) {
    CString key;
    key.Format(_T("key%d"), i);
    map.SetAt(key, i);
    expected[key.GetString()] = i;
  }
  // The key exists already, so its value is replaced and the count stays at 100.
  map[_T("key5")] = 55;
  expected[u"key5"] = 55;
  EXPECT_EQ(map.GetCount(), 100);
  int value = 0;
  EXPECT_TRUE(map.Lookup(_T("key5"), value));
  EXPECT_EQ(value, 55);
  EXPECT_FALSE(map.Lookup(_T("nope"), value));
  EXPECT_TRUE(map.RemoveKey(_T("key7")));
  EXPECT_FALSE(map.RemoveKey(_T("key7")));
  expected.erase(u"key7");
  std::map<std::u16string, int> walked;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    CString key;
    int v;
    // This also moves pos on and makes it null after the last pair, which ends the loop.
    map.GetNextAssoc(pos, key, v);
    walked[key.GetString()] = v;
  }
  EXPECT_EQ(walked, expected);
  map.RemoveAll();
  EXPECT_EQ(map.GetStartPosition(), nullptr);

  CMap<int, int, CString, LPCWSTR> byNumber;
  byNumber.SetAt(-3, _T("minus three"));
  CString text;
  EXPECT_TRUE(byNumber.Lookup(-3, text));
  EXPECT_EQ(text, _T("minus three"));
}

}  // namespace
