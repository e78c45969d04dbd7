#include "core/math/face3.h"
#include "core/math/geometry_3d.h"

#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Grid sizes and voxels from the input for the distance fields, and a few triangles for the voxel
// wrap. Sizes may be negative or wrap 32 bits; the fields must refuse what does not match and never
// read past the voxel array.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

int32_t read_dimension(const uint8_t *&r_data, size_t &r_size) {
	if (r_size == 0) {
		return 0;
	}
	const uint8_t selector = *r_data++;
	r_size--;
	static const int32_t specials[] = { 0, -1, 65536, INT32_MIN, INT32_MAX, 1 << 20 };
	if (selector < 240) {
		return selector % 40;
	}
	return specials[selector % 6];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	// Refused input is reported; the reports are not what is tested here.
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 4) {
		return 0;
	}
	const uint8_t flags = *p_data++;
	p_size--;
	const Vector3i size(read_dimension(p_data, p_size), read_dimension(p_data, p_size), read_dimension(p_data, p_size));

	// The voxel array is as long as the input allows (at most 64000), one bit each.
	Vector<bool> voxels;
	const __int128 cells = __int128(size.x) * size.y * size.z;
	const int64_t wanted = (flags & 1) && cells >= 0 ? int64_t(cells < 64000 ? cells : 64000) : int64_t(p_size) * 8;
	const int64_t length = wanted < 64000 ? wanted : 64000;
	voxels.resize(length);
	for (int64_t i = 0; i < length; i++) {
		voxels.set(i, p_size > 0 && ((p_data[(i / 8) % p_size] >> (i % 8)) & 1));
	}

	const Vector<uint32_t> positive = Geometry3D::generate_edf(voxels, size, false);
	const Vector<uint32_t> negative = Geometry3D::generate_edf(voxels, size, true);
	check(positive.size() == negative.size());
	check(positive.is_empty() || positive.size() == voxels.size());
	const Vector<int8_t> sdf = Geometry3D::generate_sdf8(positive, negative);
	check(sdf.size() == positive.size());

	if (flags & 2) {
		Vector<Face3> faces;
		for (size_t i = 0; i + 36 <= p_size && faces.size() < 16; i += 36) {
			Face3 face;
			memcpy(static_cast<void *>(&face), p_data + i, sizeof(Face3));
			faces.push_back(face);
		}
		real_t error = 0;
		const Vector<Face3> wrapped = Geometry3D::wrap_in_voxels(faces, &error);
		check(wrapped.size() <= 20 * 20 * 20 * 12);
	}
	return 0;
}
