#include "core/math/delaunay_triangulator.h"
#include "core/math/geometry_2d.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Point sets from the input, as scripts hand them to the triangulator: NaN, infinities, huge and
// repeated values, collinear runs. Every call must end, and every index must name an input point.

namespace {

void delaunay_2d_check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

// A coordinate from one byte of a small table or four raw bytes.
float delaunay_2d_read_coordinate(const uint8_t *&r_data, size_t &r_size) {
	static const float specials[] = { 0.0f, 1.0f, -1.0f, 0.5f, 1e-30f, 1e30f, -1e38f, 1e38f, NAN, INFINITY, -INFINITY, 1e-45f };
	const uint8_t selector = *r_data++;
	r_size--;
	if (selector < 128) {
		return float(selector % 16) - 8.0f; // Small integers collide often: collinear and stacked points.
	}
	if (selector < 200 || r_size < 4) {
		return specials[selector % (sizeof(specials) / sizeof(specials[0]))];
	}
	float value = 0;
	memcpy(&value, r_data, 4);
	r_data += 4;
	r_size -= 4;
	return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	Vector<Vector2> points;
	// The triangulator is quadratic by design; a few hundred points keep each run short.
	while (p_size >= 2 && points.size() < 400) {
		const float x = delaunay_2d_read_coordinate(p_data, p_size);
		const float y = p_size ? delaunay_2d_read_coordinate(p_data, p_size) : 0.0f;
		points.push_back(Vector2(x, y));
	}

	const Vector<DelaunayTriangle> triangles = DelaunayTriangulator::triangulate(points);
	for (int64_t i = 0; i < triangles.size(); i++) {
		for (int32_t index : triangles[i].points) {
			delaunay_2d_check(index >= 0 && index < points.size());
		}
	}
	const Vector<int32_t> indices = Geometry2D::triangulate_delaunay(points);
	delaunay_2d_check(indices.size() == 3 * triangles.size());
	return 0;
}
