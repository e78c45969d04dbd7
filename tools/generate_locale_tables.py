#!/usr/bin/env python3
"""Writes core/string/locale_table_rows.cpp: the built-in rows of language codes (with their English
names and the scripts each language is written in), script codes and country codes that the locale
tables are filled from.

Run by hand when a list changes; the build never runs it, and the output is committed. The English
names come from Debian's iso-codes package (ISO 639-3, 639-2 and 639-5 for languages, ISO 15924 for
scripts, ISO 3166-1 for countries); the fixed rows below override them, and the hand-written rows
name the codes that iso-codes does not know. Qualifiers in parentheses are dropped from the ISO
language and script names ("Old English (ca. 450-1100)" becomes "Old English"), as is everything
after the first comma of a script name, since a locale's display name puts the script in
parentheses itself.

  tools/generate_locale_tables.py [--iso-codes DIR] [--output FILE] [--no-write]

The codes that neither iso-codes nor the fixed rows name are listed on standard output; the run
fails while any of them lacks a hand-written row.
"""

import argparse
import json
import os
import re
import sys

# The codes in table order; the lists returned to scripts follow this order.
LANGUAGES = """
	aa ab ace ach ada ady ae aeb af afh agq ain agr ak akk akz ale aln alt am an ang anp ar arc arn aro
	arp arq ars arw ary arz as asa ase ast av avk awa ayc ay az ba bal ban bar bas bax bbc bbj be bej
	bem ber bew bez bfd bfq bg bhb bgn bho bi bik bin bjn bkm bla bm bn bo bpy bqi br brh brx bs bss
	bua bug bum byn byv ca cad car cay cch ccp ce ceb cgg ch chb chg chk chm chn cho chp chr chy cic
	ckb cmn co cop cps cr crh crs cs csb cu cv cy da dak dar dav de del den dgr din dje doi dsb dtp dua
	dum dv dyo dyu dz dzg ebu ee efi egl egy eka el elx en enm eo es esu et eu ewo ext fa fan fat ff fi
	fil fit fj fo fon fr frc frm fro frp frr frs fur fy ga gaa gag gan gay gba gbz gd gez gil gl glk
	gmh gn goh gom gon gor got grb grc gsw gu guc gur guz gv gwi ha hai hak haw he hi hif hil hit hmn
	ho hne hr hsb hsn ht hu hup hus hy hz ia iba ibb id ie ig ii ik ilo inh io is it iu izh ja jam jbo
	jgo jmc jpr jrb jut jv ka kaa kab kac kaj kam kaw kbd kbl kcg kde kea ken kfo kg kgp kha kho khq
	khw ki kiu kj kk kkj kl kln km kmb kn ko koi kok kos kpe kr krc kri krj krl kru ks ksb ksf ksh ku
	kum kut kv kw ky la lad lag lah lam lb lez lfn lg li lij liv lkt lmo ln lo lol lou loz lrc lt ltg
	lu lua lui lun luo lus luy lv lzh lzz mad maf mag mai mak man mas mde mdf mdr men mer mfe mg mga
	mgh mgo mh mhr mi mic min miq mjw mk ml mn mnc mni mnw mos moh mr mrj ms mt mua mus mwl mwr mwv my
	mye myv mzn na nah nan nap naq nb nd nds ne new nhn ng nia niu njo nl nmg nn nnh nog non nov nqo nr
	nso nus nv nwc ny nym nyn nyo nzi oc oj om or os osa ota pa pag pal pam pap pau pcd pcm pdc pdt peo
	pfl phn pi pl pms pnt pon pr prg pro prs ps pt qu quc qug quy quz raj rap rar rgn rif rm rn ro rof
	rom rtm ru rue rug rup rw rwk sa sad sah sam saq sas sat saz sba sbp sc scn sco sd sdc sdh se see
	seh sei sel ses sg sga sgs sh shi shn shs shu si sid sk sl sli sly sm sma smj smn sms sn snk so sog
	son sq sr srn srr ss ssy st stq su suk sus sux sv sw swb swc syc syr szl ta tcy te tem teo ter tet
	tg th the ti tig tiv tk tkl tkr tl tlh tli tly tmh tn to tok tog tpi tr tru trv ts tsd tsi tt ttt
	tum tvl tw twq ty tyv tzm udm ug uga uk umb unm ur uz vai ve vec vep vi vls vmf vo vot vro vun wa
	wae wal war was wbp wo wuu xal xh xmf xog yao yap yav ybb yi yo yrl yue yuw za zap zbl zea zen zgh
	zh zu zun zza
""".split()

