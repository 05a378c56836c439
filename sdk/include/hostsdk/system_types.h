// The system's basic types as the SDK's headers use them. On Windows they are <windows.h>'s own;
// elsewhere (the native build of the mesh and bit-array code under the sanitizers) only the few
// plain types those headers need, with the same sizes as on 32-bit Windows.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>

typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint16_t USHORT;
typedef uint32_t DWORD;
typedef uint32_t ULONG;
typedef uint32_t UINT;
typedef int32_t LONG;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#endif
