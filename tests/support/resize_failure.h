// Makes one kind of mesh resize call fail, as if memory were short, while the object exists.
#pragma once

#include "hostsdk/standin.h"

class ScopedResizeFailure {
 public:
  explicit ScopedResizeFailure(MeshResizeCall failingCall) : call(failingCall) {
    SetMeshResizeFailure(call, TRUE);
  }
  ~ScopedResizeFailure() { SetMeshResizeFailure(call, FALSE); }
  ScopedResizeFailure(const ScopedResizeFailure&) = delete;
  ScopedResizeFailure& operator=(const ScopedResizeFailure&) = delete;

 private:
  MeshResizeCall call;
};
