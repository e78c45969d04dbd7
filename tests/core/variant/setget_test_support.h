#pragma once

#include "core/variant/variant_setget.h"

#include <gtest/gtest.h>

// Gives each test freshly registered member tables and leaves them registered afterwards, as start-up
// left them for the tests that follow. Indexed and keyed entries are set as wholes, so registering
// them again is harmless.
class SetGetFixture : public testing::Test {
protected:
	void SetUp() override { reset_tables(); }
	void TearDown() override { reset_tables(); }

private:
	static void reset_tables() {
		unregister_members();
		register_variant_setters_getters();
	}
};
