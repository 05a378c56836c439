/*
 * Puts malloc, calloc and realloc behind one shared countdown, so that an armed failure counts
 * calls of all three kinds together.
 */
#include "allocation.h"

#include <cstdlib>

#include "hostsdk/standin.h"

namespace {
int allocationsUntilFailure = 0;  // 0: none armed
bool armedFailureFired = false;

bool FailureIsDue() {
  if (allocationsUntilFailure <= 0) return false;
  // With k = 3, two calls pass and the third fails; the count then rests at 0, so later calls go
  // through.
  if (--allocationsUntilFailure > 0) return false;
  armedFailureFired = true;
  return true;
}
}  // namespace

void ArmSdkAllocationFailure(int k) {
  allocationsUntilFailure = k > 0 ? k : 0;
  armedFailureFired = false;
}

BOOL SdkAllocationFailureFired() { return armedFailureFired ? TRUE : FALSE; }

void* SdkAllocate(size_t bytes) { return FailureIsDue() ? nullptr : malloc(bytes); }

void* SdkAllocateZeroed(size_t count, size_t size) {
  return FailureIsDue() ? nullptr : calloc(count, size);
}

void* SdkReallocate(void* block, size_t bytes) {
  return FailureIsDue() ? nullptr : realloc(block, bytes);
}
