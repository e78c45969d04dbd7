#include "core/os/time.h"

#include "core/math/math_funcs.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"
#include "core/variant/dictionary.h"

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;
// Days from 0000-01-01 to 1970-01-01.
constexpr int64_t UNIX_EPOCH_DAY = 719528;
// Days in 400 years.
constexpr int64_t DAYS_PER_ERA = 146097;

// The twelve month lengths of a common year, then those of a leap year.
constexpr uint8_t MONTH_DAYS_TABLE[24] = {
	31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, //
	31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, //
};

const char *const YEAR_KEY = "year";
const char *const MONTH_KEY = "month";
const char *const DAY_KEY = "day";
const char *const WEEKDAY_KEY = "weekday";
const char *const HOUR_KEY = "hour";
const char *const MINUTE_KEY = "minute";
const char *const SECOND_KEY = "second";
const char *const DST_KEY = "dst";

// Leap days in the years from 0 up to, but not including, `p_year`; negative for years before 0.
int64_t leap_days_before(int64_t p_year) {
	if (p_year > 0) {
		const int64_t y = p_year - 1;
		return y / 4 - y / 100 + y / 400 + 1;
	}
	// Unsigned, so that the most negative year has a magnitude too.
	const uint64_t z = uint64_t(0) - uint64_t(p_year);
	return -int64_t(z / 4 - z / 100 + z / 400);
}

// The first day of the year, counted from 0000-01-01 (day 0). Wraps for years beyond the range in
// which it fits.
int64_t year_start_day(int64_t p_year) {
	return int64_t(uint64_t(365) * uint64_t(p_year) + uint64_t(leap_days_before(p_year)));
}

int64_t days_before_month(int64_t p_year, int32_t p_month) {
	const uint8_t *lengths = MONTH_DAYS_TABLE + (Time::is_leap_year(p_year) ? 12 : 0);
	int64_t days = 0;
	for (int32_t m = 1; m < p_month; m++) {
		days += lengths[m - 1];
	}
	return days;
}

// Days from 0000-01-01 to the date; `p_month` must be 1 to 12. Wraps where it does not fit.
int64_t day_number(int64_t p_year, int32_t p_month, int64_t p_day) {
	return int64_t(uint64_t(p_day - 1) + uint64_t(days_before_month(p_year, p_month)) + uint64_t(year_start_day(p_year)));
}

int64_t positive_mod(int64_t p_value, int64_t p_divisor) {
	const int64_t remainder = p_value % p_divisor;
	return remainder < 0 ? remainder + p_divisor : remainder;
}

// The day number and the second of the day, rounding towards minus infinity.
void split_unix_time(int64_t p_unix_time, int64_t &r_days, int64_t &r_second_of_day) {
	r_days = p_unix_time / SECONDS_PER_DAY;
	r_second_of_day = p_unix_time % SECONDS_PER_DAY;
	if (r_second_of_day < 0) {
		r_days -= 1;
		r_second_of_day += SECONDS_PER_DAY;
	}
}

Weekday weekday_of_day(int64_t p_unix_days) {
	// 1970-01-01 was a Thursday.
	return Weekday(positive_mod(positive_mod(p_unix_days, 7) + WEEKDAY_THURSDAY, 7));
}

String condition_text(const char *p_check, const char *p_returning) {
	return String("Condition \"") + p_check + "\" is true. Returning: " + p_returning;
}

void report_field(const char *p_function, const char *p_check, const char *p_returning, const char *p_prefix,
		int64_t p_value, const String &p_suffix) {
	report_error(p_function, __FILE__, __LINE__, condition_text(p_check, p_returning),
			String(p_prefix) + int_to_string(p_value) + p_suffix);
}

void report_parse_error(Time::ParseError p_error, const char *p_function, const char *p_returning) {
	switch (p_error) {
		case Time::ParseError::DATETIME:
			report_error(p_function, __FILE__, __LINE__, condition_text("array.size() < 2", p_returning),
					"Invalid ISO 8601 date/time string.");
			break;
		case Time::ParseError::DATE:
			report_error(p_function, __FILE__, __LINE__, condition_text("array.size() < 3", p_returning),
					"Invalid ISO 8601 date string.");
			break;
		case Time::ParseError::TIME:
			report_error(p_function, __FILE__, __LINE__, condition_text("array.size() < 3", p_returning),
					"Invalid ISO 8601 time string.");
			break;
		case Time::ParseError::NONE:
			break;
	}
}

