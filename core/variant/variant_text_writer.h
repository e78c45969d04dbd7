#pragma once

#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"

class Resource;
class Variant;

// Writes any value in the engine's text form, the form VariantParser reads back. The compatible
// variant writes negative infinity as "inf_neg" and byte arrays as numbers; the standard one writes
// "-inf" and Base64.
class VariantTextWriter {
public:
	// Receives the text piece by piece, in output order; the returned code is not looked at.
	using StoreTextFunc = Error (*)(void *p_user_data, const String &p_piece);
	// The text that stands for a resource, or an empty String to let the writer choose its own form.
	using ResourceToTextFunc = String (*)(void *p_user_data, const Ref<Resource> &p_resource);

	// Containers and objects nested deeper than this are written empty, with a report.
	static constexpr int MAX_RECURSION_DEPTH = 100;

	// ERR_BUG when the value's type is unknown; nested results are not passed up.
	static Error write(const Variant &p_value, StoreTextFunc p_store, void *p_store_data,
			ResourceToTextFunc p_resource_to_text, void *p_resource_data, int p_depth = 0, bool p_compatible = false);
	// Replaces r_text with the whole text of the value.
	static Error write_to_text(const Variant &p_value, String &r_text, ResourceToTextFunc p_resource_to_text = nullptr,
			void *p_resource_data = nullptr, bool p_compatible = false);
	// A StoreTextFunc appending to the String that p_user_data points to.
	static Error append_to_text(void *p_user_data, const String &p_piece);
	// Resource("path"), or Resource("uid://...", "path") when the path has a recorded id.
	static String resource_reference_text(const String &p_path);
};
