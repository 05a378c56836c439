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
