#include "core/string/vformat.h"
#include "core/variant/variant_op_forms.h"

// "%" with a text on the left: the text is a format for String::sprintf and the right operand its one
// value, or, for an Array, its list of values.

namespace {

// The values handed to the formatter: the right operand alone, or an Array's elements in place.
class FormatArguments {
	Variant single;
	const Variant *values = &single;
	uint64_t count = 1;

public:
	void set_single(const Variant &p_value) { single = p_value; }
	void set_elements(const Array &p_array) {
		int64_t element_count = 0;
		values = p_array.elements_view(element_count);
		count = values == nullptr ? 0 : uint64_t(element_count);
	}
	Span<Variant> span() const { return Span<Variant>(values, count); }
};

const String &format_text(const String &p_format) {
	return p_format;
}

String format_text(const StringName &p_format) {
	return String(p_format);
}

// The arguments from a right operand held in a Variant. A freed object is an Object value without
// an object.
template <class T>
void arguments_of_value(const Variant &p_right, FormatArguments &r_arguments) {
	if constexpr (std::is_same_v<T, Array>) {
		r_arguments.set_elements(*VariantOpAccess::get<Array>(&p_right));
	} else if constexpr (std::is_same_v<T, ObjectOperand>) {
		r_arguments.set_single(Variant(p_right.get_live_object()));
	} else {
		r_arguments.set_single(p_right);
	}
}

// The arguments from a bare right operand.
template <class T>
void arguments_of_raw(const void *p_right, FormatArguments &r_arguments) {
	if constexpr (std::is_same_v<T, NilOperand>) {
		r_arguments.set_single(Variant());
	} else if constexpr (std::is_same_v<T, Array>) {
		r_arguments.set_elements(*static_cast<const Array *>(p_right));
	} else if constexpr (std::is_same_v<T, ObjectOperand>) {
		const Object *const *object = static_cast<const Object *const *>(p_right);
		r_arguments.set_single(Variant(object != nullptr ? *object : nullptr));
	} else {
		r_arguments.set_single(Variant(*static_cast<const T *>(p_right)));
	}
}

template <class F, class T>
struct StringFormatForms {
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		FormatArguments arguments;
		arguments_of_value<T>(p_right, arguments);
		bool error = true;
		const String text = format_text(*VariantOpAccess::get<F>(&p_left)).sprintf(arguments.span(), &error);
		r_ret = text;
		r_valid = !error;
	}

	// A failure leaves the format unformatted and is reported, as the form has no flag.
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		FormatArguments arguments;
		arguments_of_value<T>(*p_right, arguments);
		bool error = true;
		const String format = format_text(*VariantOpAccess::get<F>(p_left));
		const String text = format.sprintf(arguments.span(), &error);
		String &result = *VariantOpAccess::get<String>(r_ret);
		if (error) {
			result = format;
			report_error("validated_evaluate", __FILE__, __LINE__, "Method/function failed.",
					vformat("String formatting error: %s.", text));
			return;
		}
		result = text;
	}

	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		FormatArguments arguments;
		arguments_of_raw<T>(p_right, arguments);
		*static_cast<String *>(r_ret) = format_text(*static_cast<const F *>(p_left)).sprintf(arguments.span());
	}

	static void register_under() {
		register_operator_evaluator(Variant::OP_MODULE, VariantOpAccess::type_of<F>(), VariantOpAccess::type_of<T>(),
				Variant::STRING, evaluate, validated_evaluate, ptr_evaluate);
	}
};

template <class F, class... T>
void register_formats() {
	(StringFormatForms<F, T>::register_under(), ...);
}

template <class F>
void register_formats_of() {
	register_formats<F, NilOperand, bool, int64_t, double, String, Vector2, Vector2i, Rect2, Rect2i, Vector3, Vector3i,
			Transform2D, Vector4, Vector4i, Plane, Quaternion, ::AABB, Basis, Transform3D, Projection, Color, StringName,
			NodePath, ::RID, ObjectOperand, Callable, Signal, Dictionary, Array, PackedByteArray, PackedInt32Array,
			PackedInt64Array, PackedFloat32Array, PackedFloat64Array, PackedStringArray, PackedVector2Array,
			PackedVector3Array, PackedColorArray, PackedVector4Array>();
}

} // namespace

void register_string_format_operators() {
	register_formats_of<String>();
	register_formats_of<StringName>();
}
