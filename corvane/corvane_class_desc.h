// The class descriptor of corvane's utility.
#pragma once

#include "hostsdk/classdesc.h"

const Class_ID kCorvaneClassId(0x5392753E, 0x6A0D7C6E);

// The library's one static descriptor.
ClassDesc* CorvaneClassDescriptor();
