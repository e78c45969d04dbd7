#include "core/math/delaunay_tetrahedralizer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Point clouds from the input, as scripts and the lightmap baker hand them to the tetrahedralizer:
// NaN, infinities, huge and repeated values, coplanar sheets. Every call must end, and every index
// must name an input point that no later point snapped onto.

namespace {

void delaunay_3d_check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

// A coordinate from one byte of a small table or four raw bytes.
float delaunay_3d_read_coordinate(const uint8_t *&r_data, size_t &r_size) {
	static const float specials[] = { 0.0f, 1.0f, -1.0f, 0.5f, 1e-30f, 1e30f, -1e38f, 1e38f, NAN, INFINITY, -INFINITY, 1e-45f };
	const uint8_t selector = *r_data++;
	r_size--;
	if (selector < 128) {
		return float(selector % 16) - 8.0f; // Small integers collide often: coplanar and stacked points.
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
	Vector<Vector3> points;
	while (p_size >= 3 && points.size() < 400) {
		const float x = delaunay_3d_read_coordinate(p_data, p_size);
		const float y = p_size ? delaunay_3d_read_coordinate(p_data, p_size) : 0.0f;
		const float z = p_size ? delaunay_3d_read_coordinate(p_data, p_size) : 0.0f;
		points.push_back(Vector3(x, y, z));
	}

	const Vector<DelaunayTetrahedralizer::OutputSimplex> simplices = DelaunayTetrahedralizer::tetrahedralize(points);
	for (int64_t i = 0; i < simplices.size(); i++) {
		const uint32_t *p = simplices[i].points;
		for (int k = 0; k < 4; k++) {
			delaunay_3d_check(int64_t(p[k]) < points.size());
		}
		// Four distinct corners.
		delaunay_3d_check(p[0] != p[1] && p[0] != p[2] && p[0] != p[3] && p[1] != p[2] && p[1] != p[3] && p[2] != p[3]);
	}
	return 0;
}
