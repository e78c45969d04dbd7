#include "core/os/atomic_flag.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"

#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string print_utf8_of(const String &p_string) {
	return bytes_of(p_string.to_utf8_bytes());
}

// One line as a print handler received it.
struct PrintedLine {
	std::string text;
	bool error = false;
	bool rich = false;

	bool operator==(const PrintedLine &p_other) const {
		return text == p_other.text && error == p_other.error && rich == p_other.rich;
	}
};

void PrintTo(const PrintedLine &p_line, std::ostream *p_out) {
	*p_out << '"' << p_line.text << '"' << (p_line.error ? " error" : "") << (p_line.rich ? " rich" : "");
}

// Records every line the print handlers are told of while it is added.
class PrintCapture {
	PrintHandlerRecord record;

	static void handle(void *p_user_data, const String &p_string, bool p_error, bool p_rich) {
		static_cast<PrintCapture *>(p_user_data)->lines.push_back({ print_utf8_of(p_string), p_error, p_rich });
	}

public:
	std::vector<PrintedLine> lines;

	PrintCapture() {
		record.callback = handle;
		record.user_data = this;
		add_print_handler(&record);
	}
	~PrintCapture() { remove_print_handler(&record); }
	PrintCapture(const PrintCapture &) = delete;
	PrintCapture &operator=(const PrintCapture &) = delete;
};

// What reached standard output and standard error while `p_action` ran.
struct StreamOutput {
	std::string out;
	std::string err;
};

template <class F>
StreamOutput streams_of(F p_action) {
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	p_action();
	StreamOutput written;
	written.err = testing::internal::GetCapturedStderr();
	written.out = testing::internal::GetCapturedStdout();
	return written;
}

// Clears the readiness flag for one scope, as before start-up or after shut-down.
struct OutputNotReady {
	OutputNotReady() { output_ready.clear(); }
	~OutputNotReady() { output_ready.set(); }
};

// Turns a switch off for one scope.
struct SwitchOff {
	AtomicFlag &flag;
	explicit SwitchOff(AtomicFlag &p_flag) :
			flag(p_flag) { flag.clear(); }
	~SwitchOff() { flag.set(); }
};

} // namespace

