#pragma once

#include "core/object/object.h"
#include "core/os/time_enums.h"

#include <cstdint>

class Dictionary;
class String;

// Dates and times: conversions between Unix time, datetime dictionaries and ISO 8601 style text,
// time-zone offsets, and the system clock and tick counters read through the OS layer. The calendar
// is the proleptic Gregorian one with astronomical year numbering (year 0 exists and is a leap
// year), without a lower or upper year limit. Everything but the system queries is pure
// calculation, callable from any thread.
class Time : public Object {
	OVCLASS(Time, Object);

	static inline Time *singleton = nullptr;

protected:
	static void _bind_methods();

public:
	// A date and time of day as separate numbers. Outside the range checks any value may appear.
	struct Fields {
		int64_t year = 1970;
		int32_t month = 1;
		int32_t day = 1;
		int32_t weekday = WEEKDAY_THURSDAY; // Filled by the conversions from Unix time only.
		int32_t hour = 0;
		int32_t minute = 0;
		int32_t second = 0;
	};

	// Which part of a datetime text could not be read.
	enum class ParseError {
		NONE,
		DATETIME, // The date and time did not split into two parts.
		DATE, // Fewer than three date numbers.
		TIME, // Fewer than three time numbers.
	};

	// The calendar core.
	static bool is_leap_year(int64_t p_year);
	// `p_month` must be 1 to 12.
	static int32_t days_in_month(int64_t p_year, int32_t p_month);
	static Fields fields_from_unix_time(int64_t p_unix_time);
	// Exact inverse of fields_from_unix_time for valid fields; out-of-range results wrap.
	static int64_t unix_time_from_fields(const Fields &p_fields);
	// Any month is accepted: months outside 1 to 12 carry into the year.
	static Weekday weekday_of_date(int64_t p_year, int32_t p_month, int32_t p_day);
	// Reads "YYYY-MM-DDTHH:MM:SS" and its variants: a blank instead of "T", a date or a time alone,
	// anything after the seconds ignored. Unset fields keep 1970-01-01 00:00:00. No range check.
	static ParseError parse_datetime_text(const String &p_text, Fields &r_fields);
	// Reports the first field out of range under `p_function`, with `p_returning` as the value the
	// caller returns, and answers false; true when every field is in range.
	static bool check_fields(const Fields &p_fields, const char *p_function, const char *p_returning);

	static Time *get_singleton() { return singleton; }

	Time();
	~Time() override;

	Dictionary get_datetime_dict_from_unix_time(int64_t p_unix_time) const;
	Dictionary get_date_dict_from_unix_time(int64_t p_unix_time) const;
	Dictionary get_time_dict_from_unix_time(int64_t p_unix_time) const;
	String get_datetime_string_from_unix_time(int64_t p_unix_time, bool p_use_space = false) const;
	String get_date_string_from_unix_time(int64_t p_unix_time) const;
	String get_time_string_from_unix_time(int64_t p_unix_time) const;
	Dictionary get_datetime_dict_from_datetime_string(const String &p_datetime, bool p_weekday) const;
	String get_datetime_string_from_datetime_dict(const Dictionary &p_datetime, bool p_use_space) const;
	int64_t get_unix_time_from_datetime_dict(const Dictionary &p_datetime) const;
	int64_t get_unix_time_from_datetime_string(const String &p_datetime) const;
	// "+hh:mm" or "-hh:mm"; the hours may have more than two digits.
	String get_offset_string_from_offset_minutes(int64_t p_offset_minutes) const;

	Dictionary get_datetime_dict_from_system(bool p_utc = false) const;
	Dictionary get_date_dict_from_system(bool p_utc = false) const;
	Dictionary get_time_dict_from_system(bool p_utc = false) const;
	String get_datetime_string_from_system(bool p_utc = false, bool p_use_space = false) const;
	String get_date_string_from_system(bool p_utc = false) const;
	String get_time_string_from_system(bool p_utc = false) const;
	Dictionary get_time_zone_from_system() const;
	double get_unix_time_from_system() const;
	uint64_t get_ticks_msec() const;
	uint64_t get_ticks_usec() const;
};
