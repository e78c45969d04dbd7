#pragma once

#include "core/object/script_language.h"
#include "core/string/ustring.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"
#include "servers/audio/register_audio_types.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// A script instance whose methods are test functions, standing for a script that extends an audio
// class and implements only those methods; every call is logged by name.
class AudioScriptInstance : public ScriptInstanceStub {
public:
	typedef std::function<Variant(const Variant **p_args, int p_count)> Method;

	std::map<std::string, Method> methods;
	std::vector<std::string> calls;

	void validate_property(PropertyInfo &) const override {}
	Variant::Type get_property_type(const StringName &, bool *r_is_valid) const override {
		if (r_is_valid != nullptr) {
			*r_is_valid = false;
		}
		return Variant::NIL;
	}
	void notification(int, bool) override {}
	bool has_method(const StringName &p_method) const override { return methods.count(name_of(p_method)) > 0; }
	Variant callp(const StringName &p_method, const Variant **p_args, int p_count, Callable::CallError &r_error) override {
		const auto found = methods.find(name_of(p_method));
		if (found == methods.end()) {
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		calls.push_back(found->first);
		r_error.error = Callable::CallError::CALL_OK;
		return found->second(p_args, p_count);
	}

private:
	static std::string name_of(const StringName &p_name) { return String(p_name).to_utf8_bytes().get_data(); }
};

inline void ensure_audio_classes_registered() {
	ensure_object_model_ready();
	register_audio_types();
}
