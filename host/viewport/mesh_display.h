// Editable meshes in the viewports: their wire lines, drawn or picked through a graphics window.
#pragma once

#include "hostsdk/graphics.h"
#include "hostsdk/mesh.h"

// Whether the mesh has vertex colours to show: colour faces for every face, or, without colour
// faces, a colour for every vertex.
bool MeshHasVertexColors(const Mesh& mesh);

// The visible edges of every face whose three vertex indices lie within the mesh, each as a
// two-point polyline in the graphics window's current transform (drawn, or tested in pick mode):
// with `vertexColors` in the colours of the face's corners (a face whose colour indices do not
// all lie within the colours takes the line colour), otherwise in the line colour.
void DrawMeshWires(GraphicsWindow& gw, const Mesh& mesh, bool vertexColors);

// The corners of a box, each as three short lines along its edges (a quarter of the edge), in the
// selection colour and the graphics window's current transform: how a selected mesh drawn in its
// own colours shows that it is selected. An empty box draws nothing.
void DrawSelectionCorners(GraphicsWindow& gw, const Box3& box);
