// Property paths through an object's properties into the members of their values: components of
// vectors and transforms, dictionary keys and array elements, each level written back.

#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Value-typed and container properties, each counting the writes it receives.
class OppProbe : public Object {
	OVCLASS(OppProbe, Object);

public:
	Vector2 position;
	Transform3D transform;
	Array items;
	int position_sets = 0;
	int transform_sets = 0;
	int items_sets = 0;

	void set_position(const Vector2 &p_position) {
		position = p_position;
		position_sets++;
	}
	Vector2 get_position() const { return position; }
	void set_transform(const Transform3D &p_transform) {
		transform = p_transform;
		transform_sets++;
	}
	Transform3D get_transform() const { return transform; }
	void set_items(const Array &p_items) {
		items = p_items;
		items_sets++;
	}
	Array get_items() const { return items; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_position", &OppProbe::set_position);
		ClassDB::bind_method("get_position", &OppProbe::get_position);
		ClassDB::bind_method("set_transform", &OppProbe::set_transform);
		ClassDB::bind_method("get_transform", &OppProbe::get_transform);
		ClassDB::bind_method("set_items", &OppProbe::set_items);
		ClassDB::bind_method("get_items", &OppProbe::get_items);
		ClassDB::add_property("OppProbe", PropertyInfo(Variant::VECTOR2, "position"), "set_position", "get_position");
		ClassDB::add_property("OppProbe", PropertyInfo(Variant::TRANSFORM3D, "transform"), "set_transform",
				"get_transform");
		ClassDB::add_property("OppProbe", PropertyInfo(Variant::ARRAY, "items"), "set_items", "get_items");
	}
};

Vector<StringName> property_path(std::initializer_list<const char *> p_names) {
	Vector<StringName> path;
	for (const char *name : p_names) {
		path.push_back(StringName(name));
	}
	return path;
}

class ObjectPropertyPathsTest : public testing::Test {
protected:
	OppProbe *probe = nullptr;

	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<OppProbe>();
		}
	}
	void SetUp() override {
		probe = memnew(OppProbe);
		probe->position = Vector2(1, 2);
		probe->transform.origin = Vector3(4, 5, 6);
		Dictionary second;
		second["name"] = "old";
		probe->items = Array{ Variant(10), Variant(second) };
	}
	void TearDown() override { memdelete(probe); }
};

TEST_F(ObjectPropertyPathsTest, AComponentOfAValuePropertyIsReadAndWrittenBack) {
	const Vector<StringName> path = property_path({ "position", "x" });
	bool valid = false;
	EXPECT_EQ(double(probe->get_indexed(path, &valid)), 1.0);
	EXPECT_TRUE(valid);

	valid = false;
	probe->set_indexed(path, 5.0, &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(probe->position, Vector2(5, 2));
	// The copy was changed and written back with one set.
	EXPECT_EQ(probe->position_sets, 1);
	EXPECT_EQ(double(probe->get_indexed(path)), 5.0);
}

TEST_F(ObjectPropertyPathsTest, ThreeLevelPathsWriteEveryLevelBack) {
	const Vector<StringName> path = property_path({ "transform", "origin", "y" });
	bool valid = false;
	EXPECT_EQ(double(probe->get_indexed(path, &valid)), 5.0);
	EXPECT_TRUE(valid);
	probe->set_indexed(path, -7.5, &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(probe->transform.origin, Vector3(4, -7.5f, 6));
	EXPECT_EQ(probe->transform_sets, 1);

	// A dictionary inside an array property: the element by its index, then the key.
	const Vector<StringName> name_path = property_path({ "items", "1", "name" });
	EXPECT_EQ(String(probe->get_indexed(name_path, &valid)), "old");
	EXPECT_TRUE(valid);
	probe->set_indexed(name_path, "new", &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(String(Dictionary(probe->items[1])["name"]), "new");
	EXPECT_EQ(probe->items_sets, 1);
	EXPECT_EQ(int64_t(probe->get_indexed(property_path({ "items", "0" }))), 10);
}

TEST_F(ObjectPropertyPathsTest, InvalidPathsReportInvalidAndChangeNothing) {
	const std::initializer_list<const char *> invalid_paths[] = {
		{ "position", "z" },
		{ "transform", "origin", "w" },
		{ "items", "5", "name" },
		{ "items", "-9" },
		{ "items", "first" },
		{ "absent", "x" },
	};
	for (const std::initializer_list<const char *> &names : invalid_paths) {
		const Vector<StringName> path = property_path(names);
		std::string trace;
		for (const char *name : names) {
			trace += std::string(name) + ":";
		}
		SCOPED_TRACE(trace);
		ErrorCapture errors;
		bool valid = true;
		probe->get_indexed(path, &valid);
		EXPECT_FALSE(valid);
		valid = true;
		probe->set_indexed(path, 3, &valid);
		EXPECT_FALSE(valid);
	}
	EXPECT_EQ(probe->position, Vector2(1, 2));
	EXPECT_EQ(probe->transform.origin, Vector3(4, 5, 6));
	EXPECT_EQ(probe->items.size(), 2);
	EXPECT_EQ(String(Dictionary(probe->items[1])["name"]), "old");
	EXPECT_EQ(probe->position_sets + probe->transform_sets + probe->items_sets, 0);
}

} // namespace
