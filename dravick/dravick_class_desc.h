// The class descriptor of dravick's utility.
#pragma once

#include "hostsdk/classdesc.h"

const Class_ID kDravickClassId(0x6BA691E4, 0xD625BFC4);

// The library's one static descriptor.
ClassDesc* DravickClassDescriptor();
