#pragma once

#include "core/variant/variant_setget.h"

#include <gtest/gtest.h>

// Registers the member tables for one test and empties the named ones afterwards, as start-up and
// shutdown do.
class SetGetFixture : public testing::Test {
protected:
	void SetUp() override {
		unregister_members();
		register_named_members();
	}
	void TearDown() override { unregister_members(); }
};
