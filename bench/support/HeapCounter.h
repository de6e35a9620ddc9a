// The heap of a benchmark program, counted by its operator new (every C++ allocation)
// and by CountedMalloc/CountedFree for libraries a program points at them (pugixml):
// the bytes live now and the most live since the last ResetHeapPeak. Linking this file
// replaces the program's operator new and delete.
#pragma once
#include <cstddef>

namespace benchsupport {

size_t HeapLive();
size_t HeapPeak();
// The peak starts again from the bytes live now.
void ResetHeapPeak();
void* CountedMalloc(size_t size);
void CountedFree(void* p);

}  // namespace benchsupport
