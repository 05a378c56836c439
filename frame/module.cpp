// The library's instance handle and its string table.
#include "module.h"

HINSTANCE moduleInstance = nullptr;

namespace {
const int kStringBufferSize = 256;
char stringBuffer[kStringBufferSize];
}  // namespace

char* LoadModuleString(int id) {
  if (!moduleInstance) return nullptr;
  if (LoadStringA(moduleInstance, id, stringBuffer, kStringBufferSize) == 0) return nullptr;
  return stringBuffer;
}
