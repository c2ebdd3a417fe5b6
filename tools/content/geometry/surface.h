// SURFACE: how a primitive's faces are painted: the material and how its
// texture is laid over them.
//
//   AddBox(&mesh, low, high, SURFACE("CTWALL", 24, 12));  // one repeat per 24 x 12 units
//   AddSphere(&mesh, centre, 5, 16, 8, "CTDOME");         // the texture spans it once
#pragma once

#include <string>

#include "tools/content/geometry/vec.h"

struct SURFACE {
    SURFACE(const char* material_) : material(material_) {}
    SURFACE(std::string material_, float tileU = 0, float tileV = 0, VEC2 offset_ = {})
        : material(std::move(material_)), tile{tileU, tileV}, offset(offset_) {}

    std::string material;
    // World units per texture repeat along u and v; 0 (or less) stretches the
    // texture once across the part in that direction.
    VEC2 tile{0, 0};
    VEC2 offset{0, 0};  // added to every (u, v): shows another part of a texture

    // The coordinate of a distance along a direction whose whole length is total.
    float U(float distance, float total) const {
        return (tile.u > 0 ? distance / tile.u : total > 0 ? distance / total : 0) + offset.u;
    }
    float V(float distance, float total) const {
        return (tile.v > 0 ? distance / tile.v : total > 0 ? distance / total : 0) + offset.v;
    }
};
