#include "core/variant/variant_stringify.h"

#include "core/io/json.h"
#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/object.h"
#include "core/reporting/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/text_builder.h"
#include "core/string/ustring.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_text_writer.h"

#include <cstring>
#include <utility>

namespace {

constexpr int STRINGIFY_MAX_RECURSION = 100;

// One printing call may visit this many elements in all. Containers that share elements print them
// once per path, so nested sharing (an array holding itself twice) grows exponentially with depth;
// past the limit the containers not yet entered print as placeholders.
constexpr int64_t WORK_LIMIT = int64_t(1) << 22;
// A depth report costs far more than printing one element, and truncated branches of a container that
// holds itself several times can number in the millions: each report counts as this many elements.
constexpr int64_t REPORT_WORK = int64_t(1) << 12;

const char *const ARRAY_PLACEHOLDER = "[...]";
const char *const DICTIONARY_PLACEHOLDER = "{ ... }";

String object_text(const Variant &p_value) {
	Object *stored = p_value;
	if (stored == nullptr) {
		return String("<Object#null>");
	}
	// A reference-counted object is kept alive by the value itself.
	if (p_value.holds_ref_counted_object()) {
		return stored->to_string();
	}
	Object *live = p_value.get_live_object();
	if (live == nullptr) {
		return String("<Freed Object>");
	}
	return live->to_string();
}

// The text of a value that holds no container.
String scalar_text(const Variant &p_value) {
	switch (p_value.get_type()) {
		case Variant::NIL:
			return String("<null>");
		case Variant::BOOL:
			return String(bool(p_value) ? "true" : "false");
		case Variant::INT:
			return String::num_int64(int64_t(p_value));
		case Variant::FLOAT:
			return String::real_to_text(double(p_value), true);
		case Variant::STRING:
			return String(p_value);
		case Variant::VECTOR2:
			return String(Vector2(p_value));
		case Variant::VECTOR2I:
			return String(Vector2i(p_value));
		case Variant::RECT2:
			return String(Rect2(p_value));
		case Variant::RECT2I:
			return String(Rect2i(p_value));
		case Variant::VECTOR3:
			return String(Vector3(p_value));
		case Variant::VECTOR3I:
			return String(Vector3i(p_value));
		case Variant::TRANSFORM2D:
			return String(Transform2D(p_value));
		case Variant::VECTOR4:
			return String(Vector4(p_value));
		case Variant::VECTOR4I:
			return String(Vector4i(p_value));
		case Variant::PLANE:
			return String(Plane(p_value));
		case Variant::QUATERNION:
			return String(Quaternion(p_value));
		case Variant::AABB:
			return String(AABB(p_value));
		case Variant::BASIS:
			return String(Basis(p_value));
		case Variant::TRANSFORM3D:
			return String(Transform3D(p_value));
		case Variant::PROJECTION:
			return String(Projection(p_value));
		case Variant::COLOR:
			return String(Color(p_value));
		case Variant::STRING_NAME:
			return String(StringName(p_value));
		case Variant::NODE_PATH:
			return String(NodePath(p_value));
		case Variant::RID:
			return "RID(" + String::num_uint64(RID(p_value).get_id()) + ")";
		case Variant::OBJECT:
			return object_text(p_value);
		case Variant::CALLABLE:
			return String(Callable(p_value));
		case Variant::SIGNAL:
			return String(Signal(p_value));
		default:
			// Containers never come here; a number that is no type has an empty name.
			return "<" + Variant::get_type_name(p_value.get_type()) + ">";
	}
}

void report_depth(const char *p_error, const char *p_message) {
	report_error("stringify", __FILE__, __LINE__, p_error, p_message);
}

// Prints one value into one growing text. Containers append their elements straight into it, so
// nested containers cost their own text once, not once per enclosing level.
class StringifyWriter {
	TextBuilder out;
	int64_t work = 0;
	bool work_limit_reported = false;

	void append_ascii(const char *p_text) { out.append_ascii(p_text, int64_t(strlen(p_text))); }

	void append_int(int64_t p_value) {
		char digits[24];
		int count = 0;
		// Through unsigned arithmetic so that the most negative value has a magnitude too.
		uint64_t magnitude = p_value < 0 ? 0 - uint64_t(p_value) : uint64_t(p_value);
		do {
			digits[sizeof(digits) - 1 - count++] = char('0' + magnitude % 10);
			magnitude /= 10;
		} while (magnitude != 0);
		if (p_value < 0) {
			digits[sizeof(digits) - 1 - count++] = '-';
		}
		out.append_ascii(digits + sizeof(digits) - count, count);
	}

