"""Checks that a font has every character the scenes' texts show.

The page's fonts are cut down to a few scripts at build time; a scene text with a character
outside them would be drawn as an empty box on the page only. Usage:
  font_covers_scenes.py FONT STAMP SCENE.json...
Writes STAMP when every character is there; otherwise names each scene file, text and character
and exits 1.
"""
import json
import sys
import unicodedata

from fontTools.ttLib import TTFont


def texts(node):
    """Every string under a "text" key, at any depth."""
    if isinstance(node, dict):
        for key, value in node.items():
            if key == "text" and isinstance(value, str):
                yield value
            else:
                yield from texts(value)
    elif isinstance(node, list):
        for value in node:
            yield from texts(value)


def main(font, stamp, scenes):
    characters = TTFont(font).getBestCmap()
    missing = []
    for scene in scenes:
        with open(scene, encoding="utf-8") as file:
            for text in texts(json.load(file)):
                for c in sorted({c for c in text if c.isprintable() and ord(c) not in characters}):
                    name = unicodedata.name(c, "unnamed")
                    missing.append(f"{scene}: the text {text!r} has U+{ord(c):04X} ({name}), which {font} lacks")
    if missing:
        print("\n".join(missing) + "\n(the page's font ranges are font_ranges in apps/fakecall-web/CMakeLists.txt)",
              file=sys.stderr)
        return 1
    with open(stamp, "w", encoding="utf-8"):
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
