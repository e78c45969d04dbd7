#pragma once

#include "core/object/object_ov_extension.h"
#include "core/object/property_info.h"
#include "script_test_stubs.h"
#include "core/string/string_name.h"

#include <string>
#include <vector>

// A shared log the test hooks append to, so that a test can read the order of calls.
inline std::vector<std::string> &call_log() {
	static std::vector<std::string> log;
	return log;
}

inline std::string log_entry(const char *p_who, int p_what) {
	return std::string(p_who) + ":" + std::to_string(p_what);
}

// A script instance that logs its notifications and knows a few property types.
class RecordingScriptInstance : public ScriptInstanceStub {
public:
	bool *destroyed = nullptr; // Set true by the destructor when given.

	~RecordingScriptInstance() override {
		if (destroyed != nullptr) {
			*destroyed = true;
		}
	}
	void validate_property(PropertyInfo &p_property) const override {
		if (p_property.name == "script_hidden") {
			p_property.usage = PROPERTY_USAGE_NONE;
		}
	}
	Variant::Type get_property_type(const StringName &p_name, bool *r_is_valid) const override {
		Variant::Type type = Variant::NIL;
		if (p_name == "script_dict") {
			type = Variant::DICTIONARY;
		} else if (p_name == "script_int") {
			type = Variant::INT;
		}
		if (r_is_valid != nullptr) {
			*r_is_valid = type != Variant::NIL;
		}
		return type;
	}
	void notification(int p_notification, bool p_reversed) override {
		call_log().push_back(log_entry(p_reversed ? "script_reversed" : "script", p_notification));
	}
};

// An extension class record whose callbacks log, for objects the tests attach it to by hand.
struct RecordingExtension {
	ObjectOVExtension record;
	int freed = 0;

	static void notification2(void *p_instance, int32_t p_what, bool p_reversed) {
		(void)p_instance;
		call_log().push_back(log_entry(p_reversed ? "extension_reversed" : "extension", p_what));
	}
	static void free_instance(void *p_class_userdata, void *p_instance) {
		static_cast<RecordingExtension *>(p_class_userdata)->freed++;
		(void)p_instance;
	}

	RecordingExtension() {
		record.class_userdata = this;
		record.notification2 = &notification2;
		record.free_instance = &free_instance;
	}
};
