// A part of a cell that many cells hold alike (the font, the fill, the
// borders): held by reference, shared between the cells that copy it, and
// copied only when one of its holders changes it, so that copying a cell still
// copies its value.
#pragma once
#include <memory>
#include <utility>

template <class T>
class CGridShared {
 public:
  // Fresh parts share one default value.
  CGridShared() : m_p(Default()) {}
  explicit CGridShared(std::shared_ptr<T> p) : m_p(p ? std::move(p) : Default()) {}
  CGridShared(const CGridShared &src) : m_p(src.CopyOfValue()) {}
  CGridShared(CGridShared &&src) noexcept : m_p(std::move(src.m_p)), m_bEdited(src.m_bEdited) { src.Reset(); }
  CGridShared &operator=(const CGridShared &src) {
    if (this != &src) {
      m_p = src.CopyOfValue();
      m_bEdited = false;
    }
    return *this;
  }
  CGridShared &operator=(CGridShared &&src) noexcept {
    if (this != &src) {
      m_p = std::move(src.m_p);
      m_bEdited = src.m_bEdited;
      src.Reset();
    }
    return *this;
  }

  const T &Get() const { return *m_p; }
  // The value in place, for changes: a value that other holders share is copied
  // first. The reference may change the value later on, so copies of this part
  // take their own.
  T &Edit() {
    if (m_p.use_count() > 1) m_p = std::make_shared<T>(*m_p);
    m_bEdited = true;
    return *m_p;
  }
  // Shares a value that the caller no longer changes.
  void Share(std::shared_ptr<T> p) {
    m_p = p ? std::move(p) : Default();
    m_bEdited = false;
  }
  const std::shared_ptr<T> &Pointer() const { return m_p; }

 private:
  static const std::shared_ptr<T> &Default() {
    static const std::shared_ptr<T> value = std::make_shared<T>();
    return value;
  }
  std::shared_ptr<T> CopyOfValue() const { return m_bEdited ? std::make_shared<T>(*m_p) : m_p; }
  void Reset() noexcept {
    m_p = Default();
    m_bEdited = false;
  }

  std::shared_ptr<T> m_p;
  // A reference from Edit has been handed out.
  bool m_bEdited = false;
};
