#include "core/variant/variant_setget.h"

#include "core/math/math_funcs.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_op_access.h"

#include <cmath>

namespace {

// How a member travels: a float member as double (stored as a 32-bit component), an int member as
// int64_t (stored as its low 32 bits), any other as its own type.
template <class M>
constexpr Variant::Type member_variant_type() {
	if constexpr (std::is_same_v<M, float>) {
		return Variant::FLOAT;
	} else if constexpr (std::is_same_v<M, int32_t>) {
		return Variant::INT;
	} else {
		return VariantOpAccess::type_of<M>();
	}
}

template <class M>
struct Carried {
	using Type = M;
};
template <>
struct Carried<float> {
	using Type = double;
};
template <>
struct Carried<int32_t> {
	using Type = int64_t;
};

// Conversions of a carried value into the member's stored type.
inline float to_component(double p_value) { return float(p_value); }
inline int32_t to_component(int64_t p_value) { return int32_t(uint32_t(uint64_t(p_value))); }
template <class M>
inline const M &to_component(const M &p_value) { return p_value; }

// Six accessors generated from one description A with: `Base`, `Member` (float, int32_t or a value
// type), `static typename Carried<Member>::Type get(const Base &)` and `static void set(Base &, Member)`.
template <class A>
struct MemberAccessors {
	using Base = typename A::Base;
	using Member = typename A::Member;
	using Wire = typename Carried<Member>::Type;
	static constexpr Variant::Type MEMBER_TYPE = member_variant_type<Member>();

	static void setter(Variant *p_base, const Variant *p_value, bool &r_valid) {
		Base &base = *VariantOpAccess::get<Base>(p_base);
		if constexpr (std::is_same_v<Member, float>) {
			if (p_value->get_type() == Variant::INT) {
				A::set(base, float(*VariantOpAccess::get<int64_t>(p_value)));
			} else if (p_value->get_type() == Variant::FLOAT) {
				A::set(base, float(*VariantOpAccess::get<double>(p_value)));
			} else {
				r_valid = false;
				return;
			}
		} else if constexpr (std::is_same_v<Member, int32_t>) {
			if (p_value->get_type() == Variant::INT) {
				A::set(base, to_component(*VariantOpAccess::get<int64_t>(p_value)));
			} else if (p_value->get_type() == Variant::FLOAT) {
				A::set(base, Math::float_to_int<int32_t>(*VariantOpAccess::get<double>(p_value)));
			} else {
				r_valid = false;
				return;
			}
		} else {
			if (p_value->get_type() != MEMBER_TYPE) {
				r_valid = false;
				return;
			}
			A::set(base, *VariantOpAccess::get<Member>(p_value));
		}
		r_valid = true;
	}
	static void getter(const Variant *p_base, Variant *r_ret) {
		retype_result(*r_ret, MEMBER_TYPE);
		validated_getter(p_base, r_ret);
	}
	static void validated_setter(Variant *p_base, const Variant *p_value) {
		A::set(*VariantOpAccess::get<Base>(p_base), to_component(*VariantOpAccess::get<Wire>(p_value)));
	}
	static void validated_getter(const Variant *p_base, Variant *r_ret) {
		*VariantOpAccess::get<Wire>(r_ret) = A::get(*VariantOpAccess::get<Base>(p_base));
	}
	static void ptr_setter(void *p_base, const void *p_value) {
		A::set(*static_cast<Base *>(p_base), to_component(*static_cast<const Wire *>(p_value)));
	}
	static void ptr_getter(const void *p_base, void *r_value) {
		*static_cast<Wire *>(r_value) = A::get(*static_cast<const Base *>(p_base));
	}

