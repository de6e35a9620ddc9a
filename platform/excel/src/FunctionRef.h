// A callable passed down a call without being copied or allocated: the cell visitors of
// the format readers run once per cell on every property read.
#pragma once
#include <memory>
#include <type_traits>
#include <utility>

namespace gm::xl {

template <typename Signature>
class CFunctionRef;

template <typename R, typename... Args>
class CFunctionRef<R(Args...)> {
 public:
  // Refers to `f`, which must outlive the call it is passed to.
  template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, CFunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
  CFunctionRef(F&& f)  // NOLINT: converts like std::function
      : m_object(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        m_call([](void* object, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
        }) {}
  R operator()(Args... args) const { return m_call(m_object, std::forward<Args>(args)...); }

 private:
  void* m_object;
  R (*m_call)(void*, Args...);
};

}  // namespace gm::xl
