// A scene node's object as a triangle mesh.
#pragma once

#include "hostsdk/inode.h"
#include "hostsdk/object.h"

// The node's object, evaluated at time t with hidden nodes included, as a triangle-mesh object,
// or null when it cannot become one. isTemporary is set to 1 when the conversion made a new
// object: the caller owns it and deletes it (DeleteThis) when done; 0 when the object is the
// evaluated object itself (or null is returned).
TriObject* TriObjectFromNode(INode* node, TimeValue t, int& isTemporary);

// Deletes a temporary that TriObjectFromNode handed out, and does nothing for the scene's own.
class TemporaryTriObject {
 public:
  TemporaryTriObject(TriObject* object, int isTemporary)
      : object(isTemporary ? object : nullptr) {}
  ~TemporaryTriObject() {
    if (object) object->DeleteThis();
  }
  TemporaryTriObject(const TemporaryTriObject&) = delete;
  TemporaryTriObject& operator=(const TemporaryTriObject&) = delete;

 private:
  TriObject* object;
};