	static MemberEntry entry() {
		MemberEntry entry;
		entry.setter = &setter;
		entry.getter = &getter;
		entry.validated_setter = &validated_setter;
		entry.validated_getter = &validated_getter;
		entry.ptr_setter = &ptr_setter;
		entry.ptr_getter = &ptr_getter;
		entry.member_type = MEMBER_TYPE;
		return entry;
	}
};

template <class A>
void add(const char *p_name) {
	register_member(VariantOpAccess::type_of<typename A::Base>(), StringName(p_name), MemberAccessors<A>::entry());
}

// A field of the base reached through a pointer to member, possibly inside an array field.
#define FIELD_ACCESSOR(m_name, m_base, m_member, m_field)                                        \
	struct m_name {                                                                              \
		using Base = m_base;                                                                     \
		using Member = m_member;                                                                 \
		static Carried<m_member>::Type get(const m_base &p_base) { return p_base.m_field; }      \
		static void set(m_base &p_base, const m_member &p_value) { p_base.m_field = p_value; } \
	}

FIELD_ACCESSOR(Vector2X, Vector2, float, x);
FIELD_ACCESSOR(Vector2Y, Vector2, float, y);
FIELD_ACCESSOR(Vector2iX, Vector2i, int32_t, x);
FIELD_ACCESSOR(Vector2iY, Vector2i, int32_t, y);
FIELD_ACCESSOR(Vector3X, Vector3, float, x);
FIELD_ACCESSOR(Vector3Y, Vector3, float, y);
FIELD_ACCESSOR(Vector3Z, Vector3, float, z);
FIELD_ACCESSOR(Vector3iX, Vector3i, int32_t, x);
FIELD_ACCESSOR(Vector3iY, Vector3i, int32_t, y);
FIELD_ACCESSOR(Vector3iZ, Vector3i, int32_t, z);
FIELD_ACCESSOR(Vector4X, Vector4, float, x);
FIELD_ACCESSOR(Vector4Y, Vector4, float, y);
FIELD_ACCESSOR(Vector4Z, Vector4, float, z);
FIELD_ACCESSOR(Vector4W, Vector4, float, w);
FIELD_ACCESSOR(Vector4iX, Vector4i, int32_t, x);
FIELD_ACCESSOR(Vector4iY, Vector4i, int32_t, y);
FIELD_ACCESSOR(Vector4iZ, Vector4i, int32_t, z);
FIELD_ACCESSOR(Vector4iW, Vector4i, int32_t, w);
FIELD_ACCESSOR(Rect2Position, Rect2, Vector2, position);
FIELD_ACCESSOR(Rect2Size, Rect2, Vector2, size);
FIELD_ACCESSOR(Rect2iPosition, Rect2i, Vector2i, position);
FIELD_ACCESSOR(Rect2iSize, Rect2i, Vector2i, size);
FIELD_ACCESSOR(AABBPosition, AABB, Vector3, position);
FIELD_ACCESSOR(AABBSize, AABB, Vector3, size);
FIELD_ACCESSOR(Transform2DX, Transform2D, Vector2, columns[0]);
FIELD_ACCESSOR(Transform2DY, Transform2D, Vector2, columns[1]);
FIELD_ACCESSOR(Transform2DOrigin, Transform2D, Vector2, columns[2]);
FIELD_ACCESSOR(PlaneX, Plane, float, normal.x);
FIELD_ACCESSOR(PlaneY, Plane, float, normal.y);
FIELD_ACCESSOR(PlaneZ, Plane, float, normal.z);
FIELD_ACCESSOR(PlaneD, Plane, float, d);
FIELD_ACCESSOR(PlaneNormal, Plane, Vector3, normal);
FIELD_ACCESSOR(QuaternionX, Quaternion, float, x);
FIELD_ACCESSOR(QuaternionY, Quaternion, float, y);
FIELD_ACCESSOR(QuaternionZ, Quaternion, float, z);
FIELD_ACCESSOR(QuaternionW, Quaternion, float, w);
FIELD_ACCESSOR(Transform3DBasis, Transform3D, Basis, basis);
FIELD_ACCESSOR(Transform3DOrigin, Transform3D, Vector3, origin);
FIELD_ACCESSOR(ProjectionX, Projection, Vector4, columns[0]);
FIELD_ACCESSOR(ProjectionY, Projection, Vector4, columns[1]);
FIELD_ACCESSOR(ProjectionZ, Projection, Vector4, columns[2]);
FIELD_ACCESSOR(ProjectionW, Projection, Vector4, columns[3]);
FIELD_ACCESSOR(ColorR, Color, float, r);
FIELD_ACCESSOR(ColorG, Color, float, g);
FIELD_ACCESSOR(ColorB, Color, float, b);
FIELD_ACCESSOR(ColorA, Color, float, a);

#undef FIELD_ACCESSOR

// The far corner: position + size; writing it moves the far corner and keeps the position.
template <class B, class V>
struct EndAccessor {
	using Base = B;
	using Member = V;
	static V get(const B &p_base) { return p_base.position + p_base.size; }
	static void set(B &p_base, const V &p_value) { p_base.size = p_value - p_base.position; }
};

// Integer corners wrap through unsigned 32-bit arithmetic instead of overflowing.
struct Rect2iEnd {
	using Base = Rect2i;
	using Member = Vector2i;
	static int32_t wrap_add(int32_t p_a, int32_t p_b) { return int32_t(uint32_t(p_a) + uint32_t(p_b)); }
	static int32_t wrap_sub(int32_t p_a, int32_t p_b) { return int32_t(uint32_t(p_a) - uint32_t(p_b)); }
	static Vector2i get(const Rect2i &p_base) {
		return Vector2i(wrap_add(p_base.position.x, p_base.size.x), wrap_add(p_base.position.y, p_base.size.y));
	}
	static void set(Rect2i &p_base, const Vector2i &p_value) {
		p_base.size = Vector2i(wrap_sub(p_value.x, p_base.position.x), wrap_sub(p_value.y, p_base.position.y));
	}
};

template <int32_t COLUMN>
struct BasisColumn {
	using Base = Basis;
	using Member = Vector3;
	static Vector3 get(const Basis &p_base) { return p_base.get_column(COLUMN); }
	static void set(Basis &p_base, const Vector3 &p_value) {
		for (int32_t row = 0; row < 3; row++) {
			p_base.rows[row][COLUMN] = p_value[row];
		}
	}
};

// A channel as 0..255, read rounded (halves away from zero) and clamped; NaN reads as 0.
template <int32_t CHANNEL>
struct ColorChannel8 {
	using Base = Color;
	using Member = int32_t;
	static int64_t get(const Color &p_base) {
		const float scaled = p_base.components[CHANNEL] * 255.0f;
		if (!(scaled > 0.0f)) {
			return 0;
		}
		return scaled >= 255.0f ? 255 : int64_t(std::round(scaled));
	}
	static void set(Color &p_base, int32_t p_value) {
		const int32_t clamped = p_value < 0 ? 0 : (p_value > 255 ? 255 : p_value);
		p_base.components[CHANNEL] = float(clamped) / 255.0f;
	}
};

#define COLOR_MODEL_ACCESSOR(m_name, m_get, m_set)                            \
	struct m_name {                                                            \
		using Base = Color;                                                    \
		using Member = float;                                                  \
		static double get(const Color &p_base) { return p_base.m_get(); }      \
		static void set(Color &p_base, float p_value) { p_base.m_set(p_value); } \
	}

COLOR_MODEL_ACCESSOR(ColorH, get_h, set_h);
COLOR_MODEL_ACCESSOR(ColorS, get_s, set_s);
COLOR_MODEL_ACCESSOR(ColorV, get_v, set_v);
COLOR_MODEL_ACCESSOR(ColorOkHslH, get_ok_hsl_h, set_ok_hsl_h);
COLOR_MODEL_ACCESSOR(ColorOkHslS, get_ok_hsl_s, set_ok_hsl_s);
COLOR_MODEL_ACCESSOR(ColorOkHslL, get_ok_hsl_l, set_ok_hsl_l);

#undef COLOR_MODEL_ACCESSOR

} // namespace

