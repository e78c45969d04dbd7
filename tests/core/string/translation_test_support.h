#pragma once

#include "core/os/main_loop.h"
#include "core/string/translation.h"
#include "core/string/translation_server.h"

#include "string_test_support.h"
#include "tests/core/math/expression_test_support.h"
#include "tests/core/os/test_os.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// What start-up prepares before catalogues are used: the expression tables plural rules evaluate
// with, and the translation classes.
inline void ensure_translation_classes() {
	ensure_expression_tables();
	MainLoop::initialize_class();
	register_translation_classes();
}

// The text as UTF-8, for comparing with literals and for readable failures.
inline std::string utf8_of(const String &p_text) {
	return bytes_of(p_text.to_utf8_bytes());
}

// A String from UTF-8 text (a plain literal would be read as Latin-1).
inline String utf8_text(const char *p_text) {
	String text;
	text.append_utf8(p_text);
	return text;
}

// Each text as UTF-8.
inline std::vector<std::string> utf8_list(const Vector<String> &p_texts) {
	std::vector<std::string> result;
	for (int64_t i = 0; i < p_texts.size(); i++) {
		result.push_back(utf8_of(p_texts[i]));
	}
	return result;
}

// A main loop that counts the translation-change notices it receives.
class TranslationNoticeCounter : public MainLoop {
	OVCLASS(TranslationNoticeCounter, MainLoop);

protected:
	void _notification(int p_what) {
		if (p_what == NOTIFICATION_TRANSLATION_CHANGED) {
			notices++;
		}
	}

public:
	int notices = 0;
};

// A catalogue for p_locale holding the (source, translation) pairs.
inline Ref<Translation> make_catalogue(const char *p_locale,
		std::initializer_list<std::pair<const char *, const char *>> p_messages) {
	Ref<Translation> catalogue;
	catalogue.instantiate();
	catalogue->set_locale(p_locale);
	for (const std::pair<const char *, const char *> &message : p_messages) {
		catalogue->add_message(StringName(message.first), StringName(message.second));
	}
	return catalogue;
}

// A test OS with a counting main loop, and a translation server: the process as start-up leaves it.
class TranslationEnvironment {
public:
	TestOS os;
	TranslationNoticeCounter *main_loop = nullptr;
	TranslationServer *server = nullptr;

	TranslationEnvironment() {
		main_loop = memnew(TranslationNoticeCounter);
		os.set_main_loop(main_loop);
		server = memnew(TranslationServer);
	}
	~TranslationEnvironment() {
		memdelete(server);
		os.delete_main_loop();
		memdelete(main_loop);
	}
	TranslationEnvironment(const TranslationEnvironment &) = delete;
	TranslationEnvironment &operator=(const TranslationEnvironment &) = delete;
};
