#include "servers/rendering/shader_language.h"

#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/projection.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2i.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/property_info.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/variant/variant.h"

namespace {

using SLT = ShaderLanguage;

// Per data type, from TYPE_VOID to TYPE_STRUCT: size in bytes, components, cardinality, scalar type.
struct ShaderTypeFacts {
	uint32_t size;
	uint32_t components;
	int cardinality;
	SLT::DataType scalar;
};

constexpr ShaderTypeFacts shader_type_facts[SLT::TYPE_MAX] = {
	{ 0, 0, 0, SLT::TYPE_VOID },
	{ 4, 1, 1, SLT::TYPE_BOOL },
	{ 8, 2, 2, SLT::TYPE_BOOL },
	{ 12, 3, 3, SLT::TYPE_BOOL },
	{ 16, 4, 4, SLT::TYPE_BOOL },
	{ 4, 1, 1, SLT::TYPE_INT },
	{ 8, 2, 2, SLT::TYPE_INT },
	{ 12, 3, 3, SLT::TYPE_INT },
	{ 16, 4, 4, SLT::TYPE_INT },
	{ 4, 1, 1, SLT::TYPE_UINT },
	{ 8, 2, 2, SLT::TYPE_UINT },
	{ 12, 3, 3, SLT::TYPE_UINT },
	{ 16, 4, 4, SLT::TYPE_UINT },
	{ 4, 1, 1, SLT::TYPE_FLOAT },
	{ 8, 2, 2, SLT::TYPE_FLOAT },
	{ 12, 3, 3, SLT::TYPE_FLOAT },
	{ 16, 4, 4, SLT::TYPE_FLOAT },
	{ 32, 4, 4, SLT::TYPE_FLOAT },
	{ 48, 9, 9, SLT::TYPE_FLOAT },
	{ 64, 16, 16, SLT::TYPE_FLOAT },
	{ 16, 1, 0, SLT::TYPE_FLOAT }, // sampler2D
	{ 16, 1, 0, SLT::TYPE_INT },
	{ 16, 1, 0, SLT::TYPE_UINT },
	{ 16, 1, 0, SLT::TYPE_FLOAT }, // sampler2DArray
	{ 16, 1, 0, SLT::TYPE_INT },
	{ 16, 1, 0, SLT::TYPE_UINT },
	{ 16, 1, 0, SLT::TYPE_FLOAT }, // sampler3D
	{ 16, 1, 0, SLT::TYPE_INT },
	{ 16, 1, 0, SLT::TYPE_UINT },
	{ 16, 1, 0, SLT::TYPE_FLOAT }, // samplerCube
	{ 16, 1, 0, SLT::TYPE_FLOAT }, // samplerCubeArray
	{ 16, 1, 0, SLT::TYPE_FLOAT }, // samplerExternalOES
	{ 0, 1, 0, SLT::TYPE_VOID }, // struct
};

bool shader_type_in_table(SLT::DataType p_type) {
	return p_type >= SLT::TYPE_VOID && p_type < SLT::TYPE_MAX;
}

// The raw 32 bits of every component, booleans as 0 or 1.
PackedInt32Array shader_int_array(const Vector<SLT::Scalar> &p_values, int p_count, bool p_boolean) {
	PackedInt32Array result;
	result.resize(p_count);
	int32_t *w = result.ptrw();
	for (int i = 0; i < p_count; i++) {
		w[i] = p_boolean ? (p_values[i].boolean ? 1 : 0) : p_values[i].sint;
	}
	return result;
}

PackedFloat32Array shader_float_array(const Vector<SLT::Scalar> &p_values, int p_count) {
	PackedFloat32Array result;
	result.resize(p_count);
	float *w = result.ptrw();
	for (int i = 0; i < p_count; i++) {
		w[i] = p_values[i].real;
	}
	return result;
}

int64_t shader_bool_mask(const Vector<SLT::Scalar> &p_values, int p_count) {
	int64_t mask = 0;
	for (int i = 0; i < p_count; i++) {
		if (p_values[i].boolean) {
			mask |= int64_t(1) << i;
		}
	}
	return mask;
}

template <class T>
Vector<T> shader_filled(int p_count, const T &p_value) {
	Vector<T> result;
	result.resize(p_count);
	T *w = result.ptrw();
	for (int i = 0; i < p_count; i++) {
		w[i] = p_value;
	}
	return result;
}

String shader_range_text(const SLT::ShaderNode::Uniform &p_uniform) {
	return String::num(p_uniform.hint_range[0]) + "," + String::num(p_uniform.hint_range[1]) + "," +
			String::num(p_uniform.hint_range[2]);
}

} // namespace

