// The class descriptor of brisvel's utility.
#pragma once

#include "hostsdk/classdesc.h"

const Class_ID kBrisvelClassId(0xBBAA8A64, 0x0B1BD225);

// The library's one static descriptor.
ClassDesc* BrisvelClassDescriptor();
