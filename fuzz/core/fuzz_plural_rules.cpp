#include "core/math/expression.h"
#include "core/os/atomic_flag.h"
#include "core/os/memory.h"
#include "core/string/plural_rules.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_setget.h"
#include "core/variant/variant_utility.h"
#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>

// Plural-forms headers come from catalogue files: any text must be refused or give rules that
// evaluate every count to some index, without a crash, unbounded recursion or undefined behaviour.
// The first four bytes pick the counts evaluated; the rest is the header.

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Expression::initialize_class();
	PluralRules::initialize_class();
	PluralRules::EQNode::initialize_class();
	fuzz_clean_up_classes_at_exit();
	// Refused headers are reported; the reports are not what is tested here.
	register_variant_constructors();
	register_variant_operators();
	register_utility_functions();
	register_named_members();
	register_keyed_accessors();
	register_variant_methods();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	FuzzByteReader reader(p_data, p_size);
	const int32_t first_count = reader.take<int32_t>();
	const size_t header_offset = p_size < 4 ? p_size : 4;
	const String header(reinterpret_cast<const char *>(p_data + header_offset), int64_t(p_size - header_offset));

	PluralRules *rules = PluralRules::parse(header);
	if (rules == nullptr) {
		return 0;
	}
	const int32_t counts[] = { first_count, 0, 1, 2, 11, -1, INT32_MIN, INT32_MAX, first_count };
	for (int32_t n : counts) {
		(void)rules->evaluate(n);
	}
	(void)rules->get_nplurals();
	memdelete(rules);
	return 0;
}
