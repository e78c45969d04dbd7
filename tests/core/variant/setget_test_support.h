#pragma once

#include "core/variant/variant_setget.h"

#include <gtest/gtest.h>

// Registers the member tables for one test and empties the named ones afterwards, as start-up and
// shutdown do. Indexed and keyed entries are set as wholes, so registering them again is harmless.
class SetGetFixture : public testing::Test {
protected:
	void SetUp() override {
		unregister_members();
		register_variant_setters_getters();
	}
	void TearDown() override { unregister_variant_setters_getters(); }
};