uint32_t ShaderLanguage::get_datatype_size(DataType p_type) {
	if (!shader_type_in_table(p_type)) {
		FAIL_FUNC_V(0);
	}
	return shader_type_facts[p_type].size;
}

uint32_t ShaderLanguage::get_component_count(DataType p_type) {
	FAIL_COND_V(!shader_type_in_table(p_type), 0);
	return shader_type_facts[p_type].components;
}

int ShaderLanguage::get_datatype_cardinality(DataType p_type) {
	return shader_type_in_table(p_type) ? shader_type_facts[p_type].cardinality : 0;
}

ShaderLanguage::DataType ShaderLanguage::get_scalar_datatype(DataType p_type) {
	FAIL_COND_V(!shader_type_in_table(p_type), TYPE_VOID);
	return shader_type_facts[p_type].scalar;
}

bool ShaderLanguage::is_scalar_datatype(DataType p_type) {
	return p_type == TYPE_BOOL || p_type == TYPE_INT || p_type == TYPE_UINT || p_type == TYPE_FLOAT;
}

bool ShaderLanguage::is_float_datatype(DataType p_type) {
	switch (p_type) {
		case TYPE_FLOAT:
		case TYPE_VEC2:
		case TYPE_VEC3:
		case TYPE_VEC4:
		case TYPE_MAT2:
		case TYPE_MAT3:
		case TYPE_MAT4:
		case TYPE_SAMPLER2D:
		case TYPE_SAMPLER2DARRAY:
		case TYPE_SAMPLER3D:
		case TYPE_SAMPLERCUBE:
		case TYPE_SAMPLERCUBEARRAY:
			return true;
		default:
			return false;
	}
}

bool ShaderLanguage::is_sampler_datatype(DataType p_type) {
	return p_type >= TYPE_SAMPLER2D && p_type <= TYPE_SAMPLEREXT;
}

bool ShaderLanguage::is_color_hint(ShaderNode::Uniform::Hint p_hint) {
	return p_hint == ShaderNode::Uniform::HINT_SOURCE_COLOR || p_hint == ShaderNode::Uniform::HINT_COLOR_CONVERSION_DISABLED;
}

bool ShaderLanguage::is_operator_token(TokenType p_type) {
	return (p_type >= TK_OP_EQUAL && p_type <= TK_OP_DECREMENT) || p_type == TK_QUESTION || p_type == TK_COLON;
}

bool ShaderLanguage::is_assign_operator_token(TokenType p_type) {
	return p_type >= TK_OP_ASSIGN && p_type <= TK_OP_ASSIGN_BIT_XOR;
}

bool ShaderLanguage::is_hint_token(TokenType p_type) {
	return p_type >= TK_HINT_DEFAULT_WHITE_TEXTURE && p_type <= TK_REPEAT_DISABLE;
}

bool ShaderLanguage::is_flow_keyword(const String &p_keyword) {
	static const char *const words[] = { "break", "case", "continue", "default", "do", "else", "for", "if",
		"return", "switch", "while" };
	for (const char *word : words) {
		if (p_keyword == word) {
			return true;
		}
	}
	return false;
}

bool ShaderLanguage::convert_constant_to_type(const ConstantNode *p_constant, DataType p_to, Scalar *r_out) {
	const DataType from = p_constant->datatype;
	if (from == p_to) {
		if (r_out != nullptr) {
			for (int64_t i = 0; i < p_constant->values.size(); i++) {
				r_out[i] = p_constant->values[i];
			}
		}
		return true;
	}
	if ((from == TYPE_INT || from == TYPE_UINT) && p_to == TYPE_FLOAT) {
		if (r_out != nullptr) {
			const Scalar value = p_constant->values[0];
			r_out[0].real = from == TYPE_INT ? float(value.sint) : float(value.uint);
		}
		return true;
	}
	if ((from == TYPE_INT && p_to == TYPE_UINT) || (from == TYPE_UINT && p_to == TYPE_INT)) {
		const Scalar value = p_constant->values[0];
		if (value.sint < 0) {
			return false;
		}
		if (r_out != nullptr) {
			r_out[0] = value;
		}
		return true;
	}
	return false;
}

