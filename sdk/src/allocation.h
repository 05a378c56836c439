// Every block the SDK allocates for a caller (mesh arrays, bit arrays, tables, strings) comes from
// here, so that the stand-in can make one allocation fail on purpose (standin.h).
#pragma once

#include <cstddef>

// malloc, calloc and realloc, or null when memory is short or the armed failure is due.
void* SdkAllocate(size_t bytes);
void* SdkAllocateZeroed(size_t count, size_t size);
void* SdkReallocate(void* block, size_t bytes);
