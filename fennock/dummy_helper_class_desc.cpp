#include "dummy_helper_class_desc.h"

#include <new>

#include "dummy_helper.h"
#include "module.h"
#include "resource.h"

namespace {
class DummyHelperClassDesc : public ClassDesc {
 public:
  int IsPublic() override { return 1; }
  // A new object from the class defaults on every call, whether or not a scene is being loaded.
  void* Create(BOOL) override { return static_cast<Object*>(new (std::nothrow) DummyHelper); }
  const char* ClassName() override { return LoadModuleString(IDS_CLASS_NAME); }
  SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
  Class_ID ClassID() override { return kDummyHelperClassId; }
  const char* Category() override { return LoadModuleString(IDS_CATEGORY); }
  void ResetClassParams(BOOL fileReset) override {
    if (fileReset) DummyHelper::ResetClassDefaults();
  }
};

DummyHelperClassDesc dummyHelperClassDesc;
}  // namespace

ClassDesc* DummyHelperClassDescriptor() { return &dummyHelperClassDesc; }
