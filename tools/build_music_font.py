#!/usr/bin/python3
"""Builds resources/fonts/QuendelMusic.ttf, the music font of Quendel's chord names.

QuendelMusic carries twelve music symbols (plus a space) at ordinary text code points, so
that one string such as "F♯−7" draws its letters in the text font and its symbols in this
font. The outlines come from Bravura, the SMuFL music font by Steinberg Media Technologies
GmbH, published under the SIL Open Font License 1.1. Bravura is a Reserved Font Name, so
the modified font carries its own name.

Bravura's glyphs are drawn for a five-line staff: accidentals are centred on a staff line
and have no side bearings, and its space is very narrow. This script scales and places
every glyph for a line of text at the same point size as the text font (DejaVu Sans or the
system sans font): accidentals on the baseline as tall as capital letters, chord
symbols at the height of their text counterparts, sensible side bearings and a normal
space.

Getting bravura.otf (outside the repository, nothing from it is committed but the licence):

    mkdir -p /tmp/fontwork && cd /tmp/fontwork
    npm pack @vexflow-fonts/bravura && tar xzf vexflow-fonts-bravura-*.tgz
    # bravura.otf, metadata.json and LICENSE.txt are now in package/
    # (or: npm install @vexflow-fonts/bravura -> node_modules/@vexflow-fonts/bravura/)

Running it (fontforge's Python module is available to the system interpreter):

    /usr/bin/python3 tools/build_music_font.py /tmp/fontwork/package/bravura.otf \\
        resources/fonts/QuendelMusic.ttf

When Bravura's metadata.json lies beside bravura.otf, every source glyph is checked against
its SMuFL name there before it is copied.
"""

import json
import os
import sys

import fontforge
import psMat

EM = 1000

# Vertical metrics of DejaVu Sans (per 1000 units), so that a line set in this font with
# the text font as fallback keeps the text font's line height.
ASCENT = 928
DESCENT = 236
TYPO_ASCENT = 760
TYPO_DESCENT = 240
TYPO_LINE_GAP = 200
CAP_HEIGHT = 729
X_HEIGHT = 547

SPACE_WIDTH = 318

# Staff-space size of Bravura (a quarter of its em), the unit of SMuFL's metadata.
STAFF_SPACE = 250


class Glyph:
    """One symbol: where it comes from and how it sits on the text line.

    scale:    size relative to Bravura's staff size, uniform or (horizontal, vertical)
    bottom:   height of the lowest point of the ink above the baseline, in font units
    bearings: left and right side bearing in font units
    bold:     extra stroke weight in font units (Bravura's lines are thin beside text)
    """

    def __init__(self, code, smufl, name, scale, bottom, bearings, bold=0):
        self.code = code
        self.smufl = smufl
        self.name = name
        self.scale = scale if isinstance(scale, tuple) else (scale, scale)
        self.bottom = bottom
        self.bearings = bearings
        self.bold = bold


# Accidentals stand on the baseline like the letters beside them: a sharp or a natural is as
# tall as a capital ("G♯4"), a flat's bowl sits on the line with its stem up to the capitals'
# top, and a double sharp is a small cross at the height of the lower-case letters. Sharps are
# widened a little so that their two bars read at text sizes.
SHARP = (1.3, 1.0)
NATURAL = (1.25, 1.04)
FLAT = (1.3, 1.15)
ON_BASELINE = 0
ACCIDENTAL_BEARINGS = (30, 50)
ACCIDENTAL_BOLD = 24

GLYPHS = [
    Glyph(0x266D, 0xE260, "accidentalFlat", FLAT, ON_BASELINE, ACCIDENTAL_BEARINGS,
          ACCIDENTAL_BOLD),
    Glyph(0x266E, 0xE261, "accidentalNatural", NATURAL, ON_BASELINE, ACCIDENTAL_BEARINGS,
          ACCIDENTAL_BOLD),
    Glyph(0x266F, 0xE262, "accidentalSharp", SHARP, ON_BASELINE, ACCIDENTAL_BEARINGS,
          ACCIDENTAL_BOLD),
    Glyph(0x00D7, 0xE263, "accidentalDoubleSharp", 1.45, 50, ACCIDENTAL_BEARINGS,
          ACCIDENTAL_BOLD),
    Glyph(0x00F7, 0xE264, "accidentalDoubleFlat", FLAT, ON_BASELINE, ACCIDENTAL_BEARINGS,
          ACCIDENTAL_BOLD),
    Glyph(0x2021, 0xE265, "accidentalTripleSharp", SHARP, ON_BASELINE, ACCIDENTAL_BEARINGS,
          ACCIDENTAL_BOLD),
    Glyph(0x2020, 0xE266, "accidentalTripleFlat", FLAT, ON_BASELINE, ACCIDENTAL_BEARINGS,
          ACCIDENTAL_BOLD),
    # Diminished and half-diminished circles stand high like a degree sign, the augmented
    # plus and the minor bar near the height of their text signs, the major-seventh
    # triangle a little above the baseline.
    Glyph(0x00B0, 0xE870, "csymDiminished", 0.66, 420, (40, 40), 30),
    Glyph(0x00D8, 0xE871, "csymHalfDiminished", 0.66, 410, (40, 40), 30),
    Glyph(0x002B, 0xE872, "csymAugmented", 1.05, 180, (50, 50), 30),
    Glyph(0x0394, 0xE873, "csymMajorSeventh", 1.08, 60, (50, 50), 30),
    Glyph(0x2212, 0xE874, "csymMinor", (1.38, 1.95), 280, (50, 50)),
]

FAMILY = "QuendelMusic"
POSTSCRIPT_NAME = "QuendelMusic-Regular"
VERSION = "1.000"


