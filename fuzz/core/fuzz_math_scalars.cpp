#include "core/math/basis.h"
#include "core/math/math_funcs.h"
#include "core/math/random_pcg.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/transform_interpolator.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/templates/vector.h"
#include "fuzz/core/fuzz_byte_reader.h"

#include <cstdint>
#include <cstring>

// Floats, integers and enumeration values as scripts and resource files hand them over (NaN,
// infinities, 1e38, any order, any integer): every helper must give a value or a report, never a
// trap, undefined behaviour or a hang.
namespace {
class ByteReader : public FuzzByteReader {
public:
	using FuzzByteReader::FuzzByteReader;

	Vector3 take_vector3() {
		const float x = take<float>();
		const float y = take<float>();
		const float z = take<float>();
		return Vector3(x, y, z);
	}
	bool empty() const { return remaining == 0; }
};

volatile int64_t sink;

void consume(double p_value) {
	sink = int64_t(Math::float_to_int<int32_t>(p_value));
}

void scalar_helpers(ByteReader &r_reader) {
	const float a = r_reader.take<float>();
	const float b = r_reader.take<float>();
	const double d = r_reader.take<double>();
	consume(Math::float_to_int<int64_t>(d));
	consume(Math::float_to_int<uint64_t>(d));
	consume(Math::snapped(d, double(a)));
	consume(Math::fposmod(a, b));
	consume(Math::fposmod(d, double(b)));
	consume(Math::ease(d, double(a)));
	consume(Math::step_decimals(d));
	consume(Math::range_decimals(double(a)));
	consume(Math::larger_prime(r_reader.take<uint32_t>()));
	consume(Math::cubic_interpolate_in_time(a, b, a, b, a, b, 0.0f, a));
	consume(Math::lerp_angle(a, b, 0.5f));
	consume(Math::is_equal_approx(a, b));
	const int32_t i = r_reader.take<int32_t>();
	const int32_t j = r_reader.take<int32_t>();
	consume(Math::checked_div(i, j));
	consume(Math::checked_mod(i, j));
	consume(Math::wrapping_mul(i, j));
}

void vector_conversions(ByteReader &r_reader) {
	const Vector3 v = r_reader.take_vector3();
	const Vector3i vi = Vector3i(v);
	const Vector3i step(r_reader.take<int32_t>(), r_reader.take<int32_t>(), r_reader.take<int32_t>());
	sink = (vi / step + vi % step + vi * step - (-vi)).length_squared();
	sink = vi.snapped(step).distance_squared_to(step);
	consume(vi.distance_to(step));
	sink = Vector2i(Vector2(v.x, v.y)).snappedi(step.x).x;
	sink = Vector4i(Vector4(v.x, v.y, v.z, 1e38f)).clampi(step.y, step.z).w;
	consume(v.normalized().length() + v.snappedf(v.y).x + v.posmod(v.z).y);
	consume(Vector3::octahedron_decode(v.octahedron_encode()).x);
}

void rotations(ByteReader &r_reader) {
	const Vector3 angles = r_reader.take_vector3();
	const EulerOrder order = EulerOrder(r_reader.take<int32_t>());
	const Basis basis = Basis::from_euler(angles, order);
	consume(basis.get_euler(order).x);
	Basis free_basis(r_reader.take_vector3(), r_reader.take_vector3(), r_reader.take_vector3());
	consume(free_basis.get_euler(EulerOrder(r_reader.take<int32_t>())).y);
	consume(free_basis.get_rotation_quaternion().w);
	Vector3 axis;
	real_t angle;
	free_basis.get_axis_angle(axis, angle);
	consume(angle);
	consume(Basis(free_basis).diagonalize().rows[0].x);
	consume(Basis::looking_at(angles, free_basis.rows[0]).rows[1].y);
	const Transform3D prev(basis, angles);
	const Transform3D curr(free_basis, free_basis.rows[2]);
	Transform3D blended;
	TransformInterpolator::interpolate_transform_3d(prev, curr, blended, angles.z);
	consume(blended.origin.x + prev.interpolate_with(curr, angles.x).basis.rows[0].x);
	const Transform2D flat(angles.x, Vector2(angles.y, angles.z), free_basis.rows[0].x, Vector2());
	Transform2D flat_blend;
	TransformInterpolator::interpolate_transform_2d(flat, flat.affine_inverse(), flat_blend, angles.y);
	consume(flat_blend.get_skew());
}

void random_draws(ByteReader &r_reader) {
	RandomPCG generator(r_reader.take<uint64_t>(), r_reader.take<uint64_t>());
	generator.set_state(r_reader.take<uint64_t>());
	consume(generator.random(r_reader.take<int32_t>(), r_reader.take<int32_t>()));
	consume(generator.rand(r_reader.take<uint32_t>()));
	consume(generator.random(r_reader.take<float>(), r_reader.take<float>()));
	consume(generator.random(r_reader.take<double>(), r_reader.take<double>()));
	Vector<float> weights;
	const uint8_t count = r_reader.take<uint8_t>() % 16;
	for (uint8_t i = 0; i < count; i++) {
		weights.push_back(r_reader.take<float>());
	}
	consume(double(generator.rand_weighted(weights)));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	ByteReader reader(p_data, p_size);
	while (!reader.empty()) {
		switch (reader.take<uint8_t>() % 4) {
			case 0:
				scalar_helpers(reader);
				break;
			case 1:
				vector_conversions(reader);
				break;
			case 2:
				rotations(reader);
				break;
			default:
				random_draws(reader);
				break;
		}
	}
	return 0;
}