TEST(PrintStringRichText, ConvertsTagsToAnsiSequences) {
	struct Case {
		const char *rich;
		const char *ansi;
	};
	const Case cases[] = {
		{ "[b]Hi[/b]", "\033[1mHi\033[22m\033[0m" },
		{ "[foo]x", "[foo]x\033[0m" },
		{ "a[b", "a[b\033[0m" },
		{ "", "\033[0m" },
		{ "plain", "plain\033[0m" },
		{ "[]", "[]\033[0m" },
		{ "[B]case", "[B]case\033[0m" },
		// An unknown tag gives back its text, so a "[" inside it can still open a tag.
		{ "[[b]x", "[\033[1mx\033[0m" },
		{ "[a[i]b]", "[a\033[3mb]\033[0m" },
		{ "[i]1[/i][u]2[/u][s]3[/s]", "\033[3m1\033[23m\033[4m2\033[24m\033[9m3\033[29m\033[0m" },
		{ "[code]c[/code]", "\033[2mc\033[22m\033[0m" },
		{ "[indent]x[/indent]", "    x\033[0m" },
		{ "[center]x[/center]", "\n\t\t\tx\033[0m" },
		{ "[right]x[/right]", "\n\t\t\t\t\t\tx\033[0m" },
		{ "[url]x[/url]", "x\033[0m" },
		// Only the colour tags take a parameter.
		{ "[url=https://example.org]x[/url]", "[url=https://example.org]x\033[0m" },
		{ "[b=1]x", "[b=1]x\033[0m" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(print_utf8_of(bbcode_to_ansi(String(c.rich))), c.ansi) << c.rich;
	}
}

TEST(PrintStringRichText, ColourTags) {
	ErrorCapture errors;
	struct Case {
		const char *rich;
		const char *ansi;
	};
	const Case cases[] = {
		{ "[color=red]", "\033[91m" },
		{ "[bgcolor=red]", "\033[101m" },
		{ "[fgcolor=red]", "\033[91;101m" },
		{ "[color=lime]", "\033[92m" },
		{ "[color=green]", "\033[92m" },
		{ "[color=black]", "\033[30m" },
		{ "[fgcolor=black]", "\033[30;40m" },
		{ "[color=pink]", "\033[38;5;218m" },
		{ "[bgcolor=pink]", "\033[48;5;218m" },
		{ "[fgcolor=pink]", "\033[38;5;218;48;5;218m" },
		{ "[bgcolor=purple]", "\033[48;5;98m" },
		{ "[fgcolor=orange]", "\033[38;5;208;48;5;208m" },
		{ "[color=gray]", "\033[90m" },
		{ "[bgcolor=white]", "\033[107m" },
		{ "[color=cyan]", "\033[96m" },
		{ "[color=yellow]", "\033[93m" },
		{ "[color=blue]", "\033[94m" },
		{ "[color=magenta]", "\033[95m" },
		{ "[/color]", "\033[39m" },
		{ "[/bgcolor]", "\033[49m" },
		{ "[/fgcolor]", "\033[39;49m" },
		// Other names and HTML codes go through the colour parser.
		{ "[color=#ff0000]", "\033[38;2;255;0;0m" },
		{ "[bgcolor=00ff00]", "\033[48;2;0;255;0m" },
		{ "[fgcolor=#0000ff]", "\033[38;2;0;0;255;48;2;0;0;255m" },
		{ "[color=#f00]", "\033[38;2;255;0;0m" },
		{ "[color=alice_blue]", "\033[38;2;240;248;255m" },
		// A name that means nothing gives opaque black.
		{ "[color=nonsense]", "\033[38;2;0;0;0m" },
		{ "[bgcolor=nonsense]", "\033[48;2;0;0;0m" },
		{ "[fgcolor=nonsense]", "\033[38;2;0;0;0;48;2;0;0;0m" },
		{ "[color=]", "\033[38;2;0;0;0m" },
		// The terminal names compare case-sensitively; others reach the colour parser.
		{ "[color=Red]", "\033[38;2;255;0;0m" },
		// "color=" itself does not match the longer prefixes.
		{ "[xcolor=red]", "[xcolor=red]" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(print_utf8_of(bbcode_to_ansi(String(c.rich))), std::string(c.ansi) + "\033[0m") << c.rich;
	}
	EXPECT_TRUE(errors.empty()); // Bad colour names are not reported.
}

TEST(PrintStringRichText, KeepsTextOutsideLatin1) {
	const String rich(U"\u00e9[b]\u65e5\U0001F600[/b][\u00fc]");
	EXPECT_EQ(bbcode_to_ansi(rich), String(U"\u00e9\033[1m\u65e5\U0001F600\033[22m[\u00fc]\033[0m"));
}

TEST(PrintStringHandlers, EachPrintFunctionReachesItsStreamAndTheHandlers) {
	PrintCapture printed;
	const StreamOutput written = streams_of([] {
		print_text_line(String(U"line \u00e9"));
		print_rich_text_line("[b]Hi[/b]");
		print_error_text("bad thing");
		print_raw_text("raw");
	});
	EXPECT_EQ(written.out, "line \xC3\xA9\n\033[1mHi\033[22m\033[0m\nraw");
	EXPECT_EQ(written.err, "bad thing\n");
	const std::vector<PrintedLine> expected = {
		{ "line \xC3\xA9", false, false },
		{ "[b]Hi[/b]", false, true }, // Handlers get rich text as written.
		{ "bad thing", true, false },
	};
	EXPECT_EQ(printed.lines, expected);
}

TEST(PrintStringHandlers, NewestHandlerIsToldFirst) {
	std::vector<int> order;
	struct Tagged {
		std::vector<int> *order;
		int tag;
	};
	auto record_tag = [](void *p_user_data, const String &, bool, bool) {
		const Tagged *tagged = static_cast<Tagged *>(p_user_data);
		tagged->order->push_back(tagged->tag);
	};
	Tagged first_tag{ &order, 1 };
	Tagged second_tag{ &order, 2 };
	PrintHandlerRecord first;
	first.callback = record_tag;
	first.user_data = &first_tag;
	PrintHandlerRecord second;
	second.callback = record_tag;
	second.user_data = &second_tag;
	add_print_handler(&first);
	add_print_handler(&second);
	streams_of([] { print_text_line("x"); });
	remove_print_handler(&first);
	streams_of([] { print_text_line("y"); });
	remove_print_handler(&second);
	streams_of([] { print_text_line("z"); });
	EXPECT_EQ(order, (std::vector<int>{ 2, 1, 2 }));
}

TEST(PrintStringHandlers, RemovingTwiceReportsTheSecondTime) {
	ErrorCapture errors;
	PrintHandlerRecord record;
	record.callback = [](void *, const String &, bool, bool) {};
	add_print_handler(&record);
	remove_print_handler(&record);
	EXPECT_TRUE(errors.empty());
	streams_of([&] { remove_print_handler(&record); });
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Parameter \"l\" is null.");
	EXPECT_EQ(errors.last().function, "remove_print_handler");
}

TEST(PrintStringHandlers, HandlerMayRemoveItselfWhileBeingTold) {
	struct SelfRemoving {
		PrintHandlerRecord record;
		int calls = 0;
	};
	SelfRemoving self;
	self.record.user_data = &self;
	self.record.callback = [](void *p_user_data, const String &, bool, bool) {
		SelfRemoving *me = static_cast<SelfRemoving *>(p_user_data);
		me->calls++;
		remove_print_handler(&me->record);
	};
	PrintCapture printed;
	add_print_handler(&self.record);
	streams_of([] {
		print_text_line("once");
		print_text_line("twice");
	});
	EXPECT_EQ(self.calls, 1);
	EXPECT_EQ(printed.lines.size(), 2u);
}

TEST(PrintStringHandlers, PrintingFromAHandlerFallsBackToTheStreams) {
	struct Nested {
		PrintHandlerRecord record;
		int calls = 0;
	};
	Nested nested;
	nested.record.user_data = &nested;
	nested.record.callback = [](void *p_user_data, const String &p_string, bool, bool) {
		static_cast<Nested *>(p_user_data)->calls++;
		print_text_line("inner " + p_string);
		print_rich_text_line("[i]inner[/i]");
		print_error_text("inner error");
		print_raw_text("inner raw");
	};
	add_print_handler(&nested.record);
	const StreamOutput written = streams_of([] { print_text_line("outer"); });
	remove_print_handler(&nested.record);

	const std::string notice = "While attempting to print an error, another error was printed:\n";
	EXPECT_EQ(written.out, "outer\n" + notice + "inner outer\n" + notice + "\033[3minner\033[23m\033[0m\n");
	EXPECT_EQ(written.err, notice + "inner error\n" + notice + "inner raw\n");
	EXPECT_EQ(nested.calls, 1); // Not told of its own output.
}

TEST(PrintStringSwitches, StdoutOffSilencesLinesButNotRawOrErrorText) {
	PrintCapture printed;
	StreamOutput written;
	{
		SwitchOff off(print_to_stdout_enabled);
		written = streams_of([] {
			print_text_line("line");
			print_rich_text_line("[b]rich[/b]");
			print_raw_text("raw");
			print_error_text("error");
		});
	}
	EXPECT_EQ(written.out, "raw");
	EXPECT_EQ(written.err, "error\n");
	EXPECT_EQ(printed.lines, (std::vector<PrintedLine>{ { "error", true, false } }));
}

TEST(PrintStringSwitches, ErrorMessagesOffSilencesOnlyErrorText) {
	PrintCapture printed;
	StreamOutput written;
	{
		SwitchOff off(print_error_messages_enabled);
		written = streams_of([] {
			print_error_text("error");
			print_text_line("line");
		});
	}
	EXPECT_EQ(written.out, "line\n");
	EXPECT_EQ(written.err, "");
	EXPECT_EQ(printed.lines, (std::vector<PrintedLine>{ { "line", false, false } }));
}

TEST(PrintStringSwitches, BeforeOutputIsReadyEverythingGoesToStandardOutput) {
	PrintCapture printed;
	StreamOutput written;
	{
		OutputNotReady not_ready;
		written = streams_of([] {
			print_error_text("early error");
			print_text_line("early line");
			print_rich_text_line("[b]early[/b]");
		});
	}
	EXPECT_EQ(written.out, "early error\nearly line\n\033[1mearly\033[22m\033[0m\n");
	EXPECT_EQ(written.err, "");
	EXPECT_TRUE(printed.lines.empty());
}

namespace {
int verbose_texts_built = 0;

String build_verbose_text() {
	verbose_texts_built++;
	return String("verbose");
}
} // namespace

TEST(PrintStringSwitches, VerboseTextIsNotBuiltWhileVerboseOutputIsOff) {
	// Verbose output is the OS layer's switch; there is none in this process.
	ASSERT_FALSE(is_verbose_output_enabled());
	PrintCapture printed;
	const StreamOutput written = streams_of([] { print_verbose_text(build_verbose_text()); });
	EXPECT_EQ(verbose_texts_built, 0);
	EXPECT_EQ(written.out, "");
	EXPECT_TRUE(printed.lines.empty());
}

TEST(PrintStringHandlers, UnicodeReportsArePrintedAsErrorText) {
	PrintCapture printed;
	String decoded;
	const StreamOutput written = streams_of([&] { decoded.append_utf8("\xFF", 1); });
	const std::string report = CRITICAL_UNICODE_REPORT + "Invalid UTF-8 leading byte (ff)";
	EXPECT_EQ(printed.lines, (std::vector<PrintedLine>{ { report, true, false } }));
	EXPECT_EQ(written.err, report + "\n");
	EXPECT_EQ(written.out, "");
}

TEST(PrintStringHandlers, ThreadsPrintingAtOnceAreAllToldOfOnce) {
	std::atomic<int> told{ 0 };
	PrintHandlerRecord record;
	record.user_data = &told;
	record.callback = [](void *p_user_data, const String &, bool, bool) {
		static_cast<std::atomic<int> *>(p_user_data)->fetch_add(1);
	};
	add_print_handler(&record);
	constexpr int THREAD_COUNT = 4;
	constexpr int LINES_PER_THREAD = 100;
	const StreamOutput written = streams_of([] {
		std::vector<std::thread> threads;
		for (int t = 0; t < THREAD_COUNT; t++) {
			threads.emplace_back([] {
				for (int i = 0; i < LINES_PER_THREAD; i++) {
					print_text_line("x");
				}
			});
		}
		for (std::thread &thread : threads) {
			thread.join();
		}
	});
	remove_print_handler(&record);
	EXPECT_EQ(told.load(), THREAD_COUNT * LINES_PER_THREAD);
	// Each thread has its own re-entry guard: no line was taken for a nested print.
	EXPECT_EQ(written.out.size(), size_t(THREAD_COUNT * LINES_PER_THREAD * 2));
	EXPECT_EQ(written.out.find("While attempting"), std::string::npos);
}
