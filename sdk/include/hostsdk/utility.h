// Utility plug-ins of the Utilities command panel.
#pragma once

#include "cstr.h"
#include "interface.h"

class UtilityObj {
 public:
  virtual void BeginEditParams(Interface* ip, IUtil* iu) = 0;
  virtual void EndEditParams(Interface* ip, IUtil* iu) = 0;
  virtual void SelectionSetChanged(Interface*, IUtil*) {}
  virtual void DeleteThis() = 0;
  virtual void SetStartupParam(CStr) {}

 protected:
  ~UtilityObj() {}  // utilities are released through DeleteThis
};