	void append_quoted(const char *p_prefix, const String &p_text) {
		append_ascii(p_prefix);
		out.append('"');
		out.append(p_text.c_escape());
		out.append('"');
	}

	// Whether one more container may be entered; false (reported once) when the call has done its
	// share of work.
	bool may_enter_container() {
		if (work < WORK_LIMIT) {
			return true;
		}
		if (!work_limit_reported) {
			work_limit_reported = true;
			report_error("stringify", __FILE__, __LINE__, "Condition \"work >= WORK_LIMIT\" is true.",
					"Too many nested elements to print: the remaining containers print as placeholders.");
		}
		return false;
	}

	template <class T>
	void write_packed_value(const Variant &p_value, int p_recursion_count) {
		if (!may_enter_container()) {
			append_ascii(ARRAY_PLACEHOLDER);
			return;
		}
		// The converted vector shares the buffer, which stays as it is while it is printed.
		write_packed(Vector<T>(p_value), p_recursion_count);
	}

public:
	void write_value(const Variant &p_value, int p_recursion_count) {
		switch (p_value.get_type()) {
			case Variant::INT:
				append_int(int64_t(p_value));
				break;
			case Variant::ARRAY:
				write_array_value(p_value, p_recursion_count);
				break;
			case Variant::DICTIONARY:
				write_dictionary_value(p_value, p_recursion_count);
				break;
			case Variant::PACKED_BYTE_ARRAY:
				write_packed_value<uint8_t>(p_value, p_recursion_count);
				break;
			case Variant::PACKED_INT32_ARRAY:
				write_packed_value<int32_t>(p_value, p_recursion_count);
				break;
			case Variant::PACKED_INT64_ARRAY:
				write_packed_value<int64_t>(p_value, p_recursion_count);
				break;
			case Variant::PACKED_FLOAT32_ARRAY:
				write_packed_value<float>(p_value, p_recursion_count);
				break;
			case Variant::PACKED_FLOAT64_ARRAY:
				write_packed_value<double>(p_value, p_recursion_count);
				break;
			case Variant::PACKED_STRING_ARRAY:
				write_packed_value<String>(p_value, p_recursion_count);
				break;
			case Variant::PACKED_VECTOR2_ARRAY:
				write_packed_value<Vector2>(p_value, p_recursion_count);
				break;
			case Variant::PACKED_VECTOR3_ARRAY:
				write_packed_value<Vector3>(p_value, p_recursion_count);
				break;
			case Variant::PACKED_COLOR_ARRAY:
				write_packed_value<Color>(p_value, p_recursion_count);
				break;
			case Variant::PACKED_VECTOR4_ARRAY:
				write_packed_value<Vector4>(p_value, p_recursion_count);
				break;
			default:
				out.append(scalar_text(p_value));
				break;
		}
	}

	void write_element(const Variant &p_value, int p_recursion_count) {
		work++;
		switch (p_value.get_type()) {
			case Variant::STRING:
				append_quoted("", String(p_value));
				break;
			case Variant::STRING_NAME:
				append_quoted("&", String(StringName(p_value)));
				break;
			case Variant::NODE_PATH:
				append_quoted("^", String(NodePath(p_value)));
				break;
			default:
				write_value(p_value, p_recursion_count);
				break;
		}
	}

	void write_array_value(const Array &p_array, int p_recursion_count) {
		if (p_recursion_count > STRINGIFY_MAX_RECURSION) {
			report_depth("Condition \"recursion_count > 100\" is true. Returning: \"[...]\"",
					"Maximum array recursion reached!");
			work += REPORT_WORK;
			append_ascii(ARRAY_PLACEHOLDER);
			return;
		}
		if (!may_enter_container()) {
			append_ascii(ARRAY_PLACEHOLDER);
			return;
		}
		write_array(p_array, p_recursion_count + 1);
	}

	void write_array(const Array &p_array, int p_recursion_count) {
		out.append('[');
		// Printing an object runs its own code, which may change the array: the size is read again
		// for every element and each element is printed from a copy.
		for (int32_t i = 0; i < p_array.size(); i++) {
			if (i > 0) {
				out.append_ascii(", ", 2);
			}
			const Variant element = p_array[i];
			write_element(element, p_recursion_count);
		}
		out.append(']');
	}

