#include "core/variant/variant_parser.h"

#include <limits>

namespace {

// Gives the float of a special word ("inf", "-inf", "inf_neg", "nan"); false for any other text.
bool special_number(const Variant &p_identifier, double &r_value) {
	const String text = p_identifier;
	if (text == "inf") {
		r_value = std::numeric_limits<double>::infinity();
	} else if (text == "-inf" || text == "inf_neg") {
		r_value = -std::numeric_limits<double>::infinity();
	} else if (text == "nan") {
		r_value = std::numeric_limits<double>::quiet_NaN();
	} else {
		return false;
	}
	return true;
}

// Turns the token in hand into a number value; false when it is none.
bool token_number(VariantParser::ValueToken &r_token) {
	if (r_token.kind == VariantParser::TOKEN_NUMBER) {
		return true;
	}
	double special = 0.0;
	if (r_token.kind == VariantParser::TOKEN_IDENTIFIER && special_number(r_token.value, special)) {
		r_token.kind = VariantParser::TOKEN_NUMBER;
		r_token.value = special;
		return true;
	}
	return false;
}

Error list_error(String &r_err_str, const char *p_message) {
	r_err_str = p_message;
	return ERR_PARSE_ERROR;
}

} // namespace

template <class T>
Error VariantParser::parse_number_list(Stream *p_stream, Vector<T> &r_list, int32_t &r_line, String &r_err_str) {
	ValueToken token;
	get_token(p_stream, token, r_line, r_err_str);
	if (token.kind != TOKEN_OPEN_PAREN) {
		return list_error(r_err_str, "Expected '(' in constructor");
	}
	get_token(p_stream, token, r_line, r_err_str);
	if (token.kind == TOKEN_CLOSE_PAREN) {
		return OK;
	}
	while (true) {
		if (!token_number(token)) {
			return list_error(r_err_str, "Expected float in constructor");
		}
		r_list.push_back(T(token.value));
		get_token(p_stream, token, r_line, r_err_str);
		if (token.kind == TOKEN_CLOSE_PAREN) {
			return OK;
		}
		if (token.kind != TOKEN_COMMA) {
			return list_error(r_err_str, "Expected ',' or ')' in constructor");
		}
		get_token(p_stream, token, r_line, r_err_str);
	}
}

template Error VariantParser::parse_number_list<float>(Stream *, Vector<float> &, int32_t &, String &);
template Error VariantParser::parse_number_list<int32_t>(Stream *, Vector<int32_t> &, int32_t &, String &);
template Error VariantParser::parse_number_list<int64_t>(Stream *, Vector<int64_t> &, int32_t &, String &);
template Error VariantParser::parse_number_list<double>(Stream *, Vector<double> &, int32_t &, String &);
