#pragma once
#include "engine/render/Mesh.h"

namespace Kesto::Models {

// The wooden tufting frame round a square burlap of side burlapSize: four rounded bars of
// width bar and depth depth, and two round feet below. Centred on the burlap, in the XY plane.
Engine::MeshPtr WoodFrame(float burlapSize, float bar, float depth);

// A tufting gun with its needle tip at the origin, pointing along +Z (into the cloth), its
// body back along -Z and its grip hanging down (-Y). The body is one mesh whose parts take
// their colours from a palette texture of kGunPaletteSize texels across (housing, accent, yarn
// cone), so a gun is one draw; the needle is its own mesh so the punching can move it.
inline constexpr int kGunPaletteSize = 3;
struct TuftingGunMeshes {
    Engine::MeshPtr body;     // housing, motor and grip; stripe, trigger and nose; the yarn cone
    Engine::MeshPtr needle;   // along +Z, its tip at z = 0
};
TuftingGunMeshes TuftingGun();

// A cone of yarn standing on its base (the origin), for the yarn's end beside the frame.
Engine::MeshPtr YarnCone();

}  // namespace Kesto::Models
