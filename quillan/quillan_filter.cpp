/*
 * Keeps the filter's two colours and moves them to and from the host's configuration block.
 * Loading and saving use the same offsets and byte order, so a saved block loads back to identical
 * fields. Both dialogs receive this object, and the set-up dialog writes its colours directly.
 */
#include "quillan_filter.h"

#include "module.h"
#include "quillan_dialogs.h"
#include "resource.h"

namespace {
// Little-endian fields of the configuration block.
void PutWord(unsigned char* at, WORD value) {
  // Storing single bytes needs no alignment of `at`: 0x1234 becomes 0x34, then 0x12.
  at[0] = (unsigned char)(value & 0xFF);
  at[1] = (unsigned char)(value >> 8);
}

WORD GetWord(const unsigned char* at) { return (WORD)(at[0] | at[1] << 8); }

void PutColor(unsigned char* at, const BMM_Color_64& color) {
  PutWord(at, color.r);
  PutWord(at + kQuillanGreenOffset, color.g);
  PutWord(at + kQuillanBlueOffset, color.b);
  PutWord(at + kQuillanAlphaOffset, color.a);
}

BMM_Color_64 GetColor(const unsigned char* at) {
  return BMM_Color_64{GetWord(at), GetWord(at + kQuillanGreenOffset),
                      GetWord(at + kQuillanBlueOffset), GetWord(at + kQuillanAlphaOffset)};
}
}  // namespace

// A new filter, before any stored block or confirmed set-up dialog, runs from opaque black to
// opaque white.
QuillanFilter::QuillanFilter()
    : reserved(0), startColor{0, 0, 0, 65535}, endColor{65535, 65535, 65535, 65535} {}

QuillanFilter::~QuillanFilter() {}

// The filter describes itself by its class name.
const char* QuillanFilter::Description() { return LoadModuleString(IDS_CLASS_NAME); }
const char* QuillanFilter::AuthorName() { return "Vornak"; }
const char* QuillanFilter::CopyrightMessage() { return "Copyright (c) 1999 Vornak"; }

void QuillanFilter::ShowAbout(HWND hWnd) { ShowQuillanAbout(hWnd, this); }

BOOL QuillanFilter::ShowControl(HWND hWnd) { return ShowQuillanSetup(hWnd, this); }

BOOL QuillanFilter::LoadConfigure(void* block) {
  // Null leaves the fields unchanged; any other block must hold kQuillanBlockSize bytes, since no
  // length is passed.
  if (!block) return FALSE;
  const unsigned char* bytes = static_cast<const unsigned char*>(block);
  const unsigned char* reservedBytes = bytes + kQuillanReservedOffset;
  // The upper half is widened to DWORD before the shift; promoted to int instead, a value from
  // 0x8000 up would reach the sign bit.
  reserved = (DWORD)GetWord(reservedBytes) | (DWORD)GetWord(reservedBytes + 2) << 16;
  startColor = GetColor(bytes + kQuillanStartColorOffset);
  endColor = GetColor(bytes + kQuillanEndColorOffset);
  return TRUE;
}

BOOL QuillanFilter::SaveConfigure(void* block) {
  if (!block) return FALSE;
  unsigned char* bytes = static_cast<unsigned char*>(block);
  unsigned char* reservedBytes = bytes + kQuillanReservedOffset;
  PutWord(reservedBytes, (WORD)(reserved & 0xFFFF));
  PutWord(reservedBytes + 2, (WORD)(reserved >> 16));
  // The alphas are written too, so all 20 bytes of the block are set.
  PutColor(bytes + kQuillanStartColorOffset, startColor);
  PutColor(bytes + kQuillanEndColorOffset, endColor);
  return TRUE;
}
