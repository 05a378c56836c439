// SelectBorderVertices: corvane's per-node operation.
#include "corvane_utility.h"
#include "node_mesh.h"

bool CorvaneUtility::SelectBorderVertices(INode* node) {
  // FIXME: the selection itself is not written yet; the node is only evaluated.
  int isTemporary = 0;
  TriObject* triObject = TriObjectFromNode(node, hostInterface->GetTime(), isTemporary);
  TemporaryTriObject temporary(triObject, isTemporary);
  return false;
}
