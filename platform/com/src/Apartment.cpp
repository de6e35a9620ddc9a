// COM initialisation, counted per thread as COM does.
#include <objbase.h>

#include "Apartment.h"

namespace {

// The count is of successful initialisations still to be balanced on this thread.
struct ThreadApartment {
  ULONG count = 0;
  DWORD model = 0;  // COINIT_APARTMENTTHREADED or COINIT_MULTITHREADED while count > 0
};

thread_local ThreadApartment t_apartment;

}  // namespace

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  if (pvReserved) return E_INVALIDARG;
  // Only the apartment bit takes part in the comparison; other flags are dropped, so calls that
  // differ just in those still agree.
  DWORD model = dwCoInit & COINIT_APARTMENTTHREADED;
  if (t_apartment.count > 0) {
    if (t_apartment.model != model) return RPC_E_CHANGED_MODE;
    // S_FALSE is a success that must be balanced too: two CoInitialize calls give S_OK then
    // S_FALSE, and need two CoUninitialize calls.
    ++t_apartment.count;
    return S_FALSE;
  }
  t_apartment.model = model;
  t_apartment.count = 1;
  return S_OK;
}

HRESULT CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  // A surplus call at zero is ignored; decrementing would wrap the unsigned count.
  if (t_apartment.count > 0) --t_apartment.count;
}

bool gmcom::IsComInitialized() { return t_apartment.count > 0; }
