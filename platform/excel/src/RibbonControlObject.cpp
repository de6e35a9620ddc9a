/*
 * Answers a ribbon callback's questions about its control from values fixed at construction: two
 * texts as BSTRs, and the context as an interface pointer.
 */
#include "RibbonControlObject.h"

namespace gm::xl {

CRibbonControlObject::CRibbonControlObject(std::u16string id, std::u16string tag, IDispatch* context)
    : m_id(std::move(id)), m_tag(std::move(tag)), m_context(context) {}

STDMETHODIMP CRibbonControlObject::get_Id(BSTR* RHS) { return PutText(m_id, RHS); }
STDMETHODIMP CRibbonControlObject::get_Context(IDispatch** RHS) { return m_context.CopyTo(RHS); }
STDMETHODIMP CRibbonControlObject::get_Tag(BSTR* RHS) { return PutText(m_tag, RHS); }

}  // namespace gm::xl
