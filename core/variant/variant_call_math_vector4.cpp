#include "core/math/vector4.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_math.h"

namespace {

template <auto F>
void bind_vector4(const char *p_name) {
	register_builtin_method(BuiltinMethodEntries<Vector4, F>::binding(Variant::VECTOR4, p_name, true),
			builtin_argument_names(), Vector<Variant>());
}

} // namespace

void register_builtin_methods_vector4() {
	bind_vector4<&Vector4::min_axis_index>("min_axis_index");
	bind_vector4<&Vector4::max_axis_index>("max_axis_index");
	bind_vector4<&Vector4::length>("length");
	bind_vector4<&Vector4::length_squared>("length_squared");
	bind_vector4<&Vector4::abs>("abs");
	bind_vector4<&Vector4::sign>("sign");
	bind_vector4<&Vector4::floor>("floor");
	bind_vector4<&Vector4::ceil>("ceil");
	bind_vector4<&Vector4::round>("round");
	bind_vector4<&Vector4::lerp>("lerp");
	bind_vector4<&Vector4::cubic_interpolate>("cubic_interpolate");
	bind_vector4<&Vector4::cubic_interpolate_in_time>("cubic_interpolate_in_time");
	bind_vector4<&Vector4::posmod>("posmod");
	bind_vector4<&Vector4::posmodv>("posmodv");
	bind_vector4<&Vector4::snapped>("snapped");
	bind_vector4<&Vector4::snappedf>("snappedf");
	bind_vector4<&Vector4::clamp>("clamp");
	bind_vector4<&Vector4::clampf>("clampf");
	bind_vector4<&Vector4::normalized>("normalized");
	bind_vector4<&Vector4::is_normalized>("is_normalized");
	bind_vector4<&Vector4::direction_to>("direction_to");
	bind_vector4<&Vector4::distance_to>("distance_to");
	bind_vector4<&Vector4::distance_squared_to>("distance_squared_to");
	bind_vector4<&Vector4::dot>("dot");
	bind_vector4<&Vector4::inverse>("inverse");
	bind_vector4<&Vector4::is_equal_approx>("is_equal_approx");
	bind_vector4<&Vector4::is_zero_approx>("is_zero_approx");
	bind_vector4<&Vector4::is_finite>("is_finite");
	bind_vector4<&Vector4::min>("min");
	bind_vector4<&Vector4::minf>("minf");
	bind_vector4<&Vector4::max>("max");
	bind_vector4<&Vector4::maxf>("maxf");
}
