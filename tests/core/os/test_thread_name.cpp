#include "core/os/thread.h"

#include <gtest/gtest.h>

// Naming needs String; until core/string/ustring.h is in the tree this test is skipped.
#if __has_include("core/string/ustring.h")

#include "core/string/ustring.h"

namespace {

// What the installed hook saw; read only after the naming thread was waited for.
struct NamingSeen {
	bool name_matched = false;
	Thread::ID caller_id = Thread::UNASSIGNED_ID;
};

NamingSeen naming_seen;

Error refuse_name(const String &p_name) {
	naming_seen.name_matched = p_name == "io worker";
	naming_seen.caller_id = Thread::get_caller_id();
	return ERR_INVALID_PARAMETER;
}

} // namespace

TEST(ThreadName, ComesFromThePlatformHookOnTheNamingThread) {
	EXPECT_EQ(Thread::set_name(String("io worker")), ERR_UNAVAILABLE); // No hook installed.

	Thread::PlatformFunctions functions;
	functions.set_name = refuse_name;
	Thread::set_platform_functions(functions);
	Error result = OK;
	Thread thread;
	const Thread::ID id = thread.start(
			[](void *p_result) { *static_cast<Error *>(p_result) = Thread::set_name(String("io worker")); }, &result);
	thread.wait_to_finish();
	Thread::set_platform_functions(Thread::PlatformFunctions());

	EXPECT_EQ(result, ERR_INVALID_PARAMETER); // The hook's own code, unchanged.
	EXPECT_TRUE(naming_seen.name_matched);
	EXPECT_EQ(naming_seen.caller_id, id);
}

#else

TEST(ThreadName, ComesFromThePlatformHookOnTheNamingThread) {
	GTEST_SKIP() << "String is not in the tree yet";
}

#endif