# "nan" stands a second time right after this code, with a wider script row.
SECOND_NAN_AFTER = "naq"
NAN_SCRIPTS_FIRST = "Hans Hant Hani"
NAN_SCRIPTS_SECOND = "Latn Hans Hant Hani"

SCRIPTS = """
	Adlm Afak Aghb Ahom Arab Armi Armn Avst Bali Bamu Bass Batk Beng Bhks Blis Bopo Brah Brai Bugi Buhd
	Cakm Cans Cari Cham Cher Chrs Cirt Copt Cpmn Cprt Cyrl Deva Diak Dogr Dsrt Dupl Egyd Egyh Egyp Elba
	Elym Ethi Geok Geor Glag Gong Gonm Goth Gran Grek Gujr Guru Hang Hani Hano Hans Hant Hatr Hebr Hira
	Hluw Hmng Hmnp Hung Inds Ital Java Jurc Kali Kana Kawi Khar Khmr Khoj Kitl Kits Knda Kpel Kthi Lana
	Laoo Latn Leke Lepc Limb Lina Linb Lisu Loma Lyci Lydi Mahj Maka Mand Mani Marc Maya Medf Mend Merc
	Mero Mlym Modi Mong Moon Mroo Mtei Mult Mymr Nagm Nand Narb Nbat Newa Nkdb Nkgb Nkoo Nshu Ogam Olck
	Orkh Orya Osge Osma Ougr Palm Pauc Pcun Pelm Perm Phag Phli Phlp Phlv Phnx Piqd Plrd Prti Psin Ranj
	Rjng Rohg Roro Runr Samr Sara Sarb Saur Sgnw Shaw Shrd Shui Sidd Sind Sinh Sogd Sogo Sora Soyo Sund
	Sylo Syrc Tagb Takr Tale Talu Taml Tang Tavt Telu Teng Tfng Tglg Thaa Thai Tibt Tirh Tnsa Toto Ugar
	Vaii Visp Vith Wara Wcho Wole Xpeo Xsux Yezi Yiii Zanb
""".split()

COUNTRIES = """
	AC AD AE AF AG AI AL AM AN AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR
	BS BT BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CP CR CQ CU CV CW CX CY CZ DE DG DJ DK DM DO
	DZ EA EC EE EG EH ER ES ET EU EZ FI FJ FK FM FO FR FX GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS
	GT GU GW GY HK HM HN HR HT HU IC ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KE KG KH KI KM KN KP KR
	KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP MQ MR MS MT MU MV
	MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY QA RE
	RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TA TC TD TF TG TH TJ TK
	TL TM TN TO TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG VI VN VU WF WS XK YE YT ZA ZM ZW
""".split()

# Languages without a script row: they are written in no script of their own.
LANGUAGES_WITHOUT_SCRIPTS = {"ase", "tok"}

