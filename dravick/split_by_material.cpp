// SplitByMtlID and CreateIDNode: one piece node per material ID of a node's mesh.
#include "dravick_utility.h"
#include "node_mesh.h"

BOOL DravickUtility::SplitByMtlID(INode* node) {
  // FIXME: the split itself is not written yet; the node is only evaluated.
  int isTemporary = 0;
  TriObject* triObject = TriObjectFromNode(node, hostInterface->GetTime(), isTemporary);
  TemporaryTriObject temporary(triObject, isTemporary);
  return triObject ? TRUE : FALSE;
}

BOOL DravickUtility::CreateIDNode(INode*, Mesh*, int) { return FALSE; }
