// The host SDK's growable array: a thin, bounds-checked face over std::vector.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

// Element access by index ends the program when the index is bad; nothing is thrown. asArrayPtr
// and the iterators are unchecked, and, as with std::vector, pointers and references to elements
// may dangle once the array grows.
template <typename T>
class AcArray {
 public:
  // growLength is only stored and reported back; the vector decides by itself how far to grow.
  // Zero or a negative value becomes 8.
  explicit AcArray(int physicalLength = 0, int growLength = 8) : m_growLength(growLength > 0 ? growLength : 8) {
    if (physicalLength > 0) m_items.reserve(static_cast<size_t>(physicalLength));
  }

  int length() const { return static_cast<int>(m_items.size()); }
  int logicalLength() const { return length(); }
  int physicalLength() const { return static_cast<int>(m_items.capacity()); }
  int growLength() const { return m_growLength; }
  bool isEmpty() const { return m_items.empty(); }

  T& operator[](int i) { return m_items[checked(i)]; }
  const T& operator[](int i) const { return m_items[checked(i)]; }
  T& at(int i) { return m_items[checked(i)]; }
  const T& at(int i) const { return m_items[checked(i)]; }
  T& first() { return at(0); }
  const T& first() const { return at(0); }
  // On an empty array the index is -1, so this aborts, as removeLast does.
  T& last() { return at(length() - 1); }
  const T& last() const { return at(length() - 1); }
  T* asArrayPtr() { return m_items.data(); }
  const T* asArrayPtr() const { return m_items.data(); }

  // Returns the index of the new element, unlike the overload for arrays, which returns the array
  // for chaining.
  int append(const T& value) {
    m_items.push_back(value);
    return length() - 1;
  }
  AcArray& append(const AcArray& other) {
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    return *this;
  }
  AcArray& insertAt(int index, const T& value) {
    // An index equal to length() is allowed here and appends, which is why checked, which rejects
    // it, is not used.
    if (index < 0 || index > length()) outOfRange(index);
    m_items.insert(m_items.begin() + index, value);
    return *this;
  }
  AcArray& removeAt(int index) {
    m_items.erase(m_items.begin() + checked(index));
    return *this;
  }
  AcArray& removeFirst() { return removeAt(0); }
  AcArray& removeLast() { return removeAt(length() - 1); }
  // Removes the first element equal to value at or after start; false when there is none.
  bool remove(const T& value, int start = 0) {
    int index = -1;
    if (!find(value, index, start)) return false;
    removeAt(index);
    return true;
  }
  AcArray& removeAll() {
    m_items.clear();
    return *this;
  }
  // Both ends are included: 1 to 3 on five elements removes three and keeps the old elements 0 and
  // 4.
  AcArray& removeSubArray(int startIndex, int endIndex) {
    checked(startIndex);
    checked(endIndex);
    m_items.erase(m_items.begin() + startIndex, m_items.begin() + endIndex + 1);
    return *this;
  }
  bool contains(const T& value, int start = 0) const {
    int index = -1;
    return find(value, index, start);
  }
  // foundAt is written only on success, and a negative start searches from 0. The one-argument
  // find relies on the first to return its -1 when nothing matches.
  bool find(const T& value, int& foundAt, int start = 0) const {
    for (int i = start < 0 ? 0 : start; i < length(); ++i) {
      if (m_items[static_cast<size_t>(i)] == value) {
        foundAt = i;
        return true;
      }
    }
    return false;
  }
  int find(const T& value) const {
    int index = -1;
    find(value, index, 0);
    return index;
  }
  // Growing adds value-initialized elements, such as 0 for int; shrinking drops elements from the
  // end.
  AcArray& setLogicalLength(int n) {
    m_items.resize(static_cast<size_t>(n < 0 ? 0 : n));
    return *this;
  }
  // A size below length() cuts elements off, but reserve never lowers the capacity: with five
  // elements, 3 leaves three in the same storage.
  AcArray& setPhysicalLength(int n) {
    if (n < length()) m_items.resize(static_cast<size_t>(n < 0 ? 0 : n));
    m_items.reserve(static_cast<size_t>(n < 0 ? 0 : n));
    return *this;
  }
  AcArray& setGrowLength(int n) {
    if (n > 0) m_growLength = n;
    return *this;
  }
  AcArray& setAll(const T& value) {
    for (T& item : m_items) item = value;
    return *this;
  }
  AcArray& reverse() {
    std::reverse(m_items.begin(), m_items.end());
    return *this;
  }
  AcArray& swap(int i, int j) {
    std::swap(m_items[checked(i)], m_items[checked(j)]);
    return *this;
  }
  bool operator==(const AcArray& other) const { return m_items == other.m_items; }
  bool operator!=(const AcArray& other) const { return !(*this == other); }

  typename std::vector<T>::iterator begin() { return m_items.begin(); }
  typename std::vector<T>::iterator end() { return m_items.end(); }
  typename std::vector<T>::const_iterator begin() const { return m_items.begin(); }
  typename std::vector<T>::const_iterator end() const { return m_items.end(); }

 private:
  // Negative indexes are rejected before the cast, which would turn them into huge sizes.
  size_t checked(int i) const {
    if (i < 0 || i >= length()) outOfRange(i);
    return static_cast<size_t>(i);
  }
  // Does not return, so callers can use the index straight after their check.
  [[noreturn]] void outOfRange(int i) const {
    std::fprintf(stderr, "AcArray: index %d out of range (length %d)\n", i, length());
    std::abort();
  }

  std::vector<T> m_items;
  int m_growLength;
};