# Script sets of the languages not written in Latin alone, keyed by the set.
LANGUAGE_SCRIPT_SETS = {
	"Cyrl": "ab ady alt av ba be bg bua ce chm crh cu cv dar inh kbd koi krc kum mdf mhr mk mrj myv nog os ru rue sah sel tt tyv uk xal",
	"Arab": "aeb arq ars ary arz bej bgn bqi chg ckb fa gbz glk kbl khw lah lrc mzn ota prs ps sdh shu ur",
	"Arab Latn": "bal brh dyo ha id mde ms son sus swb swc tr wo",
	"Deva": "anp awa bhb bho brx hne kru mag mwr ne new raj the",
	"Arab Cyrl Latn": "az ku ky se tg tk tly ttt ug uz",
	"Cyrl Latn": "bs gag kaa lfn ro rom sh sr tkr udm",
	"Ethi": "am byn gez ti tig wal",
	"Hebr": "he jpr jrb lad yi",
	"Cans Latn": "chp cr den iu oj",
	"Beng": "as bn bpy lus",
	"Xsux": "akk elx hit sux",
	"Grek": "el grc tsd",
	"Hani Hans": "gan hsn wuu",
	"Hani Hans Hant": "cmn hak yue",
	"Bugi Latn": "bug mak mdr",
	"Mymr": "mnw my shn",
	"Deva Latn": "hif kok",
	"Geor": "ka xmf",
	"Knda": "kn tcy",
	"Arab Latn Tfng": "ber shi",
	"Dupl Latn": "fr shs",
	"Latn Nkoo": "bm man",
	"Latn Tfng": "rif tzm",
	"Syrc": "syc syr",
	"Taml": "bfq ta",
	"Tfng": "zen zgh",
	"Tibt": "bo dz",
	"Arab Deva": "ks",
	"Arab Deva Khoj Sind": "sd",
	"Arab Syrc": "ar",
	"Armi Nbat Palm": "arc",
	"Armn": "hy",
	"Avst": "ae",
	"Bali Java Kawi": "kaw",
	"Bamu": "bax",
	"Beng Mtei": "mni",
	"Blis": "zbl",
	"Brah Khar": "kho",
	"Beng Cakm": "ccp",
	"Cher": "chr",
	"Arab Copt Grek": "cop",
	"Aghb Cyrl": "lez",
	"Arab Cyrl": "kk",
	"Cyrl Mong Phag": "mn",
	"Cyrl Perm": "kv",
	"Arab Deva Takr": "doi",
	"Deva Gran Shrd Sidd Sinh": "sa",
	"Arab Deva Knda Latn Mlym": "gom",
	"Deva Latn Mahj": "hi",
	"Deva Modi": "mr",
	"Deva Telu": "gon",
	"Deva Tirh": "mai",
	"Egyp": "egy",
	"Goth": "got",
	"Cyrl Grek Latn": "pnt",
	"Gujr": "gu",
	"Arab Guru": "pa",
	"Bopo Hani Hans Hant Latn Phag": "zh",
	"Hani Hans Hant Latn": "nan",
	"Hant": "lzh",
	"Hani Hira Jpan Kana": "ja",
	"Kana Latn": "ain",
	"Khmr": "km",
	"Hang Hani Kore": "ko",
	"Laoo": "lo",
	"Adlm Latn": "ff",
	"Arab Blis Latn": "tl",
	"Arab Latn Osma": "so",
	"Bali Latn": "ban",
	"Batk Latn": "bbc",
	"Beng Latn": "kha",
	"Deva Latn Mymr Sinh Thai": "pi",
	"Dsrt Latn Shaw": "en",
	"Elba Latn": "sq",
	"Ethi Latn": "om",
	"Geor Latn": "lzz",
	"Hani Latn": "vi",
	"Hani Hans Latn": "za",
	"Hmng Latn": "hmn",
	"Java Latn": "jv",
	"Latn Mend": "men",
	"Latn Ogam": "sga",
	"Latn Runr": "de",
	"Latn Sund": "su",
	"Latn Syrc": "tru",
	"Latn Tglg": "fil",
	"Mlym": "ml",
	"Mong": "mnc",
	"Nkoo": "nqo",
	"Beng Deva Latn Olck Orya": "sat",
	"Orya": "or",
	"Latn Osge": "osa",
	"Phli Phlp": "pal",
	"Phnx": "phn",
	"Latn Piqd": "tlh",
	"Brah Deva Newa Ranj Sidd": "nwc",
	"Runr": "non",
	"Hebr Samr": "sam",
	"Saur": "saz",
	"Sinh": "si",
	"Mani Sogd Syrc": "sog",
	"Telu": "te",
	"Thaa": "dv",
	"Thai": "th",
	"Ugar": "uga",
	"Latn Vaii": "vai",
	"Xpeo": "peo",
	"Latn Yiii": "ii",
}

# Names that override the ISO ones.
FIXED_LANGUAGE_NAMES = {
	"en": "English",
	"zh": "Chinese",
	"nb": "Norwegian Bokmål",
	"pt": "Portuguese",
	"sr": "Serbian",
	"pa": "Panjabi",
	"ps": "Pushto",
	"km": "Central Khmer",
	"ky": "Kirghiz",
	"or": "Odia",
	"mi": "Māori",
	"ase": "American Sign Language",
	"tok": "Toki Pona",
	"pr": "Pirate",
	"tlh": "Klingon",
	"sog": "Sogdien",
	"yuw": "Papua New Guinea",
	"nan": "Min Nan Chinese",
}

FIXED_SCRIPT_NAMES = {
	"Latn": "Latin",
	"Cyrl": "Cyrillic",
	"Deva": "Devanagari",
	"Hani": "Han",
	"Hans": "Simplified Han",
	"Hant": "Traditional Han",
	"Mymr": "Myanmar / Burmese",
	"Cans": "Unified Canadian Aboriginal",
	"Geok": "Khutsuri",
	"Egyd": "Egyptian demotic",
	"Nkoo": "N'ko",
	"Piqd": "Klingon",
}

