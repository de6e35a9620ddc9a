// While the conditions of one cell are evaluated in an import, the address helpers do
// not stop a hidden Excel with a message box: they write the case to the import trace
// and mark the condition being built, which then counts as false.
#pragma once

struct CConditionPass {
  bool bFailed = false;
};

// The pass of the cell being read on this thread; null outside the condition pass.
inline thread_local CConditionPass* g_pConditionPass = nullptr;

class CConditionPassScope {
 public:
  explicit CConditionPassScope(CConditionPass& pass) : m_pPrevious(g_pConditionPass) { g_pConditionPass = &pass; }
  ~CConditionPassScope() { g_pConditionPass = m_pPrevious; }
  CConditionPassScope(const CConditionPassScope&) = delete;
  CConditionPassScope& operator=(const CConditionPassScope&) = delete;

 private:
  CConditionPass* m_pPrevious;
};
