#pragma once

#include "core/io/resource.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/ref_counted.h"
#include "tests/core/object/object_test_access.h"

// A counted class with one stored property, for Object(...) text.
class TextProbe : public RefCounted {
	OVCLASS(TextProbe, RefCounted);

public:
	Variant amount;
	Variant label;

	void set_amount(const Variant &p_value) { amount = p_value; }
	Variant get_amount() const { return amount; }
	void set_label(const Variant &p_value) { label = p_value; }
	Variant get_label() const { return label; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_amount", &TextProbe::set_amount);
		ClassDB::bind_method("get_amount", &TextProbe::get_amount);
		ClassDB::bind_method("set_label", &TextProbe::set_label);
		ClassDB::bind_method("get_label", &TextProbe::get_label);
		ClassDB::add_property("TextProbe", PropertyInfo(Variant::NIL, "amount"), "set_amount", "get_amount");
		ClassDB::add_property("TextProbe", PropertyInfo(Variant::NIL, "label", PROPERTY_HINT_NONE, String(),
										 PROPERTY_USAGE_EDITOR),
				"set_label", "get_label");
	}
};

// A plain (not counted) object class.
class TextPlainProbe : public Object {
	OVCLASS(TextPlainProbe, Object);
};

inline void register_text_probe_classes() {
	ensure_object_model_ready();
	static bool registered = false;
	if (registered) {
		return;
	}
	registered = true;
	ClassDB::register_class<TextProbe>();
	ClassDB::register_class<TextPlainProbe>();
}