Variant ShaderLanguage::constant_values_to_variant(const Vector<Scalar> &p_values, DataType p_type, int p_array_size,
		ShaderNode::Uniform::Hint p_hint) {
	if (p_values.is_empty() || p_type < TYPE_BOOL || p_type > TYPE_MAT4) {
		return Variant();
	}
	const int components = int(shader_type_facts[p_type].components);
	const bool color = is_color_hint(p_hint);
	const Vector<Scalar> &s = p_values;
	if (p_array_size >= 1) {
		const int count = p_array_size * components;
		switch (p_type) {
			case TYPE_BOOL:
			case TYPE_BVEC2:
			case TYPE_BVEC3:
			case TYPE_BVEC4:
				return shader_int_array(s, count, true);
			case TYPE_FLOAT:
			case TYPE_MAT2:
			case TYPE_MAT3:
			case TYPE_MAT4:
				return shader_float_array(s, count);
			case TYPE_VEC2: {
				PackedVector2Array result;
				for (int i = 0; i < p_array_size; i++) {
					result.push_back(Vector2(s[i * 2].real, s[i * 2 + 1].real));
				}
				return result;
			}
			case TYPE_VEC3:
			case TYPE_VEC4: {
				const int n = components;
				if (color) {
					PackedColorArray result;
					for (int i = 0; i < p_array_size; i++) {
						result.push_back(Color(s[i * n].real, s[i * n + 1].real, s[i * n + 2].real, n == 4 ? s[i * n + 3].real : 1.0f));
					}
					return result;
				}
				if (n == 3) {
					PackedVector3Array result;
					for (int i = 0; i < p_array_size; i++) {
						result.push_back(Vector3(s[i * 3].real, s[i * 3 + 1].real, s[i * 3 + 2].real));
					}
					return result;
				}
				PackedVector4Array result;
				for (int i = 0; i < p_array_size; i++) {
					result.push_back(Vector4(s[i * 4].real, s[i * 4 + 1].real, s[i * 4 + 2].real, s[i * 4 + 3].real));
				}
				return result;
			}
			default:
				return shader_int_array(s, count, false);
		}
	}

	switch (p_type) {
		case TYPE_BOOL:
			return Variant(s[0].boolean);
		case TYPE_BVEC2:
		case TYPE_BVEC3:
		case TYPE_BVEC4:
			return Variant(shader_bool_mask(s, components));
		case TYPE_INT:
			return Variant(int64_t(s[0].sint));
		case TYPE_UINT:
			return Variant(int64_t(s[0].uint));
		case TYPE_IVEC2:
		case TYPE_UVEC2:
			return Variant(Vector2i(s[0].sint, s[1].sint));
		case TYPE_IVEC3:
		case TYPE_UVEC3:
			return Variant(Vector3i(s[0].sint, s[1].sint, s[2].sint));
		case TYPE_IVEC4:
		case TYPE_UVEC4:
			return Variant(Vector4i(s[0].sint, s[1].sint, s[2].sint, s[3].sint));
		case TYPE_FLOAT:
			return Variant(double(s[0].real));
		case TYPE_VEC2:
			return Variant(Vector2(s[0].real, s[1].real));
		case TYPE_VEC3:
			if (color) {
				return Variant(Color(s[0].real, s[1].real, s[2].real, 1.0f));
			}
			return Variant(Vector3(s[0].real, s[1].real, s[2].real));
		case TYPE_VEC4:
			if (color) {
				return Variant(Color(s[0].real, s[1].real, s[2].real, s[3].real));
			}
			return Variant(Vector4(s[0].real, s[1].real, s[2].real, s[3].real));
		case TYPE_MAT2:
			return Variant(Transform2D(Vector2(s[0].real, s[2].real), Vector2(s[1].real, s[3].real), Vector2()));
		case TYPE_MAT3:
			return Variant(Basis(s[0].real, s[1].real, s[2].real, s[3].real, s[4].real, s[5].real, s[6].real, s[7].real,
					s[8].real));
		case TYPE_MAT4:
			return Variant(Projection(Vector4(s[0].real, s[1].real, s[2].real, s[3].real),
					Vector4(s[4].real, s[5].real, s[6].real, s[7].real), Vector4(s[8].real, s[9].real, s[10].real, s[11].real),
					Vector4(s[12].real, s[13].real, s[14].real, s[15].real)));
		default:
			return Variant();
	}
}