// Missing keys read as 1970-01-01 00:00:00; the year is read as 64 bits, the others as 32.
Time::Fields fields_from_dict(const Dictionary &p_datetime) {
	Time::Fields fields;
	if (const Variant *year = p_datetime.getptr(YEAR_KEY)) {
		fields.year = int64_t(*year);
	}
	const struct {
		const char *key;
		int32_t *field;
	} small_fields[] = {
		{ MONTH_KEY, &fields.month },
		{ DAY_KEY, &fields.day },
		{ HOUR_KEY, &fields.hour },
		{ MINUTE_KEY, &fields.minute },
		{ SECOND_KEY, &fields.second },
	};
	for (const auto &entry : small_fields) {
		if (const Variant *value = p_datetime.getptr(entry.key)) {
			*entry.field = int32_t(*value);
		}
	}
	return fields;
}

String date_text(int64_t p_year, int32_t p_month, int32_t p_day) {
	return vformat("%04d-%02d-%02d", p_year, p_month, p_day);
}

String time_text(int32_t p_hour, int32_t p_minute, int32_t p_second) {
	return vformat("%02d:%02d:%02d", p_hour, p_minute, p_second);
}

String datetime_text(const Time::Fields &p_fields, bool p_use_space) {
	const char *format = p_use_space ? "%04d-%02d-%02d %02d:%02d:%02d" : "%04d-%02d-%02dT%02d:%02d:%02d";
	return vformat(format, p_fields.year, p_fields.month, p_fields.day, p_fields.hour, p_fields.minute,
			p_fields.second);
}

void put_date(Dictionary &r_dict, int64_t p_year, int32_t p_month, int32_t p_day, int32_t p_weekday) {
	r_dict[YEAR_KEY] = p_year;
	r_dict[MONTH_KEY] = p_month;
	r_dict[DAY_KEY] = p_day;
	r_dict[WEEKDAY_KEY] = p_weekday;
}

void put_time(Dictionary &r_dict, int32_t p_hour, int32_t p_minute, int32_t p_second) {
	r_dict[HOUR_KEY] = p_hour;
	r_dict[MINUTE_KEY] = p_minute;
	r_dict[SECOND_KEY] = p_second;
}

} // namespace

// The calendar core.

bool Time::is_leap_year(int64_t p_year) {
	return p_year % 4 == 0 && (p_year % 100 != 0 || p_year % 400 == 0);
}

int32_t Time::days_in_month(int64_t p_year, int32_t p_month) {
	return MONTH_DAYS_TABLE[(is_leap_year(p_year) ? 12 : 0) + p_month - 1];
}

Time::Fields Time::fields_from_unix_time(int64_t p_unix_time) {
	int64_t days;
	int64_t second_of_day;
	split_unix_time(p_unix_time, days, second_of_day);

	Fields fields;
	fields.hour = int32_t(second_of_day / 3600);
	fields.minute = int32_t(second_of_day / 60 % 60);
	fields.second = int32_t(second_of_day % 60);
	fields.weekday = weekday_of_day(days);

	// Estimate the year from the average year length, then settle it on the year holding the day.
	const int64_t day = days + UNIX_EPOCH_DAY;
	int64_t year = day * 400 / DAYS_PER_ERA;
	if (days < -719893) {
		year -= 1;
	}
	while (year_start_day(year) > day) {
		year--;
	}
	while (year_start_day(year + 1) <= day) {
		year++;
	}
	fields.year = year;

	int64_t day_of_year = day - year_start_day(year);
	const uint8_t *lengths = MONTH_DAYS_TABLE + (is_leap_year(year) ? 12 : 0);
	int32_t month = 0;
	while (month < 11 && day_of_year >= lengths[month]) {
		day_of_year -= lengths[month];
		month++;
	}
	fields.month = month + 1;
	fields.day = int32_t(day_of_year + 1);
	return fields;
}

int64_t Time::unix_time_from_fields(const Fields &p_fields) {
	const uint64_t days = uint64_t(day_number(p_fields.year, p_fields.month, p_fields.day));
	const uint64_t seconds = days * uint64_t(SECONDS_PER_DAY) + uint64_t(int64_t(p_fields.hour) * 3600) +
			uint64_t(int64_t(p_fields.minute) * 60) + uint64_t(int64_t(p_fields.second));
	return int64_t(seconds - uint64_t(UNIX_EPOCH_DAY * SECONDS_PER_DAY));
}

