#include "core/config/engine.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object_ov_extension.h"
#include "core/variant/array.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

// Counts its instances; "level" is stored, "scratch" is neither stored nor edited.
class CdxConcrete : public Object {
	OVCLASS(CdxConcrete, Object);

public:
	static inline int created = 0;
	int64_t level = 3;

	void set_level(int64_t p_level) { level = p_level; }
	int64_t get_level() const { return level; }
	CdxConcrete() { created++; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_level", &CdxConcrete::set_level);
		ClassDB::bind_method("get_level", &CdxConcrete::get_level);
		ClassDB::add_property("CdxConcrete", PropertyInfo(Variant::INT, "level"), "set_level", "get_level");
		ClassDB::add_property("CdxConcrete", PropertyInfo(Variant::INT, "scratch", PROPERTY_HINT_NONE, String(), 0),
				"set_level", "get_level");
	}
};

class CdxAbstract : public Object {
	OVCLASS(CdxAbstract, Object);
};

class CdxHidden : public CdxConcrete {
	OVCLASS(CdxHidden, CdxConcrete);
};

class CdxHiddenChild : public CdxHidden {
	OVCLASS(CdxHiddenChild, CdxHidden);
};

// An extension record with its type record made under the parent's.
struct ExtensionClass {
	ObjectOVExtension record;

	ExtensionClass(const char *p_name, const char *p_parent) {
		record.class_name = p_name;
		record.parent_class_name = p_parent;
		record.create_ovtype();
	}
};

class ClassDBExtensionsTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<CdxConcrete>();
			ClassDB::register_abstract_class<CdxAbstract>();
			ClassDB::register_internal_class<CdxHidden>();
			ClassDB::register_internal_class<CdxHiddenChild>();
		}
	}
};

TEST_F(ClassDBExtensionsTest, RegistrationRaisesExposureToTheFirstExposedAncestor) {
	ExtensionClass hidden_leaf("CdxExtExposed", "CdxHiddenChild");
	hidden_leaf.record.is_exposed = true;
	hidden_leaf.record.editor_class = true;
	ClassDB::register_extension_class(&hidden_leaf.record);
	EXPECT_TRUE(ClassDB::is_class_exposed("CdxHiddenChild"));
	EXPECT_TRUE(ClassDB::is_class_exposed("CdxHidden"));
	EXPECT_EQ(ClassDB::get_api_type("CdxExtExposed"), ClassDB::API_EDITOR_EXTENSION);
	EXPECT_TRUE(ClassDB::is_extension_class("CdxExtExposed"));
	ClassDB::unregister_extension_class("CdxExtExposed");
	EXPECT_FALSE(ClassDB::class_exists("CdxExtExposed"));

	ErrorCapture errors;
	ClassDB::unregister_extension_class("CdxExtExposed");
	EXPECT_TRUE(errors.has_error("Parameter \"c\" is null.", "unregister_extension_class"));
	EXPECT_EQ(errors.last().message, "Class 'CdxExtExposed' does not exist.");
}

TEST_F(ClassDBExtensionsTest, CreatorsComeThroughExtensionClassesOnly) {
	ErrorCapture errors;
	ExtensionClass on_abstract("CdxExtOnAbstract", "CdxAbstract");
	ClassDB::register_extension_class(&on_abstract.record);
	EXPECT_TRUE(errors.has_error("Parameter \"concrete_ancestor->creation_func\" is null.", "register_extension_class"));
	EXPECT_EQ(errors.last().message, "Extension class 'CdxExtOnAbstract' cannot extend native abstract class 'CdxAbstract'.");
	EXPECT_FALSE(ClassDB::class_exists("CdxExtOnAbstract"));

	ExtensionClass abstract_base("CdxExtAbstract", "CdxConcrete");
	abstract_base.record.is_abstract = true;
	ClassDB::register_extension_class(&abstract_base.record);
	ClassDBTestAccess::class_info("CdxExtAbstract");
	EXPECT_EQ(ClassDBTestAccess::class_info("CdxExtAbstract")->creation_func, nullptr);
	EXPECT_FALSE(ClassDB::can_instantiate("CdxExtAbstract"));

	ExtensionClass concrete("CdxExtConcrete", "CdxExtAbstract");
	ClassDB::register_extension_class(&concrete.record);
	EXPECT_EQ(ClassDBTestAccess::class_info("CdxExtConcrete")->creation_func,
			ClassDBTestAccess::class_info("CdxConcrete")->creation_func);
	EXPECT_EQ(ClassDB::get_api_type("CdxExtConcrete"), ClassDB::API_EXTENSION);

	errors.clear();
	ExtensionClass again("CdxExtConcrete", "CdxConcrete");
	ClassDB::register_extension_class(&again.record);
	EXPECT_TRUE(errors.has_error("Condition \"classes.has(p_extension->class_name)\" is true.", "register_extension_class"));
	EXPECT_EQ(errors.last().message, "Class already registered: 'CdxExtConcrete'.");
	EXPECT_EQ(ClassDBTestAccess::class_info("CdxExtConcrete")->ovextension, &concrete.record);
	ExtensionClass orphan("CdxExtOrphan", "NoSuchParent");
	ClassDB::register_extension_class(&orphan.record);
	EXPECT_EQ(errors.last().message, "Parent class name for extension class not found: 'NoSuchParent'.");

	ClassDB::unregister_extension_class("CdxExtConcrete");
	ClassDB::unregister_extension_class("CdxExtAbstract");
}

