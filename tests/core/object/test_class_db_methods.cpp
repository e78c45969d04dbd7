#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"

#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class CdmBase : public Object {
	OVCLASS(CdmBase, Object);

public:
	int64_t base_value() const { return 1; }
	void five(int p_a, int p_b, int p_c, int p_d, int p_e) {}
	int64_t versioned(int64_t p_value) { return p_value; }
	int64_t versioned_old() { return 0; }
	int64_t versioned_older(const String &) { return 0; }
	void taken() {}
	Variant vararg(const Variant **, int, Callable::CallError &) { return Variant(); }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("base_value", &CdmBase::base_value);
		ClassDB::bind_method("five", &CdmBase::five, 3, 4, 5);
		ClassDB::bind_method("versioned", &CdmBase::versioned);
		ClassDB::bind_compatibility_method("versioned", &CdmBase::versioned_old);
		ClassDB::bind_compatibility_method("versioned", &CdmBase::versioned_older);
		ClassDB::bind_method("taken", &CdmBase::taken);
	}
};

class CdmMiddle : public CdmBase {
	OVCLASS(CdmMiddle, CdmBase);

public:
	void middle_only() {}

protected:
	static void _bind_methods() { ClassDB::bind_method("middle_only", &CdmMiddle::middle_only); }
};

class CdmLeaf : public CdmMiddle {
	OVCLASS(CdmLeaf, CdmMiddle);

public:
	void leaf_only() {}

protected:
	static void _bind_methods() { ClassDB::bind_method("leaf_only", &CdmLeaf::leaf_only); }
};

class CdmUnregistered : public Object {
	OVCLASS(CdmUnregistered, Object);

public:
	void nothing() {}
};

[[maybe_unused]] testing::Environment *const cdm_environment = testing::AddGlobalTestEnvironment(
		new BoundMethodCleanup({ "CdmBase", "CdmMiddle", "CdmLeaf" }));

class ClassDBMethodsTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<CdmBase>();
			ClassDB::register_class<CdmMiddle>();
			ClassDB::register_class<CdmLeaf>();
			ClassDB::set_class_enabled("CdmMiddle", false);
		}
	}
	static std::vector<String> names(const List<MethodInfo> &p_list) {
		std::vector<String> result;
		for (const List<MethodInfo>::Element *e = p_list.front(); e != nullptr; e = e->next()) {
			result.push_back(e->get().name);
		}
		return result;
	}
};

TEST_F(ClassDBMethodsTest, BindingRefusesDuplicatesAndUnknownClasses) {
	MethodBind *first = ClassDB::get_method("CdmBase", "taken");
	ASSERT_NE(first, nullptr);
	{
		ErrorCapture errors;
		EXPECT_EQ(ClassDB::bind_method("taken", &CdmBase::taken), nullptr);
		EXPECT_EQ(errors.last().error, "Method/function failed. Returning: nullptr");
		EXPECT_EQ(errors.last().message, "Method already bound 'CdmBase::taken'.");
		EXPECT_EQ(errors.last().function, "bind_methodfi");
	}
	EXPECT_EQ(ClassDB::get_method("CdmBase", "taken"), first);
	{
		ErrorCapture errors;
		MethodInfo info("taken");
		EXPECT_EQ(ClassDB::_bind_vararg_method(create_vararg_method_bind(&CdmBase::vararg, info), "taken",
						  Vector<Variant>(), false),
				nullptr);
		EXPECT_EQ(errors.last().message, "Method already bound: 'CdmBase::taken'.");
	}
	{
		ErrorCapture errors;
		EXPECT_EQ(ClassDB::bind_method("nothing", &CdmUnregistered::nothing), nullptr);
		EXPECT_EQ(errors.last().message, "Couldn't bind method 'nothing' for instance 'CdmUnregistered'.");
		EXPECT_EQ(ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, nullptr, false, "x", nullptr, 0), nullptr);
		EXPECT_EQ(errors.last().error, "Parameter \"p_bind\" is null.");
	}
}

TEST_F(ClassDBMethodsTest, DefaultsFillTheTrailingPositions) {
	MethodInfo info;
	ASSERT_TRUE(ClassDB::get_method_info("CdmBase", "five", &info));
	EXPECT_EQ(info.name, "five");
	ASSERT_EQ(info.arguments.size(), 5);
	ASSERT_EQ(info.default_arguments.size(), 3);
	EXPECT_EQ(int64_t(info.default_arguments[0]), 3);
	EXPECT_EQ(int64_t(info.default_arguments[2]), 5);
	MethodBind *five = ClassDB::get_method("CdmBase", "five");
	EXPECT_FALSE(five->has_default_argument(1));
	EXPECT_EQ(int64_t(five->get_default_argument(2)), 3);
	EXPECT_EQ(int64_t(five->get_default_argument(4)), 5);
	bool valid = false;
	EXPECT_EQ(ClassDB::get_method_argument_count("CdmLeaf", "five", &valid), 5);
	EXPECT_TRUE(valid);
	EXPECT_EQ(ClassDB::get_method_argument_count("CdmLeaf", "five", &valid, true), 0);
	EXPECT_FALSE(valid);
}

