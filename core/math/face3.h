#pragma once

#include "core/math/vector3.h"

// A triangle in 3D space given by its three corners, in winding order.
struct [[nodiscard]] Face3 {
	Vector3 vertex[3];

	constexpr Face3() {}
	constexpr Face3(const Vector3 &p_v1, const Vector3 &p_v2, const Vector3 &p_v3) :
			vertex{ p_v1, p_v2, p_v3 } {}
};

static_assert(sizeof(Face3) == 36);
