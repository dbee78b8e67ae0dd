#pragma once
#include "engine/render/Mesh.h"

namespace Kesto::Models {

// The wooden tufting frame round a square burlap of side burlapSize: four rounded bars of
// width bar and depth depth, and two round feet below. Centred on the burlap, in the XY plane.
Engine::MeshPtr WoodFrame(float burlapSize, float bar, float depth);

// A tufting gun with its needle tip at the origin, pointing along +Z (into the cloth), its
// body back along -Z and its grip hanging down (-Y). Parts apart so each takes a colour; the
// needle is its own mesh so the punching can move it.
struct TuftingGunMeshes {
    Engine::MeshPtr body;     // housing, motor and grip
    Engine::MeshPtr accent;   // stripe, trigger and nose ring
    Engine::MeshPtr spool;    // the yarn cone on top
    Engine::MeshPtr needle;   // along +Z, its tip at z = 0
};
TuftingGunMeshes TuftingGun();

// A cone of yarn standing on its base (the origin), for the yarn's end beside the frame.
Engine::MeshPtr YarnCone();

}  // namespace Kesto::Models