Weekday Time::weekday_of_date(int64_t p_year, int32_t p_month, int32_t p_day) {
	// Carry the month into the year first, so that only months 1 to 12 reach the month table.
	const int64_t month_index = int64_t(p_month) - 1;
	const int64_t year = int64_t(uint64_t(p_year) + uint64_t(month_index / 12 - (month_index % 12 < 0 ? 1 : 0)));
	const int32_t month = int32_t(positive_mod(month_index, 12)) + 1;
	const int64_t days = int64_t(uint64_t(day_number(year, month, p_day)) - uint64_t(UNIX_EPOCH_DAY));
	return weekday_of_day(days);
}

Time::ParseError Time::parse_datetime_text(const String &p_text, Fields &r_fields) {
	r_fields = Fields();
	String date;
	String time;
	bool has_date = false;
	bool has_time = false;
	if (p_text.find("T") > 0 || p_text.find(" ") > 0) {
		// The first separator that appears after the start decides, "T" before the blank.
		const Vector<String> parts = p_text.split(p_text.find("T") > 0 ? "T" : " ");
		if (parts.size() < 2) {
			return ParseError::DATETIME;
		}
		date = parts[0];
		time = parts[1];
		has_date = true;
		has_time = true;
	} else if (p_text.find("-", 1) >= 0) {
		date = p_text;
		has_date = true;
	} else if (p_text.find(":") > 0) {
		time = p_text;
		has_time = true;
	}

	if (has_date) {
		const Vector<int32_t> numbers = date.split_integers("-", false);
		if (numbers.size() < 3) {
			return ParseError::DATE;
		}
		int32_t year = numbers[0];
		if (p_text.begins_with("-")) {
			year = Math::wrapping_neg(year);
		}
		r_fields.year = year;
		r_fields.month = numbers[1];
		r_fields.day = numbers[2];
	}
	if (has_time) {
		const Vector<int32_t> numbers = time.split_integers(":", false);
		if (numbers.size() < 3) {
			return ParseError::TIME;
		}
		r_fields.hour = numbers[0];
		r_fields.minute = numbers[1];
		r_fields.second = numbers[2];
	}
	return ParseError::NONE;
}

bool Time::check_fields(const Fields &p_fields, const char *p_function, const char *p_returning) {
	const int32_t month = p_fields.month;
	const int32_t hour = p_fields.hour;
	const int32_t minute = p_fields.minute;
	const int32_t second = p_fields.second;
	const int32_t day = p_fields.day;
	if (month == 0) {
		report_field(p_function, "month == 0", p_returning, "Invalid month value of: ", month,
				", months are 1-indexed and cannot be 0. See the Time.Month enum for valid values.");
	} else if (month < 0) {
		report_field(p_function, "month < 0", p_returning, "Invalid month value of: ", month, ".");
	} else if (month > 12) {
		report_field(p_function, "month > 12", p_returning, "Invalid month value of: ", month,
				". See the Time.Month enum for valid values.");
	} else if (hour > 23) {
		report_field(p_function, "hour > 23", p_returning, "Invalid hour value of: ", hour, ".");
	} else if (hour < 0) {
		report_field(p_function, "hour < 0", p_returning, "Invalid hour value of: ", hour, ".");
	} else if (minute > 59) {
		report_field(p_function, "minute > 59", p_returning, "Invalid minute value of: ", minute, ".");
	} else if (minute < 0) {
		report_field(p_function, "minute < 0", p_returning, "Invalid minute value of: ", minute, ".");
	} else if (second > 59) {
		report_field(p_function, "second > 59", p_returning, "Invalid second value of: ", second,
				" (leap seconds are not supported).");
	} else if (second < 0) {
		report_field(p_function, "second < 0", p_returning, "Invalid second value of: ", second, ".");
	} else if (day == 0) {
		report_field(p_function, "day == 0", p_returning, "Invalid day value of: ", day,
				", days are 1-indexed and cannot be 0.");
	} else if (day < 0) {
		report_field(p_function, "day < 0", p_returning, "Invalid day value of: ", day, ".");
	} else {
		const int32_t days_in_this_month = days_in_month(p_fields.year, month);
		if (day <= days_in_this_month) {
			return true;
		}
		report_field(p_function, "day > days_in_this_month", p_returning, "Invalid day value of: ", day,
				String(" which is larger than the maximum for this month, ") + int_to_string(days_in_this_month) + ".");
	}
	return false;
}

// The object.

