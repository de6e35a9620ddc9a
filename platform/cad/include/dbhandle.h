// A 64-bit object handle, written in drawing files as uppercase hexadecimal text.
#pragma once
#include <adesk.h>

#include <cstddef>

class AcDbHandle {
 public:
  AcDbHandle() = default;
  AcDbHandle(Adesk::UInt64 value) : m_value(value) {}  // NOLINT: handles convert from integers
  // Hexadecimal text; anything else gives the null handle.
  explicit AcDbHandle(const ACHAR* hexText);

  bool isNull() const { return m_value == 0; }
  void setNull() { m_value = 0; }
  Adesk::UInt32 low() const { return static_cast<Adesk::UInt32>(m_value); }
  Adesk::UInt32 high() const { return static_cast<Adesk::UInt32>(m_value >> 32); }
  Adesk::UInt64 value() const { return m_value; }
  operator Adesk::UInt64() const { return m_value; }  // NOLINT
  AcDbHandle& operator++() { ++m_value; return *this; }
  AcDbHandle operator++(int) { AcDbHandle old(*this); ++m_value; return old; }
  AcDbHandle operator+(const AcDbHandle& h) const { return AcDbHandle(m_value + h.m_value); }
  bool operator==(const AcDbHandle& h) const { return m_value == h.m_value; }
  bool operator!=(const AcDbHandle& h) const { return m_value != h.m_value; }
  bool operator<(const AcDbHandle& h) const { return m_value < h.m_value; }
  bool operator>(const AcDbHandle& h) const { return m_value > h.m_value; }
  // Writes the hexadecimal text; false when the buffer is too small (17 characters suffice).
  bool getIntoAsciiBuffer(ACHAR* pBuffer, size_t bufferLength) const;

 private:
  Adesk::UInt64 m_value = 0;
};