def fail(message):
    print("build_music_font: " + message, file=sys.stderr)
    sys.exit(1)


def checkAgainstMetadata(source, metadataPath):
    """Confirms that each SMuFL code point holds the glyph its name says, by comparing the
    outline's bounding box with the one metadata.json gives for that name."""
    with open(metadataPath, encoding="utf-8") as file:
        boxes = json.load(file)["glyphBBoxes"]
    for glyph in GLYPHS:
        box = boxes.get(glyph.name)
        if box is None:
            fail("metadata.json has no glyph named " + glyph.name)
        expected = (
            box["bBoxSW"][0] * STAFF_SPACE,
            box["bBoxSW"][1] * STAFF_SPACE,
            box["bBoxNE"][0] * STAFF_SPACE,
            box["bBoxNE"][1] * STAFF_SPACE,
        )
        actual = source[glyph.smufl].boundingBox()
        if any(abs(a - e) > 2 for a, e in zip(actual, expected)):
            fail(
                "U+%04X in the source font is not %s (box %s, expected %s)"
                % (glyph.smufl, glyph.name, actual, expected)
            )


def copyrightOf(source):
    # Bravura's copyright line ("Copyright © ..., Steinberg Media Technologies GmbH ...,
    # with Reserved Font Name "Bravura".), without the licence text that follows it.
    for _language, key, value in source.sfnt_names:
        if key == "Copyright":
            return value.split("\n")[0].strip()
    return source.copyright.split("\n")[0].strip()


def placeGlyph(source, target, glyph):
    if glyph.smufl not in source:
        fail("the source font has no glyph at U+%04X (%s)" % (glyph.smufl, glyph.name))
    out = target.createChar(glyph.code)
    out.foreground = source[glyph.smufl].foreground.dup()
    out.transform(psMat.scale(*glyph.scale))
    if glyph.bold:
        out.changeWeight(glyph.bold, "auto", 0, 0, "auto")
    out.transform(psMat.translate(0, glyph.bottom - out.boundingBox()[1]))
    out.removeOverlap()
    out.addExtrema()
    out.round()
    out.left_side_bearing = glyph.bearings[0]
    out.right_side_bearing = glyph.bearings[1]
    out.unlinkRef()


def buildFont(sourcePath, outputPath):
    source = fontforge.open(sourcePath)
    metadata = os.path.join(os.path.dirname(os.path.abspath(sourcePath)), "metadata.json")
    if os.path.exists(metadata):
        checkAgainstMetadata(source, metadata)

    font = fontforge.font()
    font.encoding = "UnicodeBmp"
    font.em = EM
    font.ascent = EM - TYPO_DESCENT
    font.descent = TYPO_DESCENT

    font.familyname = FAMILY
    font.fullname = FAMILY
    font.fontname = POSTSCRIPT_NAME
    font.weight = "Regular"
    font.version = VERSION
    copyright = copyrightOf(source)
    font.copyright = copyright

    notdef = font.createChar(-1, ".notdef")
    notdef.width = 500
    space = font.createChar(0x20)
    space.width = SPACE_WIDTH
    for glyph in GLYPHS:
        placeGlyph(source, font, glyph)

    font.os2_version = 4
    font.os2_weight = 400
    font.os2_fstype = 0  # installable: the PDF writer may embed it
    font.os2_vendor = "QNDL"
    font.os2_winascent_add = 0
    font.os2_windescent_add = 0
    font.os2_winascent = ASCENT
    font.os2_windescent = DESCENT
    font.hhea_ascent_add = 0
    font.hhea_descent_add = 0
    font.hhea_ascent = ASCENT
    font.hhea_descent = -DESCENT
    font.hhea_linegap = 0
    font.os2_typoascent_add = 0
    font.os2_typodescent_add = 0
    font.os2_typoascent = TYPO_ASCENT
    font.os2_typodescent = -TYPO_DESCENT
    font.os2_typolinegap = TYPO_LINE_GAP
    # Line height and capital height as the text font's, whichever metrics a system reads.
    font.os2_use_typo_metrics = False
    font.os2_capheight = CAP_HEIGHT
    font.os2_xheight = X_HEIGHT

    english = "English (US)"
    names = {
        "Copyright": copyright
        + " Modifications: QuendelMusic is a Modified Version of Bravura made for the"
        " Quendel application.",
        "Family": FAMILY,
        "SubFamily": "Regular",
        "Fullname": FAMILY,
        "PostScriptName": POSTSCRIPT_NAME,
        "Version": "Version " + VERSION,
        "UniqueID": VERSION + ";QNDL;" + POSTSCRIPT_NAME,
        "Designer": "Daniel Spreadbury et al. (Bravura)",
        "Descriptor": "Twelve music symbols for chord names (sharp, flat, natural, double and"
        " triple accidentals, diminished, half-diminished, augmented, major seventh and minor)"
        " at text code points, derived from the Bravura music font by Steinberg Media"
        " Technologies GmbH.",
        "License": "This Font Software is licensed under the SIL Open Font License, Version"
        " 1.1. This license is available with a FAQ at: https://openfontlicense.org",
        "License URL": "https://openfontlicense.org",
    }
    for key, value in names.items():
        font.appendSFNTName(english, key, value)

    font.generate(outputPath, flags=("opentype", "omit-instructions"))
    source.close()
    font.close()


def main(argv):
    if len(argv) != 3:
        print("usage: build_music_font.py <bravura.otf> <QuendelMusic.ttf>", file=sys.stderr)
        return 2
    # A fixed time stamp keeps the generated file identical from build to build.
    os.environ.setdefault("SOURCE_DATE_EPOCH", "1700000000")
    buildFont(argv[1], argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