FIXED_COUNTRY_NAMES = {
	"AC": "Ascension Island",
	"AN": "Netherlands Antilles",
	"CP": "Clipperton Island",
	"CQ": "Island of Sark",
	"DG": "Diego Garcia",
	"EA": "Ceuta and Melilla",
	"EU": "European Union",
	"EZ": "Eurozone",
	"FX": "France, Metropolitan",
	"IC": "Canary Islands",
	"TA": "Tristan da Cunha",
	"XK": "Kosovo",
	"US": "United States of America",
	"GB": "United Kingdom",
	"CD": "Congo - Kinshasa",
	"CG": "Congo - Brazzaville",
	"KN": "St. Kitts and Nevis",
	"UM": "U.S. Outlying Islands",
	"VN": "Viet Nam",
	"TW": "Taiwan",
	"HK": "Hong Kong",
	"MO": "Macao",
	"RS": "Serbia",
}

# Codes that iso-codes does not name (its script table lags behind the newer scripts).
HAND_LANGUAGE_NAMES = {}

HAND_SCRIPT_NAMES = {
	"Chrs": "Chorasmian",
	"Cpmn": "Cypro-Minoan",
	"Diak": "Dives Akuru",
	"Dogr": "Dogra",
	"Elym": "Elymaic",
	"Gong": "Gunjala Gondi",
	"Gonm": "Masaram Gondi",
	"Hmnp": "Nyiakeng Puachue Hmong",
	"Kawi": "Kawi",
	"Maka": "Makasar",
	"Medf": "Medefaidrin",
	"Nagm": "Nag Mundari",
	"Nand": "Nandinagari",
	"Nkdb": "Naxi Dongba",
	"Ougr": "Old Uyghur",
	"Pcun": "Proto-Cuneiform",
	"Pelm": "Proto-Elamite",
	"Psin": "Proto-Sinaitic",
	"Ranj": "Ranjana",
	"Rohg": "Hanifi Rohingya",
	"Shui": "Shuishu",
	"Sogd": "Sogdian",
	"Sogo": "Old Sogdian",
	"Soyo": "Soyombo",
	"Tnsa": "Tangsa",
	"Toto": "Toto",
	"Vith": "Vithkuqi",
	"Wcho": "Wancho",
	"Yezi": "Yezidi",
	"Zanb": "Zanabazar Square",
}

HAND_COUNTRY_NAMES = {}

EXPECTED_LANGUAGE_ROWS = 617
EXPECTED_LANGUAGE_CODES = 616
EXPECTED_SCRIPT_ROWS = 615
EXPECTED_SCRIPTS = 191
EXPECTED_COUNTRIES = 261


def load(directory, name, key):
	with open(os.path.join(directory, name), encoding="utf-8") as handle:
		return json.load(handle)[key]


def without_qualifiers(name):
	return re.sub(r"\s*\([^)]*\)", "", name).strip()


def iso_language_names(directory):
	names = {}
	# The first source that names a code wins: ISO 639-3 gives single names where 639-2 lists several.
	for file_name, key in (("iso_639-3.json", "639-3"), ("iso_639-2.json", "639-2"), ("iso_639-5.json", "639-5")):
		for entry in load(directory, file_name, key):
			name = without_qualifiers(entry["name"].split(";")[0])
			for code_key in ("alpha_2", "alpha_3"):
				if code_key in entry:
					names.setdefault(entry[code_key], name)
	return names


def iso_script_names(directory):
	return {entry["alpha_4"]: without_qualifiers(entry["name"].split(",")[0]) for entry in load(directory, "iso_15924.json", "15924")}


def iso_country_names(directory):
	return {entry["alpha_2"]: entry.get("common_name", entry["name"]) for entry in load(directory, "iso_3166-1.json", "3166-1")}


def resolve(codes, iso, fixed, hand, kind, unnamed):
	names = {}
	for code in codes:
		if code in fixed:
			names[code] = fixed[code]
		elif code in hand:
			names[code] = hand[code]
		elif code in iso:
			names[code] = iso[code]
		else:
			unnamed.append((kind, code))
	return names


def language_scripts():
	scripts = {}
	for script_set, codes in LANGUAGE_SCRIPT_SETS.items():
		for code in codes.split():
			if code in scripts:
				sys.exit("language listed twice in the script sets: " + code)
			scripts[code] = script_set
	return scripts


def cpp_text(text):
	out = []
	for char in text:
		point = ord(char)
		if char in "\"\\":
			out.append("\\" + char)
		elif 0x20 <= point < 0x7F:
			out.append(char)
		elif point <= 0xFFFF:
			out.append("\\u%04X" % point)
		else:
			out.append("\\U%08X" % point)
	return '"' + "".join(out) + '"'


