#pragma once

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant_parser.h"
#include "tests/core/string/string_test_support.h"

#include <vector>

// Every token of a text up to the end or the first error, as the tokenizer gives them.
struct TokenizedText {
	std::vector<VariantParser::ValueToken> tokens;
	Error error = OK;
	String error_text;
	int32_t line = 0;
};

inline TokenizedText tokenize(VariantParser::Stream &p_stream) {
	TokenizedText result;
	while (true) {
		VariantParser::ValueToken token;
		result.error = VariantParser::get_token(&p_stream, token, result.line, result.error_text);
		result.tokens.push_back(token);
		if (result.error != OK || token.kind == VariantParser::TOKEN_EOF) {
			return result;
		}
	}
}

inline TokenizedText tokenize(const String &p_text) {
	VariantParser::StreamString stream(p_text);
	return tokenize(stream);
}

// Reads one value from a string stream.
struct ReadResult {
	Error error = OK;
	Variant value;
	String error_text;
	int32_t line = 0;
};

inline ReadResult read_text(const String &p_text, const VariantParser::ResourceRefHandlers *p_handlers = nullptr,
		bool p_allow_objects = false) {
	VariantParser::StreamString stream(p_text);
	ReadResult result;
	result.error = VariantParser::read_stream_value(&stream, result.value, result.error_text, result.line, p_handlers,
			p_allow_objects);
	return result;
}
