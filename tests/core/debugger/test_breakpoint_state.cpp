// The script debugger's state: the breakpoint table, the skip flags, the per-thread step state and
// the hand-offs of breaks and errors to the engine debugger.

#include "core/debugger/breakpoint_state.h"

#include "core/debugger/engine_debugger.h"
#include "core/os/thread.h"
#include "core/string/narrow_string.h"

#include "tests/core/debugger/engine_debugger_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

std::string breakpoint_text(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

// The table as "line:source" texts, lines in table order and sources sorted within a line.
std::vector<std::string> listed_breakpoints(const ScriptDebugger &p_debugger) {
	std::vector<std::string> entries;
	for (const KeyValue<int32_t, HashSet<StringName>> &line : p_debugger.get_breakpoints()) {
		std::vector<std::string> sources;
		for (const StringName &source : line.value) {
			sources.push_back(breakpoint_text(String(source)));
		}
		std::sort(sources.begin(), sources.end());
		for (const std::string &source : sources) {
			entries.push_back(std::to_string(line.key) + ":" + source);
		}
	}
	return entries;
}

class ScriptDebuggerTest : public testing::Test {
protected:
	RecordingEngineDebugger engine_debugger;
	ScriptDebugger *debugger = nullptr;

	void SetUp() override {
		ensure_object_model_ready();
		EngineDebuggerTestAccess::install(&engine_debugger);
		debugger = EngineDebugger::get_script_debugger();
	}
};

TEST_F(ScriptDebuggerTest, TheScriptDebuggerLivesWithTheEngineDebugger) {
	EXPECT_NE(debugger, nullptr);
	EXPECT_TRUE(EngineDebugger::is_active());
	EXPECT_FALSE(debugger->is_skipping_breakpoints());
	EXPECT_FALSE(debugger->is_ignoring_error_breaks());
	EXPECT_TRUE(listed_breakpoints(*debugger).empty());
}

TEST(ScriptDebuggerLifetimeTest, NoEngineDebuggerMeansNoScriptDebugger) {
	EXPECT_EQ(EngineDebugger::get_script_debugger(), nullptr);
	EXPECT_FALSE(EngineDebugger::is_active());
	{
		RecordingEngineDebugger engine_debugger;
		EngineDebuggerTestAccess::install(&engine_debugger);
		EXPECT_TRUE(EngineDebugger::is_active());
	}
	EXPECT_EQ(EngineDebugger::get_singleton(), nullptr);
	EXPECT_EQ(EngineDebugger::get_script_debugger(), nullptr);
}

TEST_F(ScriptDebuggerTest, ALineLastsWhileItHoldsASource) {
	const StringName a("res://a.l");
	const StringName b("res://b.l");
	debugger->insert_breakpoint(10, a);
	debugger->insert_breakpoint(3, a);
	debugger->insert_breakpoint(10, b);
	EXPECT_EQ(listed_breakpoints(*debugger), (std::vector<std::string>{ "10:res://a.l", "10:res://b.l", "3:res://a.l" }));

	debugger->remove_breakpoint(10, a);
	EXPECT_FALSE(debugger->is_breakpoint(10, a));
	EXPECT_TRUE(debugger->is_breakpoint(10, b));
	EXPECT_EQ(listed_breakpoints(*debugger), (std::vector<std::string>{ "10:res://b.l", "3:res://a.l" }));

	debugger->remove_breakpoint(10, b);
	EXPECT_FALSE(debugger->is_breakpoint(10, b));
	EXPECT_EQ(debugger->get_breakpoints().size(), 1u);
	EXPECT_EQ(listed_breakpoints(*debugger), (std::vector<std::string>{ "3:res://a.l" }));
}

TEST_F(ScriptDebuggerTest, APairIsHeldOnceAndAbsentOnesAreIgnored) {
	const StringName a("res://a.l");
	debugger->insert_breakpoint(5, a);
	debugger->insert_breakpoint(5, a);
	debugger->remove_breakpoint(5, a);
	EXPECT_FALSE(debugger->is_breakpoint(5, a));
	EXPECT_TRUE(listed_breakpoints(*debugger).empty());

	debugger->insert_breakpoint(0, a);
	debugger->insert_breakpoint(-4, a);
	debugger->remove_breakpoint(7, a);
	debugger->remove_breakpoint(0, StringName("res://other.l"));
	EXPECT_EQ(listed_breakpoints(*debugger), (std::vector<std::string>{ "0:res://a.l", "-4:res://a.l" }));
	EXPECT_TRUE(debugger->is_breakpoint(0, a));
	EXPECT_TRUE(debugger->is_breakpoint(-4, a));
	EXPECT_FALSE(debugger->is_breakpoint(4, a));

	debugger->clear_breakpoints();
	debugger->clear_breakpoints();
	for (const int32_t line : { 0, -1, -4, 1, 2147483647 }) {
		EXPECT_FALSE(debugger->is_breakpoint(line, a)) << line;
	}
}

// Lines 4096 apart share the lock-free filter in front of the table; each still answers for itself.
TEST_F(ScriptDebuggerTest, LinesThatShareAFilterGroupStayApart) {
	const StringName a("res://a.l");
	const StringName b("res://b.l");
	for (const int32_t line : { 10, 4106, -4086 }) {
		debugger->insert_breakpoint(line, a);
	}
	EXPECT_FALSE(debugger->is_breakpoint(8202, a));
	EXPECT_FALSE(debugger->is_breakpoint(4106, b));
	debugger->remove_breakpoint(10, a);
	EXPECT_FALSE(debugger->is_breakpoint(10, a));
	EXPECT_TRUE(debugger->is_breakpoint(4106, a));
	EXPECT_TRUE(debugger->is_breakpoint(-4086, a));
	debugger->remove_breakpoint(4106, a);
	debugger->remove_breakpoint(-4086, a);
	for (const int32_t line : { 10, 4106, -4086 }) {
		EXPECT_FALSE(debugger->is_breakpoint(line, a)) << line;
	}
	debugger->insert_breakpoint(4106, b);
	EXPECT_TRUE(debugger->is_breakpoint(4106, b));
	debugger->clear_breakpoints();
	EXPECT_FALSE(debugger->is_breakpoint(4106, b));
	debugger->insert_breakpoint(10, b);
	EXPECT_TRUE(debugger->is_breakpoint(10, b));
}

TEST_F(ScriptDebuggerTest, FlagsAndSourceNamesAreKeptAsGiven) {
	debugger->set_skip_breakpoints(true);
	debugger->set_ignore_error_breaks(true);
	EXPECT_TRUE(debugger->is_skipping_breakpoints());
	EXPECT_TRUE(debugger->is_ignoring_error_breaks());
	debugger->set_skip_breakpoints(false);
	EXPECT_FALSE(debugger->is_skipping_breakpoints());
	EXPECT_TRUE(debugger->is_ignoring_error_breaks());

	EXPECT_EQ(breakpoint_text(debugger->breakpoint_find_source("res://x.l")), "res://x.l");
	EXPECT_EQ(breakpoint_text(debugger->breakpoint_find_source("")), "");
}

TEST_F(ScriptDebuggerTest, ANewThreadStartsWithItsOwnStepState) {
	ScriptLanguageStub language;
	debugger->set_lines_left(5);
	debugger->set_depth(2);
	debugger->set_break_language(&language);

	struct Seen {
		ScriptDebugger *debugger;
		int32_t lines_left = 0;
		int32_t depth = 0;
		ScriptLanguage *language = nullptr;
		int64_t stack_size = -1;
	} seen{ debugger };
	seen.language = &language; // Overwritten by what the thread reads.
	Thread thread;
	thread.start(
			[](void *p_seen) {
				Seen *seen = static_cast<Seen *>(p_seen);
				seen->lines_left = seen->debugger->get_lines_left();
				seen->depth = seen->debugger->get_depth();
				seen->language = seen->debugger->get_break_language();
				seen->stack_size = seen->debugger->get_error_stack_info().size();
				seen->debugger->set_lines_left(9);
			},
			&seen);
	thread.wait_to_finish();
	EXPECT_EQ(seen.lines_left, -1);
	EXPECT_EQ(seen.depth, -1);
	EXPECT_EQ(seen.language, nullptr);
	EXPECT_EQ(seen.stack_size, 0);
	// What the other thread set stayed there.
	EXPECT_EQ(debugger->get_lines_left(), 5);
	EXPECT_EQ(debugger->get_depth(), 2);
	EXPECT_EQ(debugger->get_break_language(), &language);
	debugger->set_lines_left(-1);
	debugger->set_depth(-1);
	debugger->set_break_language(nullptr);
}

TEST_F(ScriptDebuggerTest, TheErrorStackIsVisibleDuringSendErrorOnly) {
	Vector<ScriptDebugger::StackInfo> stack;
	stack.push_back({ "res://a.l", "_ready", 3 });
	stack.push_back({ "res://main.l", "main", 9 });
	EXPECT_TRUE(debugger->get_error_stack_info().is_empty());

	debugger->send_error("f", "f.cpp", 12, "Failed.", "Because.", true, ERROR_TYPE_SCRIPT, stack);
	EXPECT_TRUE(debugger->get_error_stack_info().is_empty());
	debugger->send_error("g", "g.cpp", 1, "Also.", "", false, ERROR_TYPE_WARNING, Vector<ScriptDebugger::StackInfo>());

	ASSERT_EQ(engine_debugger.errors.size(), 2);
	const RecordingEngineDebugger::ErrorRecord &first = engine_debugger.errors[0];
	EXPECT_EQ(breakpoint_text(first.function), "f");
	EXPECT_EQ(breakpoint_text(first.file), "f.cpp");
	EXPECT_EQ(first.line, 12);
	EXPECT_EQ(breakpoint_text(first.error), "Failed.");
	EXPECT_EQ(breakpoint_text(first.description), "Because.");
	EXPECT_TRUE(first.editor_notify);
	EXPECT_EQ(first.kind, ERROR_TYPE_SCRIPT);
	// The copy taken during the call keeps its entries.
	ASSERT_EQ(first.error_stack.size(), 2);
	EXPECT_EQ(breakpoint_text(first.error_stack[0].function), "_ready");
	EXPECT_EQ(breakpoint_text(first.error_stack[1].file), "res://main.l");
	EXPECT_EQ(first.error_stack[1].line, 9);

	EXPECT_EQ(engine_debugger.errors[1].kind, ERROR_TYPE_WARNING);
	EXPECT_TRUE(engine_debugger.errors[1].error_stack.is_empty());
}

// An engine debugger whose first break breaks again on the same thread, with another language that
// it changes during the inner break.
class NestingEngineDebugger : public RecordingEngineDebugger {
public:
	ScriptLanguage *inner_language = nullptr;
	ScriptLanguage *changed_language = nullptr;
	int depth = 0;

	void debug(bool p_can_continue, bool p_is_error_breakpoint) override {
		RecordingEngineDebugger::debug(p_can_continue, p_is_error_breakpoint);
		depth++;
		if (depth == 1) {
			get_script_debugger()->debug(inner_language, false, true);
		} else {
			get_script_debugger()->set_break_language(changed_language);
		}
		depth--;
	}
};

TEST(ScriptDebuggerBreakTest, DebugRestoresTheBreakLanguageAlsoWhenNested) {
	ensure_object_model_ready();
	NestingEngineDebugger engine_debugger;
	EngineDebuggerTestAccess::install(&engine_debugger);
	ScriptDebugger *debugger = EngineDebugger::get_script_debugger();
	ScriptLanguageStub before("before", "b", "B");
	ScriptLanguageStub outer("outer", "o", "O");
	ScriptLanguageStub inner("inner", "i", "I");
	ScriptLanguageStub changed("changed", "c", "C");
	engine_debugger.inner_language = &inner;
	engine_debugger.changed_language = &changed;

	debugger->set_break_language(&before);
	debugger->debug(&outer);
	EXPECT_EQ(debugger->get_break_language(), &before);

	ASSERT_EQ(engine_debugger.breaks.size(), 2);
	EXPECT_EQ(engine_debugger.breaks[0].break_language, &outer);
	EXPECT_TRUE(engine_debugger.breaks[0].can_continue);
	EXPECT_FALSE(engine_debugger.breaks[0].is_error_breakpoint);
	EXPECT_EQ(engine_debugger.breaks[1].break_language, &inner);
	EXPECT_FALSE(engine_debugger.breaks[1].can_continue);
	EXPECT_TRUE(engine_debugger.breaks[1].is_error_breakpoint);
	debugger->set_break_language(nullptr);
}

TEST_F(ScriptDebuggerTest, ScriptThreadsTestTheTableWhileItChanges) {
	const StringName source("res://hot.l");
	std::atomic<bool> running{ true };
	struct Reader {
		ScriptDebugger *debugger;
		const StringName *source;
		std::atomic<bool> *running;
		int64_t hits = 0;
	};
	Reader readers[3] = { { debugger, &source, &running }, { debugger, &source, &running },
		{ debugger, &source, &running } };
	Thread threads[3];
	for (int i = 0; i < 3; i++) {
		threads[i].start(
				[](void *p_reader) {
					Reader *reader = static_cast<Reader *>(p_reader);
					while (reader->running->load()) {
						for (int32_t line = 0; line < 64; line++) {
							reader->hits += reader->debugger->is_breakpoint(line, *reader->source) ? 1 : 0;
						}
					}
				},
				&readers[i]);
	}
	for (int round = 0; round < 2000; round++) {
		debugger->insert_breakpoint(round % 64, source);
		debugger->insert_breakpoint(round % 64, StringName("res://other.l"));
		debugger->remove_breakpoint((round + 32) % 64, source);
		if (round % 500 == 0) {
			debugger->clear_breakpoints();
		}
	}
	running.store(false);
	for (Thread &thread : threads) {
		thread.wait_to_finish();
	}
	debugger->clear_breakpoints();
	EXPECT_FALSE(debugger->is_breakpoint(1, source));
}

} // namespace
