/*
 * Describes dravick's utility to the host, with names from the string table and a fixed class ID.
 */
#include "dravick_class_desc.h"

#include "dravick_utility.h"
#include "module.h"
#include "resource.h"

namespace {
class DravickClassDesc : public ClassDesc {
 public:
  int IsPublic() override { return 1; }
  // Each call returns the same global object, converted to UtilityObj first because void* cannot
  // adjust for a base.
  void* Create(BOOL) override { return static_cast<UtilityObj*>(&dravickUtility); }
  const char* ClassName() override { return LoadModuleString(IDS_CLASS_NAME); }
  SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
  Class_ID ClassID() override { return kDravickClassId; }
  const char* Category() override { return LoadModuleString(IDS_CATEGORY); }
  void ResetClassParams(BOOL) override {}
};

DravickClassDesc dravickClassDesc;
}  // namespace

ClassDesc* DravickClassDescriptor() { return &dravickClassDesc; }