void Time::_bind_methods() {
	ClassDB::bind_method("get_datetime_dict_from_unix_time", &Time::get_datetime_dict_from_unix_time);
	ClassDB::bind_method("get_date_dict_from_unix_time", &Time::get_date_dict_from_unix_time);
	ClassDB::bind_method("get_time_dict_from_unix_time", &Time::get_time_dict_from_unix_time);
	ClassDB::bind_method("get_datetime_string_from_unix_time", &Time::get_datetime_string_from_unix_time, false);
	ClassDB::bind_method("get_date_string_from_unix_time", &Time::get_date_string_from_unix_time);
	ClassDB::bind_method("get_time_string_from_unix_time", &Time::get_time_string_from_unix_time);
	ClassDB::bind_method("get_datetime_dict_from_datetime_string", &Time::get_datetime_dict_from_datetime_string);
	ClassDB::bind_method("get_datetime_string_from_datetime_dict", &Time::get_datetime_string_from_datetime_dict);
	ClassDB::bind_method("get_unix_time_from_datetime_dict", &Time::get_unix_time_from_datetime_dict);
	ClassDB::bind_method("get_unix_time_from_datetime_string", &Time::get_unix_time_from_datetime_string);
	ClassDB::bind_method("get_offset_string_from_offset_minutes", &Time::get_offset_string_from_offset_minutes);

	ClassDB::bind_method("get_datetime_dict_from_system", &Time::get_datetime_dict_from_system, false);
	ClassDB::bind_method("get_date_dict_from_system", &Time::get_date_dict_from_system, false);
	ClassDB::bind_method("get_time_dict_from_system", &Time::get_time_dict_from_system, false);
	ClassDB::bind_method("get_datetime_string_from_system", &Time::get_datetime_string_from_system, false, false);
	ClassDB::bind_method("get_date_string_from_system", &Time::get_date_string_from_system, false);
	ClassDB::bind_method("get_time_string_from_system", &Time::get_time_string_from_system, false);
	ClassDB::bind_method("get_time_zone_from_system", &Time::get_time_zone_from_system);
	ClassDB::bind_method("get_unix_time_from_system", &Time::get_unix_time_from_system);
	ClassDB::bind_method("get_ticks_msec", &Time::get_ticks_msec);
	ClassDB::bind_method("get_ticks_usec", &Time::get_ticks_usec);

	OVType *type = get_ovtype_static();
	static const char *const MONTH_NAMES[] = { "MONTH_JANUARY", "MONTH_FEBRUARY", "MONTH_MARCH", "MONTH_APRIL",
		"MONTH_MAY", "MONTH_JUNE", "MONTH_JULY", "MONTH_AUGUST", "MONTH_SEPTEMBER", "MONTH_OCTOBER", "MONTH_NOVEMBER",
		"MONTH_DECEMBER" };
	for (int32_t i = 0; i < 12; i++) {
		type->bind_integer_constant("Month", MONTH_NAMES[i], i + 1);
	}
	static const char *const WEEKDAY_NAMES[] = { "WEEKDAY_SUNDAY", "WEEKDAY_MONDAY", "WEEKDAY_TUESDAY",
		"WEEKDAY_WEDNESDAY", "WEEKDAY_THURSDAY", "WEEKDAY_FRIDAY", "WEEKDAY_SATURDAY" };
	for (int32_t i = 0; i < 7; i++) {
		type->bind_integer_constant("Weekday", WEEKDAY_NAMES[i], i);
	}
}

Time::Time() {
	FAIL_COND_MSG(singleton, "Singleton for Time already exists.");
	singleton = this;
}

Time::~Time() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

Dictionary Time::get_datetime_dict_from_unix_time(int64_t p_unix_time) const {
	const Fields fields = fields_from_unix_time(p_unix_time);
	Dictionary datetime;
	put_date(datetime, fields.year, fields.month, fields.day, fields.weekday);
	put_time(datetime, fields.hour, fields.minute, fields.second);
	return datetime;
}

Dictionary Time::get_date_dict_from_unix_time(int64_t p_unix_time) const {
	const Fields fields = fields_from_unix_time(p_unix_time);
	Dictionary date;
	put_date(date, fields.year, fields.month, fields.day, fields.weekday);
	return date;
}

Dictionary Time::get_time_dict_from_unix_time(int64_t p_unix_time) const {
	const Fields fields = fields_from_unix_time(p_unix_time);
	Dictionary time;
	put_time(time, fields.hour, fields.minute, fields.second);
	return time;
}

String Time::get_datetime_string_from_unix_time(int64_t p_unix_time, bool p_use_space) const {
	return datetime_text(fields_from_unix_time(p_unix_time), p_use_space);
}

String Time::get_date_string_from_unix_time(int64_t p_unix_time) const {
	const Fields fields = fields_from_unix_time(p_unix_time);
	return date_text(fields.year, fields.month, fields.day);
}

String Time::get_time_string_from_unix_time(int64_t p_unix_time) const {
	const Fields fields = fields_from_unix_time(p_unix_time);
	return time_text(fields.hour, fields.minute, fields.second);
}

