// A scene node's object as a triangle mesh.
#pragma once

#include "hostsdk/inode.h"
#include "hostsdk/object.h"

// The node's object, evaluated at time t with hidden nodes included, as a triangle-mesh object,
// or null when it cannot become one. isTemporary is set to 1 when the conversion made a new
// object: the caller owns it and deletes it (DeleteThis) when done; 0 when the object is the
// evaluated object itself (or null is returned).
TriObject* TriObjectFromNode(INode* node, TimeValue t, int& isTemporary);

// The node's triangle-mesh object for the length of one operation, as TriObjectFromNode gives
// it; a temporary that the conversion made is deleted when the holder goes, on every path.
class NodeTriObject {
 public:
  NodeTriObject(INode* node, TimeValue t) : object(TriObjectFromNode(node, t, isTemporary)) {}
  ~NodeTriObject() {
    if (object && isTemporary) object->DeleteThis();
  }
  NodeTriObject(const NodeTriObject&) = delete;
  NodeTriObject& operator=(const NodeTriObject&) = delete;

  TriObject* Get() const { return object; }  // null: the node has no mesh
  bool IsTemporary() const { return isTemporary != 0; }

 private:
  int isTemporary = 0;  // set by TriObjectFromNode before `object` is
  TriObject* object;
};