TEST_F(ClassDBMethodsTest, CompatibilityBindsKeptInOrder) {
	MethodBind *current = ClassDB::get_method("CdmBase", "versioned");
	ASSERT_NE(current, nullptr);
	EXPECT_EQ(current->get_argument_count(), 1);
	const Vector<uint32_t> hashes = ClassDB::get_method_compatibility_hashes("CdmLeaf", "versioned");
	ASSERT_EQ(hashes.size(), 2);
	EXPECT_NE(hashes[0], hashes[1]);

	bool exists = false;
	bool deprecated = false;
	EXPECT_EQ(ClassDB::get_method_with_compatibility("CdmLeaf", "versioned", current->get_hash(), &exists, &deprecated),
			current);
	EXPECT_TRUE(exists);
	EXPECT_FALSE(deprecated);

	MethodBind *old = ClassDB::get_method_with_compatibility("CdmBase", "versioned", hashes[1], &exists, &deprecated);
	ASSERT_NE(old, nullptr);
	EXPECT_EQ(old->get_argument_type(0), Variant::STRING);
	EXPECT_TRUE(deprecated);

	exists = false;
	deprecated = false;
	EXPECT_EQ(ClassDB::get_method_with_compatibility("CdmBase", "versioned", 12345, &exists, &deprecated), nullptr);
	EXPECT_TRUE(exists);
	EXPECT_FALSE(deprecated);
	const uint64_t high = (uint64_t(1) << 32) | current->get_hash();
	EXPECT_EQ(ClassDB::get_method_with_compatibility("CdmBase", "versioned", high), nullptr);

	List<std::pair<MethodInfo, uint32_t>> with_compatibility;
	ClassDB::get_method_list_with_compatibility("CdmBase", &with_compatibility, true);
	std::vector<uint32_t> listed;
	for (const auto *e = with_compatibility.front(); e != nullptr; e = e->next()) {
		if (e->get().first.name == "versioned") {
			listed.push_back(e->get().second);
		}
	}
	EXPECT_EQ(listed, (std::vector<uint32_t>{ current->get_hash(), hashes[0], hashes[1] }));
}

TEST_F(ClassDBMethodsTest, LookupsWalkTheHierarchyAndListsSkipDisabledClasses) {
	EXPECT_NE(ClassDB::get_method("CdmLeaf", "base_value"), nullptr);
	EXPECT_NE(ClassDB::get_method("CdmLeaf", "middle_only"), nullptr); // get_method ignores disabled
	EXPECT_TRUE(ClassDB::has_method("CdmLeaf", "base_value"));
	EXPECT_FALSE(ClassDB::has_method("CdmLeaf", "base_value", true));
	EXPECT_EQ(ClassDB::get_method("CdmNoSuchClass", "base_value"), nullptr);
	EXPECT_FALSE(ClassDB::get_method_info("CdmLeaf", "middle_only", nullptr));

	List<MethodInfo> methods;
	ClassDB::get_method_list("CdmLeaf", &methods);
	const std::vector<String> listed = names(methods);
	EXPECT_EQ(listed.front(), "leaf_only");
	EXPECT_EQ(std::count(listed.begin(), listed.end(), String("middle_only")), 0);
	EXPECT_EQ(std::count(listed.begin(), listed.end(), String("base_value")), 1);
	EXPECT_EQ(std::count(listed.begin(), listed.end(), String("versioned")), 1);
}

TEST_F(ClassDBMethodsTest, MethodFlagsOnlyOnTheClassItself) {
	{
		ErrorCapture errors;
		ClassDB::set_method_flags("CdmLeaf", "base_value", METHOD_FLAG_NORMAL | METHOD_FLAG_EDITOR);
		EXPECT_EQ(errors.last().error, "Condition \"!check->method_map.has(p_method)\" is true.");
		ClassDB::set_method_flags("CdmNoSuchClass", "base_value", 3);
		EXPECT_EQ(errors.last().error, "Parameter \"check\" is null.");
	}
	MethodBind *bind = ClassDB::get_method("CdmBase", "base_value");
	EXPECT_EQ(bind->get_hint_flags(), 5u);
	ClassDB::set_method_flags("CdmBase", "base_value", METHOD_FLAG_NORMAL | METHOD_FLAG_EDITOR);
	EXPECT_EQ(bind->get_hint_flags(), 7u);
	MethodInfo info = ClassDB::info_from_bind(bind);
	EXPECT_EQ(info.flags, 7u);
	EXPECT_EQ(info.return_val.type, Variant::INT);
	ClassDB::set_method_flags("CdmBase", "base_value", METHOD_FLAGS_DEFAULT);
}

} // namespace

namespace {

TEST_F(ClassDBMethodsTest, VirtualMethodsKeepOnlyCompatibilityHashes) {
	MethodInfo method("_process", PropertyInfo(Variant::FLOAT, "delta"));
	ClassDB::add_virtual_method("CdmBase", method);
	List<MethodInfo> methods;
	ClassDB::get_virtual_methods("CdmBase", &methods);
	EXPECT_EQ(methods.size(), 0);

	ClassDB::add_virtual_compatibility_method("CdmBase", method);
	const Vector<uint32_t> hashes = ClassDB::get_virtual_method_compatibility_hashes("CdmLeaf", "_process");
	ASSERT_EQ(hashes.size(), 1);
	EXPECT_EQ(hashes[0], method.compatibility_hash());

	ErrorCapture errors;
	ClassDB::add_virtual_method("CdmNoSuchClass", method);
	EXPECT_EQ(errors.last().error, "Condition \"!classes.has(p_class)\" is true.");
	EXPECT_EQ(errors.last().message, "Request for nonexistent class 'CdmNoSuchClass'.");
}

} // namespace
