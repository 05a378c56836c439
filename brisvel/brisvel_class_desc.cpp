/*
 * Describes the utility to the host through ClassDesc, taking its display names from the module's
 * string resources.
 */
#include "brisvel_class_desc.h"

#include "brisvel_utility.h"
#include "module.h"
#include "resource.h"

namespace {
class BrisvelClassDesc : public ClassDesc {
 public:
  int IsPublic() override { return 1; }
  // Every call hands out the same object, not a new one. The cast fixes the pointer as UtilityObj*
  // before void* drops its type.
  void* Create(BOOL) override { return static_cast<UtilityObj*>(&brisvelUtility); }
  const char* ClassName() override { return LoadModuleString(IDS_CLASS_NAME); }
  SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
  Class_ID ClassID() override { return kBrisvelClassId; }
  const char* Category() override { return LoadModuleString(IDS_CATEGORY); }
  void ResetClassParams(BOOL) override {}
};

BrisvelClassDesc brisvelClassDesc;
}  // namespace

ClassDesc* BrisvelClassDescriptor() { return &brisvelClassDesc; }