	void write_dictionary_value(const Dictionary &p_dictionary, int p_recursion_count) {
		if (p_recursion_count > STRINGIFY_MAX_RECURSION) {
			report_depth("Condition \"recursion_count > 100\" is true. Returning: \"{ ... }\"",
					"Maximum dictionary recursion reached!");
			work += REPORT_WORK;
			append_ascii(DICTIONARY_PLACEHOLDER);
			return;
		}
		if (!may_enter_container()) {
			append_ascii(DICTIONARY_PLACEHOLDER);
			return;
		}
		// The entries are copied first: printing an object may change the dictionary.
		LocalVector<std::pair<Variant, Variant>> entries;
		entries.reserve(uint32_t(p_dictionary.size()));
		for (Dictionary::ConstIterator it = p_dictionary.begin(); it != p_dictionary.end(); ++it) {
			entries.push_back(std::pair<Variant, Variant>(it.key(), it.value()));
		}
		append_ascii("{ ");
		for (uint32_t i = 0; i < entries.size(); i++) {
			if (i > 0) {
				out.append_ascii(", ", 2);
			}
			write_element(entries[i].first, p_recursion_count + 1);
			out.append_ascii(": ", 2);
			write_element(entries[i].second, p_recursion_count + 1);
		}
		append_ascii(" }");
	}

	template <class T>
	void write_packed(const Vector<T> &p_array, int p_recursion_count) {
		out.append('[');
		const int64_t count = p_array.size();
		const T *elements = p_array.ptr();
		for (int64_t i = 0; i < count; i++) {
			if (i > 0) {
				out.append_ascii(", ", 2);
			}
			write_element(Variant(elements[i]), p_recursion_count);
		}
		out.append(']');
	}

	String finish() { return out.finish(); }
};

template <class T>
String packed_text(const Vector<T> &p_array, int p_recursion_count) {
	StringifyWriter writer;
	writer.write_packed(p_array, p_recursion_count);
	return writer.finish();
}

} // namespace

String Variant::stringify(int p_recursion_count) const {
	switch (type) {
		case STRING:
			return *_payload_as<String>();
		case ARRAY:
		case DICTIONARY:
		case PACKED_BYTE_ARRAY:
		case PACKED_INT32_ARRAY:
		case PACKED_INT64_ARRAY:
		case PACKED_FLOAT32_ARRAY:
		case PACKED_FLOAT64_ARRAY:
		case PACKED_STRING_ARRAY:
		case PACKED_VECTOR2_ARRAY:
		case PACKED_VECTOR3_ARRAY:
		case PACKED_COLOR_ARRAY:
		case PACKED_VECTOR4_ARRAY: {
			StringifyWriter writer;
			writer.write_value(*this, p_recursion_count);
			return writer.finish();
		}
		default:
			return scalar_text(*this);
	}
}

Variant::operator String() const {
	return stringify(0);
}

String Variant::to_constructor_text() const {
	String text;
	VariantTextWriter::write_to_text(*this, text, nullptr, nullptr, true);
	return text;
}

String Variant::to_json_text() const {
	return JSON::stringify(*this, String(), true, false);
}

String stringify_element(const Variant &p_value, int p_recursion_count) {
	StringifyWriter writer;
	writer.write_element(p_value, p_recursion_count);
	return writer.finish();
}

String stringify_array(const Array &p_array, int p_recursion_count) {
	StringifyWriter writer;
	writer.write_array(p_array, p_recursion_count);
	return writer.finish();
}

String stringify_packed_array(const PackedByteArray &p_array, int p_recursion_count) {
	return packed_text(p_array, p_recursion_count);
}

String stringify_packed_array(const PackedInt32Array &p_array, int p_recursion_count) {
	return packed_text(p_array, p_recursion_count);
}

String stringify_packed_array(const PackedInt64Array &p_array, int p_recursion_count) {
	return packed_text(p_array, p_recursion_count);
}

String stringify_packed_array(const PackedFloat32Array &p_array, int p_recursion_count) {
	return packed_text(p_array, p_recursion_count);
}

String stringify_packed_array(const PackedFloat64Array &p_array, int p_recursion_count) {
	return packed_text(p_array, p_recursion_count);
}

String stringify_packed_array(const PackedStringArray &p_array, int p_recursion_count) {
	return packed_text(p_array, p_recursion_count);
}

String stringify_packed_array(const PackedVector2Array &p_array, int p_recursion_count) {
	return packed_text(p_array, p_recursion_count);
}

String stringify_packed_array(const PackedVector3Array &p_array, int p_recursion_count) {
	return packed_text(p_array, p_recursion_count);
}

String stringify_packed_array(const PackedColorArray &p_array, int p_recursion_count) {
	return packed_text(p_array, p_recursion_count);
}

String stringify_packed_array(const PackedVector4Array &p_array, int p_recursion_count) {
	return packed_text(p_array, p_recursion_count);
}
