#include "servers/rendering/shader_language.h"

#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/transform_2d.h"
#include "core/object/property_info.h"
#include "core/string/narrow_string.h"
#include "core/variant/variant.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SLT = ShaderLanguage;
using Hint = ShaderLanguage::ShaderNode::Uniform::Hint;

std::string shader_types_text(const String &p_string) {
	return p_string.to_utf8_bytes().get_data();
}

Vector<SLT::Scalar> shader_floats(std::initializer_list<float> p_values) {
	Vector<SLT::Scalar> result;
	for (float v : p_values) {
		SLT::Scalar s;
		s.real = v;
		result.push_back(s);
	}
	return result;
}

} // namespace

TEST(ShaderTypes, FactsPerDataType) {
	EXPECT_EQ(SLT::get_datatype_size(SLT::TYPE_MAT3), 48u);
	EXPECT_EQ(SLT::get_datatype_size(SLT::TYPE_VEC3), 12u);
	EXPECT_EQ(SLT::get_datatype_size(SLT::TYPE_STRUCT), 0u);
	EXPECT_EQ(SLT::get_datatype_size(SLT::TYPE_VOID), 0u);
	for (int t = SLT::TYPE_SAMPLER2D; t <= SLT::TYPE_SAMPLEREXT; t++) {
		EXPECT_EQ(SLT::get_datatype_size(SLT::DataType(t)), 16u);
		EXPECT_TRUE(SLT::is_sampler_datatype(SLT::DataType(t)));
	}
	EXPECT_EQ(SLT::get_component_count(SLT::TYPE_SAMPLER2D), 1u);
	EXPECT_EQ(SLT::get_datatype_cardinality(SLT::TYPE_SAMPLER2D), 0);
	EXPECT_EQ(SLT::get_datatype_cardinality(SLT::TYPE_MAT4), 16);
	EXPECT_FALSE(SLT::is_float_datatype(SLT::TYPE_SAMPLEREXT));
	EXPECT_EQ(SLT::get_scalar_datatype(SLT::TYPE_SAMPLEREXT), SLT::TYPE_FLOAT);
	EXPECT_EQ(SLT::get_scalar_datatype(SLT::TYPE_USAMPLER3D), SLT::TYPE_UINT);
	EXPECT_TRUE(SLT::is_scalar_datatype(SLT::TYPE_UINT));
	EXPECT_FALSE(SLT::is_scalar_datatype(SLT::TYPE_VEC2));
	EXPECT_TRUE(SLT::is_operator_token(SLT::TK_COLON));
	EXPECT_TRUE(SLT::is_assign_operator_token(SLT::TK_OP_ASSIGN_BIT_XOR));
	EXPECT_FALSE(SLT::is_assign_operator_token(SLT::TK_OP_BIT_AND));
	EXPECT_TRUE(SLT::is_hint_token(SLT::TK_REPEAT_DISABLE));
	EXPECT_FALSE(SLT::is_hint_token(SLT::TK_SHADER_TYPE));
	EXPECT_TRUE(SLT::is_flow_keyword("while"));
	EXPECT_FALSE(SLT::is_flow_keyword("discard"));

	ErrorCapture errors;
	EXPECT_EQ(SLT::get_datatype_size(SLT::TYPE_MAX), 0u);
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: 0", "get_datatype_size"));
}

TEST(ShaderTypes, ConstantConversions) {
	SLT::ConstantNode constant;
	SLT::Scalar value;
	value.sint = -1;
	constant.datatype = SLT::TYPE_INT;
	constant.values.push_back(value);
	SLT::Scalar out;
	out.uint = 99;
	EXPECT_FALSE(SLT::convert_constant_to_type(&constant, SLT::TYPE_UINT, &out));
	EXPECT_EQ(out.uint, 99u);

	constant.datatype = SLT::TYPE_UINT;
	constant.values.write[0].uint = 2147483648u;
	EXPECT_FALSE(SLT::convert_constant_to_type(&constant, SLT::TYPE_INT));
	EXPECT_TRUE(SLT::convert_constant_to_type(&constant, SLT::TYPE_FLOAT, &out));
	EXPECT_FLOAT_EQ(out.real, 2147483648.0f);

	constant.datatype = SLT::TYPE_INT;
	constant.values.write[0].sint = 7;
	EXPECT_TRUE(SLT::convert_constant_to_type(&constant, SLT::TYPE_FLOAT, &out));
	EXPECT_FLOAT_EQ(out.real, 7.0f);
	EXPECT_TRUE(SLT::convert_constant_to_type(&constant, SLT::TYPE_UINT, &out));
	EXPECT_EQ(out.uint, 7u);
	EXPECT_FALSE(SLT::convert_constant_to_type(&constant, SLT::TYPE_BOOL, &out));
}

