#pragma once

#include "core/math/a_star.h"
#include "core/math/a_star_grid_2d.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/object_ov_extension.h"
#include "core/object/script_language.h"
#include "tests/core/object/script_test_stubs.h"
#include "core/string/narrow_string.h"

#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/bound_method_call.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

// Registers the A* classes once for the whole test run; their binds go at the end of the run.
inline void register_a_star_classes() {
	ensure_object_model_ready();
	static bool registered = false;
	if (!registered) {
		registered = true;
		static testing::Environment *const cleanup =
				testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "AStar3D", "AStar2D", "AStarGrid2D" }));
		(void)cleanup;
		ClassDB::register_class<AStar3D>();
		ClassDB::register_class<AStar2D>();
		ClassDB::register_class<AStarGrid2D>();
	}
}

// Calls a bound method as a script would, through its bind; the call must succeed.
// A test-double script instance whose methods are test functions; a name in `failing` is a method
// whose calls fail. Every call is logged as "name(arg,arg)".
class CostScriptInstance : public ScriptInstanceStub {
public:
	typedef std::function<Variant(const Variant **p_args, int p_count)> Method;

	std::map<std::string, Method> methods;
	std::set<std::string> failing;
	std::vector<std::string> log;

	void validate_property(PropertyInfo &) const override {}
	Variant::Type get_property_type(const StringName &, bool *r_is_valid) const override {
		if (r_is_valid != nullptr) {
			*r_is_valid = false;
		}
		return Variant::NIL;
	}
	void notification(int, bool) override {}

	bool has_method(const StringName &p_method) const override {
		const std::string name = narrow(p_method);
		return methods.count(name) > 0 || failing.count(name) > 0;
	}

	Variant callp(const StringName &p_method, const Variant **p_args, int p_count,
			Callable::CallError &r_error) override {
		const std::string name = narrow(p_method);
		std::string entry = name + "(";
		for (int i = 0; i < p_count; i++) {
			entry += (i > 0 ? "," : "") + narrow(String(*p_args[i]));
		}
		log.push_back(entry + ")");
		const auto found = methods.find(name);
		if (found == methods.end()) {
			r_error.error = failing.count(name) > 0 ? Callable::CallError::CALL_ERROR_INVALID_ARGUMENT
													: Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		r_error.error = Callable::CallError::CALL_OK;
		return found->second(p_args, p_count);
	}

	int count(const std::string &p_entry) const {
		int found = 0;
		for (const std::string &entry : log) {
			found += entry == p_entry ? 1 : 0;
		}
		return found;
	}

private:
	static std::string narrow(const String &p_text) { return p_text.to_utf8_bytes().get_data(); }
};

// An extension class implemented natively in the test: its record answers virtual look-ups with
// functions in the raw calling form, and counts the look-ups.
struct CostExtension {
	ObjectOVExtension record;
	std::map<std::string, void *> implementations;
	std::vector<std::string> lookups;
	std::vector<uint32_t> hashes;

	static void *get_virtual(void *p_class_userdata, const StringName *p_name, uint32_t p_hash) {
		CostExtension *self = static_cast<CostExtension *>(p_class_userdata);
		const std::string name = String(*p_name).to_utf8_bytes().get_data();
		self->lookups.push_back(name);
		self->hashes.push_back(p_hash);
		const auto found = self->implementations.find(name);
		return found == self->implementations.end() ? nullptr : found->second;
	}

	CostExtension() {
		record.class_userdata = this;
		record.get_virtual = &get_virtual;
	}
	// Makes `p_object` an instance of this class; the instance pointer is the object itself.
	void attach(Object *p_object) { ObjectTestAccess::set_extension(p_object, &record, p_object); }
};
