// Creation of objects by mouse in a viewport.
#pragma once

#include "geometry.h"
#include "viewport.h"

// Mouse messages of a creation.
const int MOUSE_ABORT = 0;
const int MOUSE_POINT = 1;
const int MOUSE_MOVE = 2;
const int MOUSE_DBLCLICK = 3;
const int MOUSE_INIT = 4;
const int MOUSE_UNINIT = 5;
const int MOUSE_FREEMOVE = 6;

// Results of CreateMouseCallBack::proc.
const int CREATE_STOP = 0;
const int CREATE_CONTINUE = 1;
const int CREATE_ABORT = -1;

class CreateMouseCallBack {
 public:
  virtual ~CreateMouseCallBack() {}
  // One mouse event: msg, the point number the host counts (0 at the first press), the cursor
  // point m; mat is the new node's transform.
  virtual int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) = 0;
  virtual int override(int mode) { return mode; }
  virtual BOOL StartNewCreation() { return TRUE; }
  virtual BOOL TolerateOrthoMode() { return FALSE; }
};
