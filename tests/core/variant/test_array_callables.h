#pragma once

#include "core/os/memory.h"
#include "core/string/ustring.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include "tests/support/error_capture.h"

#include <functional>
#include <string>

// Kept in a namespace of their own: other suites have helpers of the same names.
namespace array_callables {

// A callable running a test's own function, with no object behind it.
class FunctionCallable : public CallableCustom {
public:
	using Function = std::function<Variant(const Variant **, int, Callable::CallError &)>;

private:
	Function function;

	static bool equal(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a == p_b; }
	static bool less(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a < p_b; }

public:
	explicit FunctionCallable(Function p_function) :
			function(std::move(p_function)) {}

	uint32_t hash() const override { return 1; }
	String get_as_text() const override { return "test_function"; }
	CompareEqualFunc get_equal_comparator() const override { return &equal; }
	CompareLessFunc get_less_comparator() const override { return &less; }
	ObjectID get_object() const override { return ObjectID(); }
	bool is_valid() const override { return true; }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override {
		r_call_error.error = Callable::CallError::CALL_OK;
		r_return_value = function(p_arguments, p_argcount, r_call_error);
	}
};

inline Callable function_callable(FunctionCallable::Function p_function) {
	return Callable(memnew(FunctionCallable(std::move(p_function))));
}

// A callable of one argument.
template <class F>
Callable unary(F p_function) {
	return function_callable([p_function](const Variant **p_args, int, Callable::CallError &) -> Variant {
		return p_function(*p_args[0]);
	});
}

// A callable of two arguments.
template <class F>
Callable binary(F p_function) {
	return function_callable([p_function](const Variant **p_args, int, Callable::CallError &) -> Variant {
		return p_function(*p_args[0], *p_args[1]);
	});
}

// A callable whose every call fails as with a wrong argument count.
inline Callable failing_callable() {
	return function_callable([](const Variant **, int, Callable::CallError &r_error) -> Variant {
		r_error.error = Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS;
		r_error.expected = 0;
		return Variant();
	});
}

inline bool has_message(const ErrorCapture &p_errors, const std::string &p_message,
		const std::string &p_function = std::string()) {
	for (const CapturedError &report : p_errors.reports()) {
		if (report.message == p_message && (p_function.empty() || report.function == p_function)) {
			return true;
		}
	}
	return false;
}

inline bool has_message_prefix(const ErrorCapture &p_errors, const std::string &p_prefix) {
	for (const CapturedError &report : p_errors.reports()) {
		if (report.message.compare(0, p_prefix.size(), p_prefix) == 0 || report.error.compare(0, p_prefix.size(), p_prefix) == 0) {
			return true;
		}
	}
	return false;
}

} // namespace array_callables
