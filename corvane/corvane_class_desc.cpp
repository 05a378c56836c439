/*
 * Describes corvane's utility to the host: the class IDs, the names read from the string table and
 * the object to use.
 */
#include "corvane_class_desc.h"

#include "corvane_utility.h"
#include "module.h"
#include "resource.h"

namespace {
class CorvaneClassDesc : public ClassDesc {
 public:
  int IsPublic() override { return 1; }
  // Hands out the one global utility, never a new object; the cast fixes the base before the type
  // is lost in void*.
  void* Create(BOOL) override { return static_cast<UtilityObj*>(&corvaneUtility); }
  const char* ClassName() override { return LoadModuleString(IDS_CLASS_NAME); }
  SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
  Class_ID ClassID() override { return kCorvaneClassId; }
  const char* Category() override { return LoadModuleString(IDS_CATEGORY); }
  void ResetClassParams(BOOL) override {}  // the ID range is kept while the host runs
};

CorvaneClassDesc corvaneClassDesc;
}  // namespace

ClassDesc* CorvaneClassDescriptor() { return &corvaneClassDesc; }
