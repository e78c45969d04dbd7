#pragma once

#include "core/object/method_bind.h"

#include "tests/core/object/object_test_access.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// The class database keeps its binds until its teardown; this gives back the binds of test classes
// once every test has run.
class BoundMethodCleanup : public testing::Environment {
	std::vector<const char *> classes;

public:
	explicit BoundMethodCleanup(std::initializer_list<const char *> p_classes) :
			classes(p_classes) {}

	void TearDown() override {
		for (const char *name : classes) {
			ClassDB::ClassInfo *info = ClassDBTestAccess::class_info(name);
			if (info == nullptr) {
				continue;
			}
			for (KeyValue<StringName, MethodBind *> &entry : info->method_map) {
				memdelete(entry.value);
			}
			info->method_map.clear();
			for (KeyValue<StringName, LocalVector<MethodBind *>> &entry : info->compatibility_method_map) {
				for (MethodBind *bind : entry.value) {
					memdelete(bind);
				}
			}
			info->compatibility_method_map.clear();
			// The accessors point at the binds just freed.
			info->property_setget.clear();
		}
	}
};
