// The class descriptor of the Quillan filter.
#pragma once

#include "hostsdk/classdesc.h"

const Class_ID kQuillanClassId(0x79B06F39, 0x59853019);

// The library's one static descriptor.
ClassDesc* QuillanClassDescriptor();