Variant ShaderLanguage::default_value_of_datatype(DataType p_type, int p_array_size, ShaderNode::Uniform::Hint p_hint) {
	if (p_type < TYPE_BOOL || p_type > TYPE_MAT4) {
		return Variant();
	}
	const bool color = p_hint == ShaderNode::Uniform::HINT_SOURCE_COLOR;
	if (p_array_size >= 1) {
		const int count = p_array_size * int(shader_type_facts[p_type].components);
		switch (p_type) {
			case TYPE_FLOAT:
			case TYPE_MAT2:
			case TYPE_MAT3:
			case TYPE_MAT4:
				return shader_filled<float>(count, 0.0f);
			case TYPE_VEC2:
				return shader_filled<Vector2>(p_array_size, Vector2());
			case TYPE_VEC3:
				if (color) {
					return shader_filled<Color>(p_array_size, Color(0, 0, 0, 1));
				}
				return shader_filled<Vector3>(p_array_size, Vector3());
			case TYPE_VEC4:
				if (color) {
					return shader_filled<Color>(p_array_size, Color(0, 0, 0, 0));
				}
				return shader_filled<Vector4>(p_array_size, Vector4());
			default:
				return shader_filled<int32_t>(count, 0);
		}
	}
	switch (p_type) {
		case TYPE_BOOL:
			return Variant(false);
		case TYPE_BVEC2:
		case TYPE_BVEC3:
		case TYPE_BVEC4:
		case TYPE_INT:
		case TYPE_UINT:
			return Variant(int64_t(0));
		case TYPE_IVEC2:
		case TYPE_UVEC2:
			return Variant(Vector2i());
		case TYPE_IVEC3:
		case TYPE_UVEC3:
			return Variant(Vector3i());
		case TYPE_IVEC4:
		case TYPE_UVEC4:
			return Variant(Vector4i());
		case TYPE_FLOAT:
			return Variant(0.0);
		case TYPE_VEC2:
			return Variant(Vector2());
		case TYPE_VEC3:
			return color ? Variant(Color(0, 0, 0, 1)) : Variant(Vector3());
		case TYPE_VEC4:
			return color ? Variant(Color(0, 0, 0, 1)) : Variant(Vector4());
		case TYPE_MAT2:
			return Variant(Transform2D());
		case TYPE_MAT3:
			return Variant(Basis());
		default:
			return Variant(Projection());
	}
}

