// The class descriptor of the DummyHelper helper object.
#pragma once

#include "hostsdk/classdesc.h"

const Class_ID kDummyHelperClassId(0x3B6B1D39, 0x74C03244);

// The library's one static descriptor.
ClassDesc* DummyHelperClassDescriptor();
