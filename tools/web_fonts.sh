#!/usr/bin/env bash
# Cuts the fonts in folder DIR (a copy of resources/fonts for the web build) down to the characters the game can
# draw: printable ASCII, Latin-1 and Latin Extended-A (names of months and days in the device's language, the
# players' own words), and every other character that a source file or a JSON resource holds. The rest of a font
# is never drawn and would only be downloaded. The hinting programs go, as the web build draws its text unhinted
# (platform/sdl/backend.cpp) and would never run them; so do the layout tables (glyph positioning and substitution,
# maths), which the web build's text renderer, without a shaping library, never reads.
# Fails (and leaves the fonts as they are) when pyftsubset (Debian's fonttools) is missing.
#
# Usage: tools/web_fonts.sh DIR     (run from the repository's root)
set -euo pipefail

dir=${1:?usage: tools/web_fonts.sh DIR}
command -v pyftsubset >/dev/null || {
  echo "web_fonts: pyftsubset is missing (tools/setup.sh installs fonttools)" >&2
  exit 1
}

unicodes=$(python3 - <<'PY'
import pathlib, re
chars = set(range(0x20, 0x7f)) | set(range(0xa0, 0x180))
files = [p for p in pathlib.Path("src").rglob("*") if p.suffix in (".cpp", ".h")]
files += list(pathlib.Path("resources").rglob("*.json"))
files += [p for p in pathlib.Path("resources/locale").rglob("*") if p.is_file()]
# Characters written as they are, and those a source spells as an escape ("\u2713" for the calendar's tick).
escape = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")
for path in files:
    text = path.read_text(encoding="utf-8")
    chars |= {ord(c) for c in text if ord(c) > 0x7e}
    chars |= {int(a or b, 16) for a, b in escape.findall(text)}
print(",".join(f"U+{c:04X}" for c in sorted(chars)))
PY
)

for font in "$dir"/*.ttf; do
  [ -f "$font" ] || continue
  before=$(stat -c %s "$font")
  pyftsubset "$font" --unicodes="$unicodes" --no-hinting --drop-tables+=GSUB,GPOS,GDEF,MATH --output-file="$font.cut"
  mv "$font.cut" "$font"
  echo "web_fonts: $(basename "$font") $before -> $(stat -c %s "$font") bytes" >&2
done
