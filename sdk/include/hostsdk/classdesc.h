// Class descriptors: how the host learns about and creates a plug-in's class.
// The defaults are the host's behaviour for a descriptor that does not override them.
#pragma once

#include "interface.h"
#include "types.h"

class ClassDesc {
 public:
  virtual ~ClassDesc() {}
  virtual int IsPublic() = 0;
  // A new instance (or the plug-in's static one), as a pointer to the base the superclass names:
  // UtilityObj, ImageFilter or Object.
  virtual void* Create(BOOL loading = FALSE) = 0;
  virtual int BeginCreate(Interface*) { return 0; }
  virtual int EndCreate(Interface*) { return 0; }
  virtual const char* ClassName() = 0;
  virtual SClass_ID SuperClassID() = 0;
  virtual Class_ID ClassID() = 0;
  virtual const char* Category() = 0;
  virtual BOOL OkToCreate(Interface*) { return TRUE; }
  virtual BOOL HasClassParams() { return FALSE; }
  virtual void EditClassParams(HWND) {}
  virtual void ResetClassParams(BOOL /*fileReset*/ = FALSE) {}
  virtual const char* InternalName() { return nullptr; }
  virtual HINSTANCE HInstance() { return nullptr; }
};
