// Basic host types: time, class identities, reference messages and part masks, result codes.
#pragma once

#include "export.h"
#include "system_types.h"

// Scene time in the host's time unit (ticks).
typedef int TimeValue;
const TimeValue TIME_NegInfinity = (TimeValue)0x80000000;
const TimeValue TIME_PosInfinity = (TimeValue)0x7FFFFFFF;

// The value every plug-in's LibVersion reports: host release 3000 in bits 31..16,
// API number 7 in bits 15..8, SDK revision 0 in bits 7..0.
const ULONG HOST_SDK_VERSION = 0x0BB80700;

// Superclass identifiers.
typedef ULONG SClass_ID;
const SClass_ID HELPER_CLASS_ID = 0x50;
const SClass_ID GEOMOBJECT_CLASS_ID = 0x10;
const SClass_ID MATERIAL_CLASS_ID = 0xC00;
const SClass_ID FLT_CLASS_ID = 0x0E00;  // Video Post image filter
const SClass_ID UTILITY_CLASS_ID = 0x1020;

// A plug-in class identity: two unsigned 32-bit words.
class Class_ID {
 public:
  Class_ID() : a(0xFFFFFFFF), b(0xFFFFFFFF) {}
  Class_ID(ULONG partA, ULONG partB) : a(partA), b(partB) {}
  ULONG PartA() const { return a; }
  ULONG PartB() const { return b; }
  bool operator==(const Class_ID& other) const { return a == other.a && b == other.b; }
  bool operator!=(const Class_ID& other) const { return !(*this == other); }

 private:
  ULONG a;
  ULONG b;
};

// The host's triangle-mesh object class.
const ULONG TRIOBJ_CLASS_ID = 9;
#define triObjectClassID Class_ID(TRIOBJ_CLASS_ID, 0)

// Parts of an object that a change notification names (bit mask).
typedef ULONG PartID;
const PartID PART_TOPO = 0x01;
const PartID PART_GEOM = 0x02;
const PartID PART_TEXMAP = 0x04;
const PartID PART_MTL = 0x08;
const PartID PART_SELECT = 0x10;
const PartID PART_SUBSEL_TYPE = 0x20;
const PartID PART_DISPLAY = 0x40;

// Validity channels of an object, by number (UpdateValidity).
const int TOPO_CHAN_NUM = 0;
const int GEOM_CHAN_NUM = 1;
const int TEXMAP_CHAN_NUM = 2;
const int MTL_CHAN_NUM = 3;
const int SELECT_CHAN_NUM = 4;
const int SUBSEL_TYPE_CHAN_NUM = 5;
const int NUM_OBJ_CHANS = 6;

typedef ULONG RefMessage;
const RefMessage REFMSG_CHANGE = 0x50;

// Superclass filter of a notification: every dependent.
const SClass_ID NOTIFY_ALL = 0xFFFFFFF0;

typedef int RefResult;
const RefResult REF_FAIL = 0;
const RefResult REF_SUCCEED = 1;

// Scene-file input and output results.
typedef int IOResult;
const IOResult IO_OK = 0;
const IOResult IO_END = 1;
const IOResult IO_ERROR = 2;

typedef unsigned short MtlID;