PropertyInfo ShaderLanguage::uniform_property_info(const ShaderNode::Uniform &p_uniform) {
	PropertyInfo pi;
	const bool array = p_uniform.array_size >= 1;
	const bool color = is_color_hint(p_uniform.hint);
	const String flags_element = vformat("%s/%s:", int(Variant::INT), int(PROPERTY_HINT_FLAGS));
	const char *texture_class = nullptr;
	switch (p_uniform.type) {
		case TYPE_BOOL:
			if (array) {
				pi.type = Variant::PACKED_INT32_ARRAY;
				pi.hint = PROPERTY_HINT_TYPE_STRING;
				pi.hint_string = flags_element + runtime_translate("On");
			} else {
				pi.type = Variant::BOOL;
			}
			break;
		case TYPE_BVEC2:
		case TYPE_BVEC3:
		case TYPE_BVEC4: {
			static const char *const names[] = { "x,y", "x,y,z", "x,y,z,w" };
			const String flag_names = names[p_uniform.type - TYPE_BVEC2];
			if (array) {
				pi.type = Variant::PACKED_INT32_ARRAY;
				pi.hint = PROPERTY_HINT_TYPE_STRING;
				pi.hint_string = flags_element + flag_names;
			} else {
				pi.type = Variant::INT;
				pi.hint = PROPERTY_HINT_FLAGS;
				pi.hint_string = flag_names;
			}
		} break;
		case TYPE_INT:
		case TYPE_UINT:
			if (array) {
				pi.type = Variant::PACKED_INT32_ARRAY;
			} else {
				pi.type = Variant::INT;
				if (p_uniform.hint == ShaderNode::Uniform::HINT_ENUM) {
					pi.hint = PROPERTY_HINT_ENUM;
					pi.hint_string = String(",").join(p_uniform.hint_enum_names);
				} else if (p_uniform.hint == ShaderNode::Uniform::HINT_RANGE) {
					pi.hint = PROPERTY_HINT_RANGE;
					pi.hint_string = shader_range_text(p_uniform);
				} else {
					pi.hint = PROPERTY_HINT_RANGE;
					pi.hint_string = p_uniform.type == TYPE_INT ? String("-2147483648,2147483647") : String("0,4294967295");
				}
			}
			break;
		case TYPE_IVEC2:
		case TYPE_UVEC2:
			pi.type = array ? Variant::PACKED_INT32_ARRAY : Variant::VECTOR2I;
			break;
		case TYPE_IVEC3:
		case TYPE_UVEC3:
			pi.type = array ? Variant::PACKED_INT32_ARRAY : Variant::VECTOR3I;
			break;
		case TYPE_IVEC4:
		case TYPE_UVEC4:
			pi.type = array ? Variant::PACKED_INT32_ARRAY : Variant::VECTOR4I;
			break;
		case TYPE_FLOAT:
			if (array) {
				pi.type = Variant::PACKED_FLOAT32_ARRAY;
			} else {
				pi.type = Variant::FLOAT;
				if (p_uniform.hint == ShaderNode::Uniform::HINT_RANGE) {
					pi.hint = PROPERTY_HINT_RANGE;
					pi.hint_string = shader_range_text(p_uniform);
				}
			}
			break;
		case TYPE_VEC2:
			pi.type = array ? Variant::PACKED_VECTOR2_ARRAY : Variant::VECTOR2;
			break;
		case TYPE_VEC3:
			if (color) {
				pi.type = array ? Variant::PACKED_COLOR_ARRAY : Variant::COLOR;
				pi.hint = PROPERTY_HINT_COLOR_NO_ALPHA;
			} else {
				pi.type = array ? Variant::PACKED_VECTOR3_ARRAY : Variant::VECTOR3;
			}
			break;
		case TYPE_VEC4:
			if (color) {
				pi.type = array ? Variant::PACKED_COLOR_ARRAY : Variant::COLOR;
			} else {
				pi.type = array ? Variant::PACKED_VECTOR4_ARRAY : Variant::VECTOR4;
			}
			break;
		case TYPE_MAT2:
			pi.type = array ? Variant::PACKED_FLOAT32_ARRAY : Variant::TRANSFORM2D;
			break;
		case TYPE_MAT3:
			pi.type = array ? Variant::PACKED_FLOAT32_ARRAY : Variant::BASIS;
			break;
		case TYPE_MAT4:
			pi.type = array ? Variant::PACKED_FLOAT32_ARRAY : Variant::PROJECTION;
			break;
		case TYPE_SAMPLER2D:
		case TYPE_ISAMPLER2D:
		case TYPE_USAMPLER2D:
			texture_class = "Texture2D";
			break;
		case TYPE_SAMPLER2DARRAY:
		case TYPE_ISAMPLER2DARRAY:
		case TYPE_USAMPLER2DARRAY:
		case TYPE_SAMPLERCUBE:
		case TYPE_SAMPLERCUBEARRAY:
			texture_class = "TextureLayered";
			break;
		case TYPE_SAMPLER3D:
		case TYPE_ISAMPLER3D:
		case TYPE_USAMPLER3D:
			texture_class = "Texture3D";
			break;
		case TYPE_SAMPLEREXT:
			texture_class = "ExternalTexture";
			break;
		default:
			break;
	}
	if (texture_class != nullptr) {
		if (array) {
			pi.type = Variant::ARRAY;
			pi.hint = PROPERTY_HINT_ARRAY_TYPE;
			pi.hint_string = vformat("%s/%s:%s", int(Variant::OBJECT), int(PROPERTY_HINT_RESOURCE_TYPE), texture_class);
		} else {
			pi.type = Variant::OBJECT;
			pi.hint = PROPERTY_HINT_RESOURCE_TYPE;
			pi.hint_string = texture_class;
		}
	}
	return pi;
}
