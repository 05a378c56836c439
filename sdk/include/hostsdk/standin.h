// Facilities of the stand-in host SDK that the real host does not have: they let the stand-in
// host record what plug-ins ask of the SDK, and let tests make SDK calls fail on purpose.
// Plug-ins never use this header.
#pragma once

#include <cstdarg>

#include "export.h"
#include "geometry.h"
#include "types.h"

class Interface;

// Receives every SDK call that is recorded: the call's name and its arguments as text.
typedef void (*HostCallSink)(void* context, const char* call, const char* arguments);
HOSTSDK_API void SetHostCallSink(HostCallSink sink, void* context);

// The room for one recorded call's arguments as text, with its terminator; longer text is cut.
const int kCallArgumentsSize = 1024;
// Puts a call's arguments into words (printf rules) in `arguments`, kCallArgumentsSize bytes,
// for the SDK's recorded calls and the host's own alike.
HOSTSDK_API void FormatCallArguments(char* arguments, const char* argumentFormat, va_list list);

// Mesh resize calls that can be made to fail.
enum MeshResizeCall {
  MESH_SET_NUM_VERTS,
  MESH_SET_NUM_FACES,
  MESH_SET_NUM_TVERTS,
  MESH_SET_NUM_TVFACES,
  MESH_SET_NUM_VERTCOL,
  MESH_SET_NUM_VCFACES,
  MESH_RESIZE_CALL_COUNT
};
// While set, every call of that kind fails as if no memory could be had.
HOSTSDK_API void SetMeshResizeFailure(MeshResizeCall call, BOOL fail);
// Only the nth call of that kind from now on fails (1: the next one); 0 disarms.
HOSTSDK_API void SetMeshResizeFailureAt(MeshResizeCall call, int nth);

// The kth block the SDK allocates from now on (mesh arrays, bit arrays, tables, strings; 1: the
// next one) cannot be had, as if memory were short; 0 disarms. SdkAllocationFailureFired tells
// whether the armed failure has happened since, so that a test can try every k of an operation.
HOSTSDK_API void ArmSdkAllocationFailure(int k);
HOSTSDK_API BOOL SdkAllocationFailureFired();

// Triangle-mesh objects alive in the process (made and not yet deleted).
HOSTSDK_API int LiveTriObjectCount();

// The host interface that ImageFilter::Max() returns.
HOSTSDK_API void SetImageFilterHost(Interface* host);
