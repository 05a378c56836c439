// Which way is up in a mesh from a file. The host's world has Z up; many tools keep Y up, and
// their models arrive lying on their backs unless they are turned.
#pragma once

#include <string>

#include "hostsdk/mesh.h"

enum class UpAxis { kZ, kY };

// "z" or "y", in any case; false for anything else.
bool ParseUpAxis(const std::string& text, UpAxis& axis);

// Turns a mesh whose up is `up` to the host's Z up: from Y up every vertex (x, y, z) becomes
// (x, -z, y), a quarter turn about X, so that the model stands as it stood in its tool. A turn,
// not a mirror: the faces keep their winding. Z up leaves the mesh as it is.
void TurnToZUp(Mesh& mesh, UpAxis up);
