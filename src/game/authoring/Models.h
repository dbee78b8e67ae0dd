#pragma once
#include "engine/render/Mesh.h"

namespace Kesto::Models {

// The wooden tufting frame round a square burlap of side burlapSize: four rounded bars of
// width bar and depth depth, and two round feet below. Centred on the burlap, in the XY plane.
Engine::MeshPtr WoodFrame(float burlapSize, float bar, float depth);

}  // namespace Kesto::Models