TEST(ShaderTypes, ConstantValuesBecomeEngineValues) {
	Vector<SLT::Scalar> bools;
	for (bool b : { true, false, true }) {
		SLT::Scalar s;
		s.boolean = b;
		bools.push_back(s);
	}
	EXPECT_EQ(SLT::constant_values_to_variant(bools, SLT::TYPE_BVEC3, 0), Variant(int64_t(5)));

	Vector<SLT::Scalar> big;
	SLT::Scalar s;
	s.uint = 4294967295u;
	big.push_back(s);
	EXPECT_EQ(SLT::constant_values_to_variant(big, SLT::TYPE_UINT, 0), Variant(int64_t(4294967295)));

	Variant mat = SLT::constant_values_to_variant(shader_floats({ 1, 2, 3, 4 }), SLT::TYPE_MAT2, 0);
	ASSERT_EQ(mat.get_type(), Variant::TRANSFORM2D);
	const Transform2D t = mat;
	EXPECT_EQ(t.columns[0], Vector2(1, 3));
	EXPECT_EQ(t.columns[1], Vector2(2, 4));

	const Vector<SLT::Scalar> rgb = shader_floats({ 0.5f, 0.25f, 1.0f });
	EXPECT_EQ(SLT::constant_values_to_variant(rgb, SLT::TYPE_VEC3, 0, Hint::HINT_SOURCE_COLOR), Variant(Color(0.5f, 0.25f, 1.0f, 1.0f)));
	EXPECT_EQ(SLT::constant_values_to_variant(rgb, SLT::TYPE_VEC3, 0, Hint::HINT_COLOR_CONVERSION_DISABLED).get_type(), Variant::COLOR);
	EXPECT_EQ(SLT::constant_values_to_variant(rgb, SLT::TYPE_VEC3, 0).get_type(), Variant::VECTOR3);
	EXPECT_EQ(SLT::constant_values_to_variant(Vector<SLT::Scalar>(), SLT::TYPE_VEC3, 0).get_type(), Variant::NIL);
	EXPECT_EQ(SLT::constant_values_to_variant(rgb, SLT::TYPE_SAMPLER2D, 0).get_type(), Variant::NIL);

	const Variant floats = SLT::constant_values_to_variant(shader_floats({ 1, 2, 3, 4 }), SLT::TYPE_FLOAT, 3);
	ASSERT_EQ(floats.get_type(), Variant::PACKED_FLOAT32_ARRAY);
	EXPECT_EQ(PackedFloat32Array(floats).size(), 3);
}

TEST(ShaderTypes, DefaultValues) {
	const PackedColorArray vec4_colors = SLT::default_value_of_datatype(SLT::TYPE_VEC4, 2, Hint::HINT_SOURCE_COLOR);
	ASSERT_EQ(vec4_colors.size(), 2);
	EXPECT_EQ(vec4_colors[1], Color(0, 0, 0, 0));
	const PackedColorArray vec3_colors = SLT::default_value_of_datatype(SLT::TYPE_VEC3, 2, Hint::HINT_SOURCE_COLOR);
	ASSERT_EQ(vec3_colors.size(), 2);
	EXPECT_EQ(vec3_colors[0], Color(0, 0, 0, 1));
	EXPECT_EQ(SLT::default_value_of_datatype(SLT::TYPE_VEC4, 0, Hint::HINT_SOURCE_COLOR), Variant(Color(0, 0, 0, 1)));
	EXPECT_EQ(SLT::default_value_of_datatype(SLT::TYPE_VEC3, 0, Hint::HINT_COLOR_CONVERSION_DISABLED).get_type(), Variant::VECTOR3);
	EXPECT_EQ(SLT::default_value_of_datatype(SLT::TYPE_MAT3, 0), Variant(Basis()));
	EXPECT_EQ(PackedFloat32Array(SLT::default_value_of_datatype(SLT::TYPE_MAT2, 2)).size(), 8);
	EXPECT_EQ(SLT::default_value_of_datatype(SLT::TYPE_STRUCT, 0).get_type(), Variant::NIL);
}

