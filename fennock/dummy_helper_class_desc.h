// The class descriptor of the DummyHelper helper object.
#pragma once

#include "dummy_helper_ids.h"
#include "hostsdk/classdesc.h"

const Class_ID kDummyHelperClassId(kDummyHelperClassIdA, kDummyHelperClassIdB);

// The library's one static descriptor.
ClassDesc* DummyHelperClassDescriptor();