def language_rows(language_names):
	scripts = language_scripts()
	unknown = sorted(set(scripts) - set(LANGUAGES))
	if unknown:
		sys.exit("script sets name unknown languages: " + " ".join(unknown))
	rows = []
	for code in LANGUAGES:
		if code in LANGUAGES_WITHOUT_SCRIPTS:
			script_text = None
		elif code == "nan":
			script_text = NAN_SCRIPTS_FIRST
		else:
			script_text = scripts.get(code, "Latn")
		rows.append((code, language_names[code], script_text))
		if code == SECOND_NAN_AFTER:
			rows.append(("nan", language_names["nan"], NAN_SCRIPTS_SECOND))
	return rows


def render(languages, scripts, countries):
	lines = [
		"// Generated by tools/generate_locale_tables.py from Debian's iso-codes tables and the rows it",
		"// fixes by hand. Do not edit; change the generator and run it again.",
		"",
		'#include "core/string/locale_table_rows.h"',
		"",
		"const LanguageRow LANGUAGE_ROWS[] = {",
	]
	for code, name, script_text in languages:
		scripts_cpp = cpp_text(script_text) if script_text is not None else "nullptr"
		lines.append("\t{ %s, U%s, %s }," % (cpp_text(code), cpp_text(name), scripts_cpp))
	lines += ["\t{ nullptr, nullptr, nullptr },", "};", "", "const ScriptRow SCRIPT_ROWS[] = {"]
	for code, name in scripts:
		lines.append("\t{ U%s, %s }," % (cpp_text(name), cpp_text(code)))
	lines += ["\t{ nullptr, nullptr },", "};", "", "const CountryRow COUNTRY_ROWS[] = {"]
	for code, name in countries:
		lines.append("\t{ %s, U%s }," % (cpp_text(code), cpp_text(name)))
	lines += ["\t{ nullptr, nullptr },", "};", ""]
	return "\n".join(lines)


def check_counts(languages):
	checks = [
		("language rows", len(languages), EXPECTED_LANGUAGE_ROWS),
		("language codes", len({row[0] for row in languages}), EXPECTED_LANGUAGE_CODES),
		("script rows", sum(1 for row in languages if row[2] is not None), EXPECTED_SCRIPT_ROWS),
		("scripts", len(set(SCRIPTS)), EXPECTED_SCRIPTS),
		("countries", len(set(COUNTRIES)), EXPECTED_COUNTRIES),
	]
	ok = True
	for what, count, expected in checks:
		print("%s: %d (expected %d)" % (what, count, expected))
		ok = ok and count == expected
	return ok


def main():
	root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
	parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
	parser.add_argument("--iso-codes", default="/usr/share/iso-codes/json")
	parser.add_argument("--output", default=os.path.join(root, "core", "string", "locale_table_rows.cpp"))
	parser.add_argument("--no-write", action="store_true")
	args = parser.parse_args()

	iso_languages = iso_language_names(args.iso_codes)
	iso_scripts = iso_script_names(args.iso_codes)
	iso_countries = iso_country_names(args.iso_codes)
	iso_unnamed = [code for code in LANGUAGES if code not in iso_languages]
	iso_unnamed += [code for code in SCRIPTS if code not in iso_scripts]
	iso_unnamed += [code for code in COUNTRIES if code not in iso_countries]
	print("codes iso-codes does not name: " + (" ".join(iso_unnamed) or "none"))

	unnamed = []
	language_names = resolve(LANGUAGES, iso_languages, FIXED_LANGUAGE_NAMES, HAND_LANGUAGE_NAMES, "language", unnamed)
	script_names = resolve(SCRIPTS, iso_scripts, FIXED_SCRIPT_NAMES, HAND_SCRIPT_NAMES, "script", unnamed)
	country_names = resolve(COUNTRIES, iso_countries, FIXED_COUNTRY_NAMES, HAND_COUNTRY_NAMES, "country", unnamed)
	if unnamed:
		print("codes that need a hand-written row: " + " ".join(code for _, code in unnamed))
		return 1

	languages = language_rows(language_names)
	if not check_counts(languages):
		return 1
	text = render(languages, [(code, script_names[code]) for code in SCRIPTS],
			[(code, country_names[code]) for code in COUNTRIES])
	if args.no_write:
		return 0
	with open(args.output, "w", encoding="utf-8") as handle:
		handle.write(text)
	print("wrote " + args.output)
	return 0


if __name__ == "__main__":
	sys.exit(main())
