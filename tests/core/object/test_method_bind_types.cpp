#include "core/object/method_bind_typed.h"

#include <gtest/gtest.h>

namespace {

struct Painter {
	enum Layer {
		LAYER_BACK = 1,
		LAYER_FRONT = 2,
		LAYER_TOP = 4,
	};
};

} // namespace

OV_BIND_ENUM(Painter::Layer)

namespace {

class MbtPiece : public RefCounted {
	OVCLASS(MbtPiece, RefCounted);
};

class MbtBoard : public Object {
	OVCLASS(MbtBoard, Object);

public:
	int64_t layers = 0;
	Array pieces;
	Object *required = reinterpret_cast<Object *>(1);

	void set_layers(BitField<Painter::Layer> p_layers) { layers = p_layers; }
	BitField<Painter::Layer> get_layers() const { return layers; }
	void set_pieces(const TypedArray<MbtPiece> &p_pieces) { pieces = p_pieces; }
	void set_names(const TypedArray<String> &p_names) { pieces = p_names; }
	TypedArray<Dictionary> get_rows() const { return TypedArray<Dictionary>(); }
	void take_required(RequiredParam<MbtPiece> p_piece) { required = p_piece.ptr(); }
};

class MethodBindTypesTest : public testing::Test {
protected:
	MbtBoard *board = nullptr;

	void SetUp() override { board = memnew(MbtBoard); }
	void TearDown() override { memdelete(board); }

	Variant call_one(MethodBind *p_bind, const Variant &p_arg) {
		const Variant *args[] = { &p_arg };
		Callable::CallError error;
		Variant result = p_bind->call(board, args, 1, error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
		memdelete(p_bind);
		return result;
	}
};

TEST_F(MethodBindTypesTest, Descriptions) {
	struct Case {
		MethodBind *bind;
		int index;
		PropertyInfo expected;
	};
	const Case cases[] = {
		{ create_method_bind(&MbtBoard::set_layers), 0,
				PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(), 518, "Painter.Layer") },
		{ create_method_bind(&MbtBoard::get_layers), -1,
				PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(), 518, "Painter.Layer") },
		{ create_method_bind(&MbtBoard::set_pieces), 0,
				PropertyInfo(Variant::ARRAY, String(), PROPERTY_HINT_ARRAY_TYPE, "MbtPiece", 6) },
		{ create_method_bind(&MbtBoard::get_rows), -1,
				PropertyInfo(Variant::ARRAY, String(), PROPERTY_HINT_ARRAY_TYPE, "Dictionary", 6) },
		{ create_method_bind(&MbtBoard::take_required), 0,
				PropertyInfo(Variant::OBJECT, String(), PROPERTY_HINT_NONE, String(), 6, "MbtPiece") },
	};
	for (const Case &c : cases) {
		const PropertyInfo described = c.index < 0 ? c.bind->get_return_info() : c.bind->get_argument_info(c.index);
		EXPECT_EQ(described.type, c.expected.type);
		EXPECT_EQ(described.hint, c.expected.hint);
		EXPECT_EQ(described.hint_string, c.expected.hint_string);
		EXPECT_EQ(described.usage, c.expected.usage);
		EXPECT_EQ(described.class_name, c.expected.class_name);
		EXPECT_EQ(c.bind->get_argument_type(c.index), c.expected.type);
		memdelete(c.bind);
	}
}

TEST_F(MethodBindTypesTest, BitFieldsTravelAsIntegers) {
	call_one(create_method_bind(&MbtBoard::set_layers), Variant(Painter::LAYER_BACK | Painter::LAYER_TOP));
	EXPECT_EQ(board->layers, 5);
	EXPECT_TRUE(BitField<Painter::Layer>(board->layers).has_flag(Painter::LAYER_TOP));
	EXPECT_FALSE(BitField<Painter::Layer>(board->layers).has_flag(Painter::LAYER_FRONT));

	MethodBind *get = create_method_bind(&MbtBoard::get_layers);
	int64_t out = 0;
	get->ptrcall(board, nullptr, &out);
	EXPECT_EQ(out, 5);
	memdelete(get);
}

TEST_F(MethodBindTypesTest, TypedArraysShareWhenAlreadyTypedAndConvertOtherwise) {
	TypedArray<String> names;
	names.push_back("a");
	call_one(create_method_bind(&MbtBoard::set_names), Variant(names));
	EXPECT_TRUE(board->pieces.shares_data_with(names));

	Array plain;
	plain.push_back(StringName("b"));
	call_one(create_method_bind(&MbtBoard::set_names), Variant(plain));
	EXPECT_FALSE(board->pieces.shares_data_with(plain));
	EXPECT_EQ(board->pieces.get_typed_builtin(), uint32_t(Variant::STRING));
	ASSERT_EQ(board->pieces.size(), 1);
	EXPECT_EQ(board->pieces[0].get_type(), Variant::STRING);

	MethodBind *set_pieces = create_method_bind(&MbtBoard::set_pieces);
	Array empty;
	const void *args[] = { &empty };
	set_pieces->ptrcall(board, args, nullptr);
	EXPECT_EQ(board->pieces.get_typed_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(board->pieces.get_typed_class_name(), StringName("MbtPiece"));
	memdelete(set_pieces);

	Variant rows = call_one(create_method_bind(&MbtBoard::get_rows), Variant());
	EXPECT_EQ(Array(rows).get_typed_builtin(), uint32_t(Variant::DICTIONARY));
}

TEST_F(MethodBindTypesTest, RequiredParamsTakeNoReferenceAndNullForWrongObjects) {
	Ref<MbtPiece> piece;
	piece.instantiate();
	const int count = piece->get_reference_count();
	call_one(create_method_bind(&MbtBoard::take_required), Variant(piece));
	EXPECT_EQ(board->required, piece.ptr());
	EXPECT_EQ(piece->get_reference_count(), count);

	call_one(create_method_bind(&MbtBoard::take_required), Variant(board));
	EXPECT_EQ(board->required, nullptr);
}

} // namespace
