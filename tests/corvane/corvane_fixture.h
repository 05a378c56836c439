// What corvane's tests share: the panel opened in the stand-in host, the range typed in as a user
// would, and the mesh a node ends up with.
#pragma once

#include <string>
#include <vector>

#include "corvane/resource.h"
#include "host_test.h"
#include "hostsdk/mesh.h"

const Point3 kWhite(1.0f, 1.0f, 1.0f);
const Point3 kBlack(0.0f, 0.0f, 0.0f);

class CorvaneTest : public HostTest {
 protected:
  void SetUp() override;

  // Opens corvane in the Utilities panel and returns its page.
  HWND OpenPanel();
  // Types the shown values (IDs counted from 1) into the two edit boxes, lower first.
  void SetRange(int lowerShown, int upperShown);
  void PressSelect();
  // Makes `mesh` the only selected node, opens the panel, sets the range (shown values) and
  // presses Select with the record cleared; returns the node.
  HostNode* SelectAlone(const std::string& name, const Mesh& mesh, int lowerShown = 1,
                        int upperShown = 100);

  // "NotifyDependents" and "UpdateValidity" calls, in order.
  std::vector<std::string> ChangeCalls() const;
  // The node's mesh kept what GiveEarlierSelectionAndColors gave `before` (a mesh of four
  // vertices), and the host was told of no change.
  void ExpectUnchanged(const Mesh& before, const Mesh& after) const;

  HWND page = nullptr;
};

// The indices of the set bits.
std::vector<int> SetBits(const BitArray& bits);

// The two triangles sharing the edge 1-2, one material ID each:
//
//   0 ----- 1
//   |  f0  /|
//   |    /  |        f0 = (0, 1, 2) ID idOfFace0
//   |  /  f1|        f1 = (2, 1, 3) ID idOfFace1
//   2 ----- 3
Mesh TwoTriangles(MtlID idOfFace0, MtlID idOfFace1);

// Gives the mesh a selection and colours of its own, to see whether an operation kept them:
// vertex 0 and face 0 selected, vertex v coloured (0.25, 0.5, v).
void GiveEarlierSelectionAndColors(Mesh& mesh);
