#!/usr/bin/python3
"""Writes resources/countrycode.json: every region with a telephone country code, with its name in
English and Chinese.

Sources: libphonenumber's metadata for the calling codes (Debian: python3-phonenumbers) and ICU's
region display names (Debian: python3-icu). Run once by hand when the data should be refreshed:

    /usr/bin/python3 tools/countrycode/generate.py > resources/countrycode.json
"""
import json
import sys

import icu
import phonenumbers

ENGLISH = icu.Locale("en")
CHINESE = icu.Locale("zh_Hans")


def main():
    table = {}
    for region in sorted(phonenumbers.SUPPORTED_REGIONS):
        code = phonenumbers.country_code_for_region(region)
        if not code:
            continue
        locale = icu.Locale("", region)
        table[region] = {
            "code": str(code),
            "abbreviation": region,
            "english": locale.getDisplayCountry(ENGLISH),
            "chinese": locale.getDisplayCountry(CHINESE),
        }
    json.dump(table, sys.stdout, ensure_ascii=False, indent=1, sort_keys=True)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
