// The calling thread's COM initialisation, for the services that need it.
#pragma once

namespace gmcom {

// True between a successful CoInitialize(Ex) and its last CoUninitialize.
bool IsComInitialized();

}  // namespace gmcom
