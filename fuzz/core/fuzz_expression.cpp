#include "core/math/expression.h"
#include "core/object/ref_counted.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_setget.h"
#include "core/variant/variant_utility.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstring>

// Expression text comes from scripts, consoles and the remote debugger: any text must parse or be
// refused, and a parsed tree must run or fail, without a crash, a stack overflow or undefined
// behaviour. Runs as an outside caller would: fixed inputs, no base object, constant calls only.

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Expression::initialize_class();
	fuzz_clean_up_classes_at_exit();
	// Refused text is reported; the reports are not what is tested here.
	register_variant_constructors();
	register_variant_operators();
	register_utility_functions();
	register_named_members();
	register_keyed_accessors();
	register_variant_methods();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	const String text(reinterpret_cast<const char *>(p_data), int64_t(p_size));
	// weakref registers object classes, which this process never tears down; randomize reads the
	// clock; range may ask for more memory than a fuzzer grants. None is the expression's to guard.
	if (text.contains("weakref") || text.contains("randomize") || text.contains("range")) {
		return 0;
	}

	Vector<String> names;
	names.push_back("a");
	names.push_back("b");
	Array inputs;
	inputs.push_back(int64_t(3));
	inputs.push_back("text");

	Ref<Expression> expression;
	expression.instantiate();
	if (expression->parse(text, names) == OK) {
		const Variant value = expression->execute(inputs, nullptr, false, true);
		(void)value;
		// A tree runs any number of times.
		expression->execute(inputs, nullptr, false, true);
	}
	return 0;
}
