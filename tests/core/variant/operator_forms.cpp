#include "tests/core/variant/operator_forms.h"

#include "core/variant/variant_op_access.h"

#include <cstring>

void ensure_operators_registered() {
	static const bool registered = [] {
		register_variant_operators();
		return true;
	}();
	(void)registered;
}

Variant evaluate_operator(Variant::Operator p_op, const Variant &p_left, const Variant &p_right, bool *r_valid) {
	Variant result;
	bool valid = false;
	Variant::evaluate(p_op, p_left, p_right, result, valid);
	if (r_valid) {
		*r_valid = valid;
	}
	return result;
}

void validated_operator_into(Variant::Operator p_op, const Variant &p_left, const Variant &p_right, Variant &r_ret) {
	const Variant::ValidatedOperatorEvaluator evaluator =
			Variant::get_validated_operator_evaluator(p_op, p_left.get_type(), p_right.get_type());
	ASSERT_NE(evaluator, nullptr);
	evaluator(&p_left, &p_right, &r_ret);
}

Variant validated_operator(Variant::Operator p_op, const Variant &p_left, const Variant &p_right) {
	Variant result;
	retype_result(result, Variant::get_operator_return_type(p_op, p_left.get_type(), p_right.get_type()));
	validated_operator_into(p_op, p_left, p_right, result);
	return result;
}

Variant pointer_operator(Variant::Operator p_op, const Variant &p_left, const Variant &p_right) {
	const Variant::PtrOperatorEvaluator evaluator =
			Variant::get_ptr_operator_evaluator(p_op, p_left.get_type(), p_right.get_type());
	Variant result;
	EXPECT_NE(evaluator, nullptr);
	if (evaluator == nullptr) {
		return result;
	}
	retype_result(result, Variant::get_operator_return_type(p_op, p_left.get_type(), p_right.get_type()));
	Variant left = p_left;
	Variant right = p_right;
	evaluator(VariantOpAccess::raw_value(&left), VariantOpAccess::raw_value(&right), VariantOpAccess::raw_value(&result));
	return result;
}

namespace {

// Bytes of the values that live in the payload or a pooled block; 0 for the others.
size_t value_size(Variant::Type p_type) {
	switch (p_type) {
		case Variant::BOOL:
			return sizeof(bool);
		case Variant::INT:
		case Variant::FLOAT:
			return 8;
		case Variant::VECTOR2:
		case Variant::VECTOR2I:
			return 8;
		case Variant::VECTOR3:
		case Variant::VECTOR3I:
			return 12;
		case Variant::RECT2:
		case Variant::RECT2I:
		case Variant::VECTOR4:
		case Variant::VECTOR4I:
		case Variant::PLANE:
		case Variant::QUATERNION:
		case Variant::COLOR:
			return 16;
		case Variant::TRANSFORM2D:
		case Variant::AABB:
			return 24;
		case Variant::BASIS:
			return 36;
		case Variant::TRANSFORM3D:
			return 48;
		case Variant::PROJECTION:
			return 64;
		default:
			return 0;
	}
}

template <class T>
bool same_packed_bits(const Variant &p_a, const Variant &p_b) {
	const Vector<T> &a = *VariantOpAccess::get<Vector<T>>(&p_a);
	const Vector<T> &b = *VariantOpAccess::get<Vector<T>>(&p_b);
	if (a.size() != b.size()) {
		return false;
	}
	if constexpr (std::is_same_v<T, String>) {
		for (int64_t i = 0; i < a.size(); i++) {
			if (a[i] != b[i]) {
				return false;
			}
		}
		return true;
	} else {
		return a.size() == 0 || memcmp(a.ptr(), b.ptr(), sizeof(T) * size_t(a.size())) == 0;
	}
}

} // namespace

bool same_bits(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() != p_b.get_type()) {
		return false;
	}
	const size_t size = value_size(p_a.get_type());
	if (size > 0) {
		Variant a = p_a;
		Variant b = p_b;
		return memcmp(VariantOpAccess::raw_value(&a), VariantOpAccess::raw_value(&b), size) == 0;
	}
	switch (p_a.get_type()) {
		case Variant::NIL:
			return true;
		case Variant::STRING:
			return *VariantOpAccess::get<String>(&p_a) == *VariantOpAccess::get<String>(&p_b);
		case Variant::ARRAY: {
			const Array &a = *VariantOpAccess::get<Array>(&p_a);
			const Array &b = *VariantOpAccess::get<Array>(&p_b);
			if (a.size() != b.size()) {
				return false;
			}
			for (int i = 0; i < a.size(); i++) {
				if (!same_bits(a[i], b[i])) {
					return false;
				}
			}
			return true;
		}
		case Variant::PACKED_BYTE_ARRAY:
			return same_packed_bits<uint8_t>(p_a, p_b);
		case Variant::PACKED_INT32_ARRAY:
			return same_packed_bits<int32_t>(p_a, p_b);
		case Variant::PACKED_INT64_ARRAY:
			return same_packed_bits<int64_t>(p_a, p_b);
		case Variant::PACKED_FLOAT32_ARRAY:
			return same_packed_bits<float>(p_a, p_b);
		case Variant::PACKED_FLOAT64_ARRAY:
			return same_packed_bits<double>(p_a, p_b);
		case Variant::PACKED_STRING_ARRAY:
			return same_packed_bits<String>(p_a, p_b);
		case Variant::PACKED_VECTOR2_ARRAY:
			return same_packed_bits<Vector2>(p_a, p_b);
		case Variant::PACKED_VECTOR3_ARRAY:
			return same_packed_bits<Vector3>(p_a, p_b);
		case Variant::PACKED_COLOR_ARRAY:
			return same_packed_bits<Color>(p_a, p_b);
		case Variant::PACKED_VECTOR4_ARRAY:
			return same_packed_bits<Vector4>(p_a, p_b);
		default:
			return p_a == p_b;
	}
}

testing::AssertionResult SameBits(const Variant &p_a, const Variant &p_b) {
	if (same_bits(p_a, p_b)) {
		return testing::AssertionSuccess();
	}
	return testing::AssertionFailure() << "values differ (types " << int(p_a.get_type()) << " and "
									   << int(p_b.get_type()) << ")";
}
