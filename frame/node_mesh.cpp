/*
 * Evaluates a node and converts the result to a triangle mesh, comparing the two object pointers
 * to tell whether the caller received a new object.
 */
#include "node_mesh.h"

TriObject* TriObjectFromNode(INode* node, TimeValue t, int& isTemporary) {
  isTemporary = 0;
  if (!node) return nullptr;
  Object* evaluated = node->EvalWorldState(t, TRUE).obj;
  if (!evaluated) return nullptr;
  if (evaluated->CanConvertToType(triObjectClassID) == 0) return nullptr;
  Object* converted = evaluated->ConvertToType(t, triObjectClassID);
  if (!converted) return nullptr;
  if (converted != evaluated) isTemporary = 1;
  return static_cast<TriObject*>(converted);
}
