// The constant tables and the name-holding destructor slots once the interned names are shut down:
// nothing touches the released name entries. Runs in its own process.

#include "core/object/object_id.h"
#include "core/string/string_name.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_destruct.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

TEST(IsolatedBuiltinConstantShutdown, NamesAreLeftAloneAfterShutdown) {
	register_variant_destructors();
	ASSERT_EQ(Variant::get_constants_count_for_type(Variant::COLOR), 146);

	alignas(StringName) unsigned char raw_name[sizeof(StringName)];
	alignas(Signal) unsigned char raw_signal[sizeof(Signal)];
	{
		const StringName held("held by a raw value");
		new (raw_name) StringName(held);
		new (raw_signal) Signal(ObjectID(uint64_t(42)), held);
	}
	unsigned char name_bytes[sizeof(StringName)];
	unsigned char signal_bytes[sizeof(Signal)];
	memcpy(name_bytes, raw_name, sizeof(name_bytes));
	memcpy(signal_bytes, raw_signal, sizeof(signal_bytes));

	StringName::teardown();

	ErrorCapture errors;
	// The entries behind these names are gone; the sanitizer sees any access to them.
	unregister_variant_methods();
	EXPECT_EQ(Variant::get_constants_count_for_type(Variant::COLOR), 0);
	EXPECT_EQ(Variant::get_constants_count_for_type(Variant::TRANSFORM3D), 0);
	Variant::get_ptr_destructor(Variant::STRING_NAME)(raw_name);
	Variant::get_ptr_destructor(Variant::SIGNAL)(raw_signal);
	EXPECT_EQ(memcmp(name_bytes, raw_name, sizeof(name_bytes)), 0);
	EXPECT_EQ(memcmp(signal_bytes, raw_signal, sizeof(signal_bytes)), 0);
	// A second tear-down finds nothing to release.
	unregister_variant_methods();
	EXPECT_EQ(errors.count(), 0u);
}
