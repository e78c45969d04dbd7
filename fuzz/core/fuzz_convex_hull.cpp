#include "core/math/convex_hull.h"

#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Point clouds from the input, as importers and scripts hand them over: NaN, infinities, huge and
// repeated values included. The hull must never hang or leave its records; for finite input the
// polyhedron record must be closed (every edge between two faces) once it has volume.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

// A coordinate from one byte of a small table or four raw bytes.
float read_coordinate(const uint8_t *&r_data, size_t &r_size) {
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

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	// Refused input is reported; the reports are not what is tested here.
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 1) {
		return 0;
	}
	const uint8_t mode = *p_data++;
	p_size--;
	Vector<Vector3> points;
	while (p_size >= 3 && points.size() < 2000) {
		const float x = read_coordinate(p_data, p_size);
		const float y = p_size ? read_coordinate(p_data, p_size) : 0.0f;
		const float z = p_size ? read_coordinate(p_data, p_size) : 0.0f;
		points.push_back(Vector3(x, y, z));
	}

	Geometry3D::PolyhedronData mesh;
	const Error error = ConvexHullBuilder::convex_hull(points, mesh);
	if (error == OK) {
		for (uint32_t i = 0; i < mesh.edges.size(); i++) {
			check(mesh.edges[i].first_vertex < mesh.edges[i].second_vertex);
			check(uint32_t(mesh.edges[i].second_vertex) < mesh.vertices.size());
			check(mesh.edges[i].first_face >= 0 && uint32_t(mesh.edges[i].first_face) < mesh.faces.size());
			check(mesh.edges[i].second_face >= 0 && uint32_t(mesh.edges[i].second_face) < mesh.faces.size());
		}
		for (uint32_t i = 0; i < mesh.faces.size(); i++) {
			for (uint32_t j = 0; j < mesh.faces[i].indices.size(); j++) {
				check(uint32_t(mesh.faces[i].indices[j]) < mesh.vertices.size());
			}
		}
		if (mesh.faces.size() > 2) {
			check(int64_t(mesh.vertices.size()) - int64_t(mesh.edges.size()) + int64_t(mesh.faces.size()) == 2);
		}
	}

	if (mode & 1) {
		// Shrinking, as direct users of the builder ask for it.
		ConvexHullBuilder builder;
		const float amounts[] = { 0.01f, 0.5f, 3.0f, 1e20f };
		builder.build(points.ptr(), int32_t(points.size()), amounts[(mode >> 1) & 3], (mode & 16) ? 0.5f : 0.0f);
	}
	return 0;
}
