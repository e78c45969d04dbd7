#include "core/math/triangulate.h"
#include "core/math/vector2.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Contours for the canvas and for obstacles, from scripts and resources: any coordinates and
// windings, self-intersecting or flat. The triangulation must only ever emit whole triangles of
// valid indices, n − 2 of them on success. The point count is capped so that the cubic worst case
// stays short.

namespace {

constexpr int32_t MAX_POINTS = 200;

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 1) {
		return 0;
	}
	// First byte: 0 gives small grid coordinates (often valid shapes), anything else raw float bits.
	const bool raw = p_data[0] & 1;
	p_data++;
	p_size--;

	Vector<Vector2> contour;
	while (contour.size() < MAX_POINTS) {
		Vector2 point;
		if (raw) {
			if (p_size < 8) {
				break;
			}
			memcpy(&point.x, p_data, 4);
			memcpy(&point.y, p_data + 4, 4);
			p_data += 8;
			p_size -= 8;
		} else {
			if (p_size < 2) {
				break;
			}
			point = Vector2(float(p_data[0] % 32), float(p_data[1] % 32));
			p_data += 2;
			p_size -= 2;
		}
		contour.push_back(point);
	}

	Vector<int32_t> result;
	result.push_back(-7);
	const bool succeeded = Triangulate::triangulate(contour, result);
	check(result[0] == -7);
	check((result.size() - 1) % 3 == 0);
	for (int64_t i = 1; i < result.size(); i++) {
		check(result[i] >= 0 && result[i] < contour.size());
	}
	if (succeeded) {
		check(result.size() - 1 == 3 * (contour.size() - 2));
	} else if (contour.size() < 3) {
		check(result.size() == 1);
	}
	Triangulate::get_area(contour);
	return 0;
}
