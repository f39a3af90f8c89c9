// Whether the device's present blend makes the order of the draws that follow irrelevant to the
// picture: then a vertex manager may group its particles into fewer draws.
#pragma once

class IDirect3DDevice9;

// True when every draw only adds to (or only takes from) what is there by an amount of its own
// (dest + src * f or dest - src * f, with f read from the source or a constant), writes no depth
// and tests no stencil: the sums come out the same in any order. Alpha over, and any blend whose
// factor reads the destination, keep the order. False without a device.
bool BlendIgnoresDrawOrder(IDirect3DDevice9* device);
