#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object_db.h"
#include "core/object/ovtype.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class ShutdownProbe : public Object {
	OVCLASS(ShutdownProbe, Object);

public:
	int64_t value = 2;
	int64_t get_value() const { return value; }
	void set_value(int64_t p_value) { value = p_value; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("get_value", &ShutdownProbe::get_value);
		ClassDB::bind_method("set_value", &ShutdownProbe::set_value);
		ClassDB::add_property("ShutdownProbe", PropertyInfo(Variant::INT, "value"), "set_value", "get_value");
	}
};

// The engine's shutdown order, in a process of its own: default values, then the object table, then
// the class database (binds and type records), then the names.
TEST(IsolatedObjectModelShutdown, TearsDownInOrder) {
	ensure_object_model_ready();
	ClassDB::register_class<ShutdownProbe>();
	EXPECT_EQ(int64_t(ClassDB::get_property_default_value("ShutdownProbe", "value")), 2);
	ClassDB::register_native_struct("ShutdownStruct", "uint8_t flag", 1);

	// A record released by hand before the teardown is skipped with a warning; the others still go.
	static OVType *released_early = memnew(OVType(nullptr, StringName("ReleasedEarly")));
	autorelease_type_record(&released_early);
	memdelete(released_early);
	released_early = nullptr;

	ErrorCapture errors;
	ClassDB::cleanup_defaults();
	ObjectDB::cleanup();
	EXPECT_EQ(errors.count(), 0);
	ClassDB::cleanup();
	ASSERT_EQ(errors.count(), 1);
	EXPECT_EQ(errors.last().error, "OVType in autorelease pool was cleaned up before being auto-released. Ignoring.");
	EXPECT_FALSE(ClassDB::class_exists("Object"));
	EXPECT_FALSE(ClassDB::class_exists("ShutdownProbe"));
	List<StringName> structs;
	ClassDB::get_native_struct_list(&structs);
	EXPECT_EQ(structs.size(), 0);
	StringName::teardown();
}

} // namespace