TEST(ShaderTypes, UniformPropertyDescriptions) {
	struct Case {
		SLT::DataType type;
		int array_size;
		Hint hint;
		Variant::Type expected_type;
		PropertyHint expected_hint;
		const char *hint_string;
	};
	const Case cases[] = {
		{ SLT::TYPE_INT, 0, Hint::HINT_NONE, Variant::INT, PROPERTY_HINT_RANGE, "-2147483648,2147483647" },
		{ SLT::TYPE_UINT, 0, Hint::HINT_NONE, Variant::INT, PROPERTY_HINT_RANGE, "0,4294967295" },
		{ SLT::TYPE_BOOL, 2, Hint::HINT_NONE, Variant::PACKED_INT32_ARRAY, PROPERTY_HINT_TYPE_STRING, "2/6:On" },
		{ SLT::TYPE_BVEC3, 0, Hint::HINT_NONE, Variant::INT, PROPERTY_HINT_FLAGS, "x,y,z" },
		{ SLT::TYPE_SAMPLER2D, 3, Hint::HINT_NONE, Variant::ARRAY, PROPERTY_HINT_ARRAY_TYPE, "24/17:Texture2D" },
		{ SLT::TYPE_SAMPLERCUBE, 0, Hint::HINT_NONE, Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "TextureLayered" },
		{ SLT::TYPE_VEC3, 0, Hint::HINT_SOURCE_COLOR, Variant::COLOR, PROPERTY_HINT_COLOR_NO_ALPHA, "" },
		{ SLT::TYPE_VEC4, 2, Hint::HINT_SOURCE_COLOR, Variant::PACKED_COLOR_ARRAY, PROPERTY_HINT_NONE, "" },
		{ SLT::TYPE_STRUCT, 0, Hint::HINT_NONE, Variant::NIL, PROPERTY_HINT_NONE, "" },
	};
	for (const Case &c : cases) {
		SLT::ShaderNode::Uniform uniform;
		uniform.type = c.type;
		uniform.array_size = c.array_size;
		uniform.hint = c.hint;
		const PropertyInfo pi = SLT::uniform_property_info(uniform);
		SCOPED_TRACE(c.hint_string);
		EXPECT_EQ(pi.type, c.expected_type);
		EXPECT_EQ(pi.hint, c.expected_hint);
		EXPECT_EQ(shader_types_text(pi.hint_string), c.hint_string);
		EXPECT_EQ(pi.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	}

	SLT::ShaderNode::Uniform ranged;
	ranged.type = SLT::TYPE_FLOAT;
	ranged.hint = Hint::HINT_RANGE;
	ranged.hint_range[0] = -1.0f;
	ranged.hint_range[1] = 2.5f;
	ranged.hint_range[2] = 0.5f;
	EXPECT_EQ(shader_types_text(SLT::uniform_property_info(ranged).hint_string).substr(0, 8), "-1.0,2.5");

	SLT::ShaderNode::Uniform enumerated;
	enumerated.type = SLT::TYPE_INT;
	enumerated.hint = Hint::HINT_ENUM;
	enumerated.hint_enum_names.push_back("A");
	enumerated.hint_enum_names.push_back("B");
	EXPECT_EQ(shader_types_text(SLT::uniform_property_info(enumerated).hint_string), "A,B");
}

namespace {

int shader_builtin_rows_named(const char *p_name) {
	int count = 0;
	for (int i = 0; SLT::builtin_function_table[i].name != nullptr; i++) {
		count += String(SLT::builtin_function_table[i].name) == p_name ? 1 : 0;
	}
	return count;
}

} // namespace

TEST(ShaderBuiltins, FunctionTableRowsAndSideTables) {
	int rows = 0;
	int high_end = 0;
	while (SLT::builtin_function_table[rows].name != nullptr) {
		high_end += SLT::builtin_function_table[rows].high_end_only ? 1 : 0;
		rows++;
	}
	EXPECT_EQ(rows, 751);
	EXPECT_EQ(high_end, 134);
	EXPECT_EQ(SLT::builtin_function_table[751].return_type, SLT::TYPE_VOID);

	const SLT::BuiltinFunctionEntry &first = SLT::builtin_function_table[0];
	EXPECT_STREQ(first.name, "bvec2");
	EXPECT_EQ(first.return_type, SLT::TYPE_BVEC2);
	EXPECT_EQ(first.argument_types[0], SLT::TYPE_BOOL);
	EXPECT_EQ(first.argument_types[1], SLT::TYPE_VOID);
	EXPECT_STREQ(first.argument_names[0], "");
	EXPECT_STREQ(SLT::builtin_function_table[56].name, "mat2");
	EXPECT_EQ(SLT::builtin_function_table[56].argument_types[1], SLT::TYPE_VEC2);
	EXPECT_EQ(SLT::builtin_function_table[126].argument_types[0], SLT::TYPE_MAT3);
	EXPECT_STREQ(SLT::builtin_function_table[664].name, "length");
	EXPECT_EQ(SLT::builtin_function_table[664].tag, SLT::TAG_ARRAY);
	EXPECT_EQ(SLT::builtin_function_table[664].return_type, SLT::TYPE_INT);
	EXPECT_STREQ(SLT::builtin_function_table[750].name, "frexp");
	EXPECT_EQ(SLT::builtin_function_table[750].argument_types[1], SLT::TYPE_IVEC4);
	EXPECT_TRUE(SLT::builtin_function_table[750].high_end_only);

	struct Count {
		const char *name;
		int rows;
	};
	for (const Count &c : { Count{ "min", 21 }, Count{ "texture", 24 }, Count{ "length", 5 }, Count{ "equal", 12 },
				 Count{ "textureGather", 14 }, Count{ "mod", 7 }, Count{ "vec4", 12 } }) {
		EXPECT_EQ(shader_builtin_rows_named(c.name), c.rows) << c.name;
	}

	int out_rows = 0;
	while (SLT::builtin_out_arguments[out_rows].name != nullptr) {
		out_rows++;
	}
	EXPECT_EQ(out_rows, 7);
	EXPECT_STREQ(SLT::builtin_const_arguments[0].name, "textureGather");
	EXPECT_EQ(SLT::builtin_const_arguments[0].arg, 2);
	EXPECT_EQ(SLT::builtin_const_arguments[0].max, 3);
	EXPECT_EQ(SLT::builtin_const_arguments[1].name, nullptr);

	bool query_levels = false;
	int fragment_only = 0;
	for (; SLT::fragment_only_functions[fragment_only] != nullptr; fragment_only++) {
		query_levels |= String(SLT::fragment_only_functions[fragment_only]) == "textureQueryLevels";
	}
	EXPECT_EQ(fragment_only, 10);
	EXPECT_FALSE(query_levels);
}

TEST(ShaderBuiltins, KeywordAndNameListsAppendEachNameOnce) {
	List<String> names;
	names.push_back("existing");
	names.push_back("sin");
	SLT::list_builtin_function_names(&names);
	EXPECT_EQ(names.size(), 2 + 127);
	EXPECT_EQ(shader_types_text(names.front()->get()), "existing");

	List<String> keywords;
	keywords.push_back("first");
	SLT::list_keywords(&keywords);
	HashSet<String> seen;
	int count = 0;
	for (const List<String>::Element *e = keywords.front(); e != nullptr; e = e->next()) {
		const String &k = e->get();
		if (count > 0) {
			EXPECT_FALSE(seen.has(k)) << shader_types_text(k);
		}
		seen.insert(k);
		count++;
	}
	// 95 keywords and 127 names, of which "int", "float" and the other constructor names are keywords too.
	EXPECT_EQ(shader_types_text(keywords.front()->next()->get()), "true");
	EXPECT_TRUE(seen.has("fwidthFine"));
	EXPECT_TRUE(seen.has("repeat_disable"));
}
