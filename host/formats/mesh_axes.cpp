/*
 * Reads the letter of an up axis, and turns vertices in place without touching the rest of the
 * mesh.
 */
#include "formats/mesh_axes.h"

bool ParseUpAxis(const std::string& text, UpAxis& axis) {
  if (text == "z" || text == "Z") {
    axis = UpAxis::kZ;
    return true;
  }
  if (text == "y" || text == "Y") {
    axis = UpAxis::kY;
    return true;
  }
  return false;
}

void TurnToZUp(Mesh& mesh, UpAxis up) {
  if (up == UpAxis::kZ) return;
  for (int v = 0; v < mesh.numVerts; v++) {
    Point3& p = mesh.verts[v];
    // For example, (1, 2, 3) becomes (1, -3, 2).
    p = Point3(p.x, 0.0f - p.z, p.y);  // 0 - z: a z of 0 stays 0, not -0
  }
}
