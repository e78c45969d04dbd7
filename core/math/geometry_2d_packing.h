#pragma once

#include "core/math/vector2i.h"
#include "core/math/vector3i.h"
#include "core/templates/vector.h"

#include <cstdint>

typedef Vector2i Size2i;
typedef Vector2i Point2i;

// The rectangle packing of Geometry2D: placing rectangles into a texture atlas without overlap.
// Geometry2D inherits these, so callers write Geometry2D::make_atlas.
class Geometry2DPacking {
public:
	// The widest atlas make_atlas tries.
	static constexpr int32_t MAX_ATLAS_WIDTH = 4096;

	// Chooses the power-of-two trial width whose layout is closest to square and writes each
	// rectangle's position at its input index and the used extent. Writes nothing when it refuses
	// the input.
	static void make_atlas(const Vector<Size2i> &p_rects, Vector<Point2i> &r_result, Size2i &r_size);
	// Packs into an atlas of fixed size; per input size (x, y, 1) where it went, or
	// (2147483647, 2147483647, 0) when it did not fit.
	static Vector<Vector3i> pack_rects_in_atlas(const Vector<Size2i> &p_sizes, const Size2i &p_atlas_size);
};
