#include "core/math/plane.h"
#include "core/math/triangle_mesh.h"

#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// A triangle soup followed by query segments and rays, all from the input: any count of corners
// (not only multiples of 3), NaN, infinities and huge values. Building and querying must stay inside
// the mesh's arrays; a valid mesh keeps its node-count invariant.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

float read_float(const uint8_t *&r_data, size_t &r_size) {
	static const float specials[] = { 0.0f, 1.0f, -1.0f, 2.5f, 1e10f, 1e20f, 1e38f, -1e38f, NAN, INFINITY, -INFINITY, 1.00003f };
	if (r_size == 0) {
		return 0;
	}
	const uint8_t selector = *r_data++;
	r_size--;
	if (selector < 160) {
		return float(int(selector % 32) - 16) * 0.5f;
	}
	if (selector < 220 || r_size < 4) {
		return specials[selector % (sizeof(specials) / sizeof(specials[0]))];
	}
	float value = 0;
	memcpy(&value, r_data, 4);
	r_data += 4;
	r_size -= 4;
	return value;
}

Vector3 read_vector(const uint8_t *&r_data, size_t &r_size) {
	const float x = read_float(r_data, r_size);
	const float y = read_float(r_data, r_size);
	const float z = read_float(r_data, r_size);
	return Vector3(x, y, z);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	// Refused input is reported; the reports are not what is tested here.
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 2) {
		return 0;
	}
	const size_t corner_count = p_data[0] | (size_t(p_data[1] & 3) << 8);
	p_data += 2;
	p_size -= 2;

	Vector<Vector3> faces;
	for (size_t i = 0; i < corner_count && p_size > 0; i++) {
		faces.push_back(read_vector(p_data, p_size));
	}
	TriangleMesh mesh;
	const bool valid = mesh.create_from_faces(faces);
	if (valid) {
		check(faces.size() % 3 == 0);
		check(mesh.get_bvh().size() == 2 * (faces.size() / 3) - 1);
		check(mesh.get_faces().size() == faces.size() / 3);
	}

	while (p_size > 0) {
		const uint8_t kind = *p_data++;
		p_size--;
		const Vector3 begin = read_vector(p_data, p_size);
		const Vector3 end = read_vector(p_data, p_size);
		Vector3 point;
		Vector3 normal;
		int32_t face = -1;
		int32_t surface = -1;
		if (kind & 1) {
			if (mesh.intersect_ray(begin, end, point, normal, &surface, &face)) {
				check(face >= 0 && face < mesh.get_triangles().size());
			}
		} else if (mesh.intersect_segment(begin, end, point, normal, &surface, &face)) {
			check(face >= 0 && face < mesh.get_triangles().size());
		}
		if (kind & 2) {
			const Plane planes[2] = { Plane(begin.normalized(), end.x), Plane(end.normalized(), begin.y) };
			const Vector3 points[3] = { begin, end, begin + end };
			mesh.inside_convex_shape(planes, 2, points, (kind >> 2) & 3, Vector3(1, end.z, 2));
		}
	}
	Vector<int32_t> indices;
	mesh.get_indices(indices);
	if (valid) {
		for (int64_t i = 0; i < indices.size(); i++) {
			check(indices[i] >= 0 && indices[i] < mesh.get_vertices().size());
		}
	}
	return 0;
}
