// Material IDs as the mesh tools handle them.
#pragma once

// The mesh tools know material IDs 0 to 4095 (shown to the user as 1 to 4096); the sets of IDs
// present in a mesh have one bit for each.
const int kMaxMaterialIds = 4096;
