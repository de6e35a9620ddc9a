// Macros for declaring and implementing COM interface methods.
#pragma once
#include <windef.h>
#include <winerror.h>

#ifndef STDMETHOD
// Spells out the virtual, calling-convention and linkage parts of COM method declarations; each
// guard keeps a definition made earlier, and the underscore forms of the method macros take a
// return type other than HRESULT.
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#endif
#ifndef STDMETHOD_
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#endif
#ifndef STDMETHODIMP
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#endif
#ifndef STDMETHODIMP_
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#endif
#ifndef STDAPI_
#define STDAPI_(type) extern "C" type
#endif
#ifndef PURE
#define PURE = 0
#endif
#ifndef EXTERN_C
#define EXTERN_C extern "C"
#endif
