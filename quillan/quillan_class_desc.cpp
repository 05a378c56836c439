/*
 * Gives the host one static descriptor, through which it reads the filter's names and ids and
 * creates filter instances.
 */
#include "quillan_class_desc.h"

#include <new>

#include "module.h"
#include "quillan_filter.h"
#include "resource.h"

namespace {
class QuillanClassDesc : public ClassDesc {
 public:
  int IsPublic() override { return 1; }
  // A new filter on every call; the host deletes it through its destructor.
  void* Create(BOOL) override {
    // The cast to ImageFilter* comes before the conversion to void*, so the host receives the
    // address of that base; a failed allocation gives null.
    return static_cast<ImageFilter*>(new (std::nothrow) QuillanFilter);
  }
  const char* ClassName() override { return LoadModuleString(IDS_CLASS_NAME); }
  SClass_ID SuperClassID() override { return FLT_CLASS_ID; }
  Class_ID ClassID() override { return kQuillanClassId; }
  const char* Category() override { return LoadModuleString(IDS_CATEGORY); }
  void ResetClassParams(BOOL) override {}
};

QuillanClassDesc quillanClassDesc;
}  // namespace

ClassDesc* QuillanClassDescriptor() { return &quillanClassDesc; }
