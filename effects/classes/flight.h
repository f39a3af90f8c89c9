// What shot and thrown objects share: the path of two quadratic arcs joined at a control point,
// the world matrix that puts a model on it leading along its own axis, the model and the held
// picture drawn with that matrix, and the sparks a charged shot sheds.
#pragma once
#include "platform/gfx/d3dx_math.h"

class CBillboard;
class D3DObject;

// The point at a flight fraction t (0..1) from start over control to end; with lookAhead, the
// point a tenth of the current arc further (past its end in the last tenth).
D3DXVECTOR3 FlightPathPoint(const D3DXVECTOR3& start, const D3DXVECTOR3& control, const D3DXVECTOR3& end, float t,
                            bool lookAhead = false);
// The unit direction of flight at t.
D3DXVECTOR3 FlightDirection(const D3DXVECTOR3& start, const D3DXVECTOR3& control, const D3DXVECTOR3& end, float t);
// The turn of a model whose long axis is y: a spin about that axis, then the rotation that turns
// it onto the unit direction d.
D3DXQUATERNION FlightTurn(float spin, const D3DXVECTOR3& d);
// The model lifted by `lead` along its own y axis, then scaled, turned and placed at p.
D3DXMATRIX FlightWorld(float lead, float size, const D3DXQUATERNION& turn, const D3DXVECTOR3& p);
// The point the world matrix puts the model's origin at.
inline D3DXVECTOR3 WorldOrigin(const D3DXMATRIX& world) { return {world._41, world._42, world._43}; }

// The mesh drawn with the world matrix, unlit; the lighting state is put back as it was (left
// alone when it cannot be read).
void DrawMeshWithWorld(D3DObject& mesh, const D3DXMATRIX& world);
// A picture the object holds, drawn at its origin; pictures not of render type 0 ignore depth.
void DrawHeldPicture(CBillboard& picture, const D3DXMATRIX& world);

// A blue glow left at the origin of the world matrix that shrinks away, and two crosses thrown
// out and forward along the direction of flight that fall and flicker out.
void SpawnFlightSparks(const D3DXMATRIX& world, const D3DXVECTOR3& direction, float size);