Dictionary Time::get_datetime_dict_from_datetime_string(const String &p_datetime, bool p_weekday) const {
	Fields fields;
	const ParseError error = parse_datetime_text(p_datetime, fields);
	if (error != ParseError::NONE) {
		report_parse_error(error, __FUNCTION__, "Dictionary()");
		return Dictionary();
	}
	Dictionary datetime;
	datetime[YEAR_KEY] = fields.year;
	datetime[MONTH_KEY] = fields.month;
	datetime[DAY_KEY] = fields.day;
	if (p_weekday) {
		datetime[WEEKDAY_KEY] = int32_t(weekday_of_date(fields.year, fields.month, fields.day));
	}
	put_time(datetime, fields.hour, fields.minute, fields.second);
	return datetime;
}

String Time::get_datetime_string_from_datetime_dict(const Dictionary &p_datetime, bool p_use_space) const {
	FAIL_COND_V_MSG(p_datetime.is_empty(), "", "Invalid datetime Dictionary: Dictionary is empty.");
	const Fields fields = fields_from_dict(p_datetime);
	if (!check_fields(fields, __FUNCTION__, "\"\"")) {
		return "";
	}
	return datetime_text(fields, p_use_space);
}

int64_t Time::get_unix_time_from_datetime_dict(const Dictionary &p_datetime) const {
	FAIL_COND_V_MSG(p_datetime.is_empty(), 0, "Invalid datetime Dictionary: Dictionary is empty");
	const Fields fields = fields_from_dict(p_datetime);
	if (!check_fields(fields, __FUNCTION__, "0")) {
		return 0;
	}
	return unix_time_from_fields(fields);
}

int64_t Time::get_unix_time_from_datetime_string(const String &p_datetime) const {
	Fields fields;
	const ParseError error = parse_datetime_text(p_datetime, fields);
	if (error != ParseError::NONE) {
		report_parse_error(error, __FUNCTION__, "-1");
		return -1;
	}
	if (!check_fields(fields, __FUNCTION__, "0")) {
		return 0;
	}
	return unix_time_from_fields(fields);
}

String Time::get_offset_string_from_offset_minutes(int64_t p_offset_minutes) const {
	const char *sign = p_offset_minutes < 0 ? "-" : "+";
	// The magnitude in unsigned arithmetic, so that the most negative offset has one too.
	const uint64_t magnitude = p_offset_minutes < 0 ? uint64_t(0) - uint64_t(p_offset_minutes) : uint64_t(p_offset_minutes);
	return vformat("%s%02d:%02d", sign, int64_t(magnitude / 60), int64_t(magnitude % 60));
}

Dictionary Time::get_datetime_dict_from_system(bool p_utc) const {
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	Dictionary datetime;
	put_date(datetime, dt.year, dt.month, dt.day, dt.weekday);
	put_time(datetime, dt.hour, dt.minute, dt.second);
	datetime[DST_KEY] = dt.dst;
	return datetime;
}

Dictionary Time::get_date_dict_from_system(bool p_utc) const {
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	Dictionary date;
	put_date(date, dt.year, dt.month, dt.day, dt.weekday);
	return date;
}

Dictionary Time::get_time_dict_from_system(bool p_utc) const {
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	Dictionary time;
	put_time(time, dt.hour, dt.minute, dt.second);
	return time;
}

String Time::get_datetime_string_from_system(bool p_utc, bool p_use_space) const {
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	Fields fields;
	fields.year = dt.year;
	fields.month = dt.month;
	fields.day = dt.day;
	fields.hour = dt.hour;
	fields.minute = dt.minute;
	fields.second = dt.second;
	return datetime_text(fields, p_use_space);
}

String Time::get_date_string_from_system(bool p_utc) const {
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	return date_text(dt.year, dt.month, dt.day);
}

String Time::get_time_string_from_system(bool p_utc) const {
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	return time_text(dt.hour, dt.minute, dt.second);
}

Dictionary Time::get_time_zone_from_system() const {
	const OS::TimeZoneInfo info = OS::get_singleton()->get_time_zone_info();
	Dictionary zone;
	zone["bias"] = info.bias;
	zone["name"] = info.name;
	return zone;
}

double Time::get_unix_time_from_system() const {
	return OS::get_singleton()->get_unix_time();
}

uint64_t Time::get_ticks_msec() const {
	return OS::get_singleton()->get_ticks_msec();
}

uint64_t Time::get_ticks_usec() const {
	return OS::get_singleton()->get_ticks_usec();
}