TEST_F(ClassDBExtensionsTest, UnregisteringDestroysOrdinaryAndCompatibilityBinds) {
	ExtensionClass extension("CdxExtBinds", "CdxConcrete");
	ClassDB::register_extension_class(&extension.record);
	MethodBind *bind = create_method_bind(&CdxConcrete::get_level);
	bind->set_instance_class("CdxExtBinds");
	bind->set_name("level_now");
	ClassDB::bind_method_custom("CdxExtBinds", bind);
	MethodBind *old = create_method_bind(&CdxConcrete::set_level);
	old->set_instance_class("CdxExtBinds");
	old->set_name("level_now");
	ClassDB::_bind_method_custom("CdxExtBinds", old, true);
	// Both go with the class; the sanitizer's leak check sees any that stays.
	ClassDB::unregister_extension_class("CdxExtBinds", true);
	EXPECT_FALSE(ClassDB::class_exists("CdxExtBinds"));
}

TEST_F(ClassDBExtensionsTest, DefaultValuesComeFromOneInstancePerClass) {
	ClassDB::cleanup_defaults();
	ClassDB::set_property_default_value("CdxConcrete", "preset", 11);
	const int before = CdxConcrete::created;
	bool valid = false;
	EXPECT_EQ(int64_t(ClassDB::get_property_default_value("CdxConcrete", "level", &valid)), 3);
	EXPECT_TRUE(valid);
	EXPECT_EQ(int64_t(ClassDB::get_property_default_value("CdxConcrete", "preset", &valid)), 11);
	ClassDB::get_property_default_value("CdxConcrete", "scratch", &valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(CdxConcrete::created, before + 1);

	ClassDB::cleanup_defaults();
	ClassDB::get_property_default_value("CdxConcrete", "level", &valid);
	EXPECT_EQ(CdxConcrete::created, before + 2);

	ClassDB::get_property_default_value("CdxAbstract", "anything", &valid);
	EXPECT_FALSE(valid);
}

TEST_F(ClassDBExtensionsTest, ASingletonIsReadAndKept) {
	CdxConcrete *singleton = memnew(CdxConcrete);
	singleton->level = 40;
	{
		Engine engine;
		engine.add_singleton(Engine::Singleton("CdxConcrete", singleton));
		ClassDB::cleanup_defaults();
		const int before = CdxConcrete::created;
		ErrorCapture errors;
		EXPECT_EQ(int64_t(ClassDB::get_property_default_value("CdxConcrete", "level")), 40);
		EXPECT_EQ(CdxConcrete::created, before);
		// A class without a registered singleton is asked silently and made as usual.
		ClassDB::get_property_default_value("CdxAbstract", "anything");
		EXPECT_TRUE(errors.empty());
	}
	ClassDB::cleanup_defaults();
	memdelete(singleton);
}

TEST_F(ClassDBExtensionsTest, ResourceExtensionsNativeStructsAndTheDefaultArray) {
	ClassDB::add_resource_base_extension("cdxres", "CdxConcrete");
	ClassDB::add_resource_base_extension("cdxres", "CdxHidden");
	ClassDB::add_resource_extension("cdxhid", "CdxHidden");
	EXPECT_TRUE(ClassDB::is_resource_extension("cdxres"));
	List<String> for_hidden;
	ClassDB::get_extensions_for_type("CdxHidden", &for_hidden);
	ASSERT_EQ(for_hidden.size(), 2);
	EXPECT_EQ(for_hidden.front()->get(), "cdxres");
	List<String> for_abstract;
	ClassDB::get_extensions_for_type("CdxAbstract", &for_abstract);
	EXPECT_EQ(for_abstract.size(), 0);

	ClassDB::register_native_struct("CdxStruct", "uint64_t id = 0", 8);
	ClassDB::register_native_struct("CdxStruct", "uint32_t a;uint32_t b", 16);
	EXPECT_EQ(ClassDB::get_native_struct_size("CdxStruct"), 16u);
	EXPECT_EQ(ClassDB::get_native_struct_code("CdxStruct"), "uint32_t a;uint32_t b");
	ErrorCapture errors;
	EXPECT_EQ(ClassDB::get_native_struct_size("CdxMissing"), 0u);
	EXPECT_TRUE(errors.has_error("Condition \"!native_structs.has(p_name)\" is true. Returning: 0", "get_native_struct_size"));
	EXPECT_EQ(ClassDB::get_native_struct_code("CdxMissing"), String());
	EXPECT_TRUE(errors.has_error("Condition \"!native_structs.has(p_name)\" is true. Returning: String()",
			"get_native_struct_code"));

	EXPECT_TRUE(ClassDB::is_default_array_arg(ClassDB::default_array_arg()));
	const Array copy = ClassDB::default_array_arg();
	EXPECT_TRUE(ClassDB::is_shared_default_array(copy));
	EXPECT_FALSE(ClassDB::is_default_array_arg(Array()));
	EXPECT_TRUE(ClassDB::default_array_arg().is_read_only());

	EXPECT_FALSE(ClassDB::is_class_runtime("CdxConcrete"));
	EXPECT_FALSE(ClassDB::is_class_reloadable("CdxConcrete"));
	EXPECT_FALSE(ClassDB::is_class_reloadable("CdxNothing"));
	EXPECT_TRUE(errors.has_error("Parameter \"ti\" is null.", "is_class_reloadable"));
	EXPECT_EQ(errors.last().message, "Cannot get class 'CdxNothing'.");

	Object *hidden = ClassDB::instantiate_allow_unexposed("CdxHiddenChild");
	ASSERT_NE(hidden, nullptr);
	memdelete(hidden);
}

} // namespace