void register_named_members() {
	add<Vector2X>("x");
	add<Vector2Y>("y");
	add<Vector2iX>("x");
	add<Vector2iY>("y");
	add<Vector3X>("x");
	add<Vector3Y>("y");
	add<Vector3Z>("z");
	add<Vector3iX>("x");
	add<Vector3iY>("y");
	add<Vector3iZ>("z");
	add<Vector4X>("x");
	add<Vector4Y>("y");
	add<Vector4Z>("z");
	add<Vector4W>("w");
	add<Vector4iX>("x");
	add<Vector4iY>("y");
	add<Vector4iZ>("z");
	add<Vector4iW>("w");
	add<Rect2Position>("position");
	add<Rect2Size>("size");
	add<EndAccessor<Rect2, Vector2>>("end");
	add<Rect2iPosition>("position");
	add<Rect2iSize>("size");
	add<Rect2iEnd>("end");
	add<AABBPosition>("position");
	add<AABBSize>("size");
	add<EndAccessor<AABB, Vector3>>("end");
	add<Transform2DX>("x");
	add<Transform2DY>("y");
	add<Transform2DOrigin>("origin");
	add<PlaneX>("x");
	add<PlaneY>("y");
	add<PlaneZ>("z");
	add<PlaneD>("d");
	add<PlaneNormal>("normal");
	add<QuaternionX>("x");
	add<QuaternionY>("y");
	add<QuaternionZ>("z");
	add<QuaternionW>("w");
	add<BasisColumn<0>>("x");
	add<BasisColumn<1>>("y");
	add<BasisColumn<2>>("z");
	add<Transform3DBasis>("basis");
	add<Transform3DOrigin>("origin");
	add<ProjectionX>("x");
	add<ProjectionY>("y");
	add<ProjectionZ>("z");
	add<ProjectionW>("w");
	add<ColorR>("r");
	add<ColorG>("g");
	add<ColorB>("b");
	add<ColorA>("a");
	add<ColorChannel8<0>>("r8");
	add<ColorChannel8<1>>("g8");
	add<ColorChannel8<2>>("b8");
	add<ColorChannel8<3>>("a8");
	add<ColorH>("h");
	add<ColorS>("s");
	add<ColorV>("v");
	add<ColorOkHslH>("ok_hsl_h");
	add<ColorOkHslS>("ok_hsl_s");
	add<ColorOkHslL>("ok_hsl_l");
}
