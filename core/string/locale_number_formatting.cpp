#include "core/string/locale_number_formatting.h"

#include "core/reporting/error_macros.h"
#include "core/string/locale_tables.h"
#include "core/string/ustring.h"

namespace {

// The digits, separator, percent sign and exponent marks of one group of locales.
struct NumberSystem {
	const char *locales; // Separated by single blanks.
	const char32_t *digits; // Zero to nine, then the decimal separator.
	const char32_t *percent_sign;
	const char32_t *exponent_lower; // Stands for "e".
	const char32_t *exponent_upper; // Stands for "E".
};

constexpr int32_t DECIMAL_SEPARATOR = 10;

const NumberSystem NUMBER_SYSTEMS[] = {
	{ "ar ar_AE ar_BH ar_DJ ar_EG ar_ER ar_IL ar_IQ ar_JO ar_KM ar_KW ar_LB ar_MR ar_OM ar_PS ar_QA ar_SA ar_SD "
	  "ar_SO ar_SS ar_SY ar_TD ar_YE ckb ckb_IQ ckb_IR sd sd_PK sd_Arab sd_Arab_PK",
			U"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u066B", U"\u066A", U"\u0627\u0633",
			U"\u0627\u0633" },
	{ "fa fa_AF fa_IR ks ks_IN ks_Arab ks_Arab_IN lrc lrc_IQ lrc_IR mzn mzn_IR pa_PK pa_Arab pa_Arab_PK ps ps_AF "
	  "ps_PK ur_IN uz_AF uz_Arab uz_Arab_AF",
			U"\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9\u066B", U"\u066A", U"\u0627\u0633",
			U"\u0627\u0633" },
	{ "as as_IN bn bn_BD bn_IN mni mni_IN mni_Beng mni_Beng_IN",
			U"\u09E6\u09E7\u09E8\u09E9\u09EA\u09EB\u09EC\u09ED\u09EE\u09EF.", U"%", U"e", U"E" },
	{ "mr mr_IN ne ne_IN ne_NP sa sa_IN", U"\u0966\u0967\u0968\u0969\u096A\u096B\u096C\u096D\u096E\u096F.", U"%",
			U"e", U"E" },
	{ "dz dz_BT", U"\u0F20\u0F21\u0F22\u0F23\u0F24\u0F25\u0F26\u0F27\u0F28\u0F29.", U"%", U"e", U"E" },
	{ "sat sat_IN sat_Olck sat_Olck_IN", U"\u1C50\u1C51\u1C52\u1C53\u1C54\u1C55\u1C56\u1C57\u1C58\u1C59.", U"%",
			U"e", U"E" },
	{ "my my_MM", U"\u1040\u1041\u1042\u1043\u1044\u1045\u1046\u1047\u1048\u1049.", U"%", U"e", U"E" },
	{ "ccp ccp_BD ccp_IN",
			U"\U00011136\U00011137\U00011138\U00011139\U0001113A\U0001113B\U0001113C\U0001113D\U0001113E\U0001113F.",
			U"%", U"e", U"E" },
	{ "ff ff_Adlm_BF ff_Adlm_CM ff_Adlm_GH ff_Adlm_GM ff_Adlm_GN ff_Adlm_GW ff_Adlm_LR ff_Adlm_MR ff_Adlm_NE "
	  "ff_Adlm_NG ff_Adlm_SL ff_Adlm_SN",
			U"\U0001E950\U0001E951\U0001E952\U0001E953\U0001E954\U0001E955\U0001E956\U0001E957\U0001E958\U0001E959.",
			U"%", U"\U0001E909", U"\U0001E909" },
	{ nullptr, nullptr, nullptr, nullptr, nullptr },
};

const NumberSystem *number_system_of(const String &p_locale) {
	const int32_t *row = get_locale_tables().number_system_index.getptr(p_locale);
	return row == nullptr ? nullptr : &NUMBER_SYSTEMS[*row];
}

} // namespace

String LocaleNumberFormatting::format_number(const String &p_string, const String &p_locale) {
	FAIL_COND_V(p_locale.is_empty(), p_string);
	const NumberSystem *system = number_system_of(p_locale);
	if (system == nullptr) {
		return p_string;
	}
	String text = p_string.replace("e", String(system->exponent_lower));
	text = text.replace("E", String(system->exponent_upper));
	char32_t *units = text.ptrw();
	for (int64_t i = 0; i < text.length(); i++) {
		const char32_t c = units[i];
		if (c >= '0' && c <= '9') {
			units[i] = system->digits[c - '0'];
		} else if (c == '.' || c == ',') {
			units[i] = system->digits[DECIMAL_SEPARATOR];
		}
	}
	return text;
}

String LocaleNumberFormatting::parse_number(const String &p_string, const String &p_locale) {
	FAIL_COND_V(p_locale.is_empty(), p_string);
	const NumberSystem *system = number_system_of(p_locale);
	if (system == nullptr) {
		return p_string;
	}
	String text = p_string.replace(String(system->exponent_lower), "e");
	text = text.replace(String(system->exponent_upper), "E");
	const char32_t zero = system->digits[0];
	char32_t *units = text.ptrw();
	for (int64_t i = 0; i < text.length(); i++) {
		const char32_t c = units[i];
		if (c == system->digits[DECIMAL_SEPARATOR]) {
			units[i] = '.';
		} else if (c >= zero && c <= zero + 9) {
			units[i] = U'0' + (c - zero);
		}
	}
	return text;
}

String LocaleNumberFormatting::get_percent_sign(const String &p_locale) {
	FAIL_COND_V(p_locale.is_empty(), "%");
	const NumberSystem *system = number_system_of(p_locale);
	if (system == nullptr) {
		return "%";
	}
	return String(system->percent_sign);
}

void LocaleNumberFormatting::fill_number_system_index(HashMap<String, int32_t> &r_index) {
	r_index.clear();
	for (int32_t row = 0; NUMBER_SYSTEMS[row].locales != nullptr; row++) {
		const Vector<String> locale_list = String(NUMBER_SYSTEMS[row].locales).split(" ");
		for (int64_t i = 0; i < locale_list.size(); i++) {
			r_index[locale_list[i]] = row;
		}
	}
}
