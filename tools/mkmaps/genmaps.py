#!/usr/bin/env python3
"""Generates the charset map sources data/maps/*.txt from the Unicode
mapping tables of Python's codecs. Run by hand after changing the rules:

    python3 tools/mkmaps/genmaps.py data/maps

Every map pairs the PC character set IBMPC (code page 437, or 866 for the
second pair below) with one other charset, in both directions. A character is translated by the first rule
that gives one or two characters the target set has:

 1. the same Unicode character in the target set;
 2. a hand-picked substitute from SUBSTITUTES below (look-alike signs,
    ligatures as two letters, ordinals, quotes, dashes, Greek letters as
    Latin ones, "EU" for the euro sign, "C" for the currency sign);
 3. Cyrillic letters transliterated to Latin (at most two letters);
 4. the letters left when accents are taken off (compatibility
    decomposition, combining marks dropped), each again through 1-3;
 5. box drawing and block characters as ASCII look-alikes (+ - = | #);
 6. "?" when nothing fits.
Results never hold control characters; a character that stays the same
byte is written as "=". The LATIN-1 read map takes 80-9F, the C1 control
codes, as windows-1252 characters, since mislabelled windows-1252 text is
what carries these bytes in practice.
"""
import os
import sys
import unicodedata

LOCAL = ('IBMPC', 'cp437')
# The pair for readers whose display code page is 866: the local side keeps
# the name IBMPC (the map files require it) but its bytes are code page 866.
#
#     python3 tools/mkmaps/genmaps.py data/maps866 cp866
LOCAL_866 = ('IBMPC', 'cp866')

# (charset name in control lines, Python codec, level)
CHARSETS = [
    ('LATIN-1', 'latin-1', 2),
    ('CP850', 'cp850', 2),
    ('CP866', 'cp866', 2),
    ('KOI8-R', 'koi8_r', 2),
    ('MAC', 'mac_roman', 2),
    ('ASCII', 'ascii', 2),
]

CHARSETS_866 = [
    ('KOI8-R', 'koi8_r', 2),
    ('CP1251', 'cp1251', 2),
    ('LATIN-1', 'latin-1', 2),
]

SUBSTITUTES = {
    '\u00a0': [' '], '\u00a1': ['!'], '\u00a2': ['c'], '\u00a3': ['L'],
    '\u00a4': ['C'], '\u00a5': ['Y'], '\u00a6': ['|'], '\u00a7': ['S'],
    '\u00a8': ['"'], '\u00a9': ['C'], '\u00aa': ['a'], '\u00ab': ['<<'],
    '\u00ac': ['\u2310', '-'], '\u00ad': ['-'], '\u00ae': ['R'], '\u00af': ['-'],
    '\u00b0': ['o'], '\u00b1': ['+-'], '\u00b2': ['2'], '\u00b3': ['3'],
    '\u00b4': ["'"], '\u00b5': ['\u03bc', 'u'], '\u00b6': ['P'],
    '\u00b7': ['\u2219', '.'], '\u00b8': [','], '\u00b9': ['1'], '\u00ba': ['o'],
    '\u00bb': ['>>'], '\u00bc': ['14'], '\u00bd': ['12'], '\u00be': ['34'],
    '\u00bf': ['?'], '\u00c6': ['AE'], '\u00d0': ['D'], '\u00d7': ['x'],
    '\u00d8': ['O'], '\u00de': ['TH'], '\u00df': ['\u03b2', 'ss'], '\u00e6': ['ae'],
    '\u00f0': ['d'], '\u00f7': [':'], '\u00f8': ['o'], '\u00fe': ['th'],
    '\u0110': ['D'], '\u0111': ['d'], '\u0131': ['i'], '\u0141': ['L'],
    '\u0142': ['l'], '\u0152': ['OE'], '\u0153': ['oe'], '\u0192': ['f'],
    '\u02c6': ['^'], '\u02c7': ['v'], '\u02d8': ['u'], '\u02d9': ['.'],
    '\u02da': ['o'], '\u02db': [','], '\u02dc': ['~'], '\u02dd': ['"'],
    '\u0393': ['G'], '\u0398': ['TH'], '\u03a3': ['\u2211', 'S'], '\u03a6': ['F'],
    '\u03a9': ['\u2126', 'O'], '\u03b1': ['a'], '\u03b2': ['\u00df', 'b'],
    '\u03b4': ['\u2202', 'd'], '\u03b5': ['e'], '\u03bc': ['\u00b5', 'u'],
    '\u03c0': ['pi'], '\u03c3': ['s'], '\u03c4': ['t'], '\u03c6': ['f'],
    '\u2013': ['-'], '\u2014': ['--'], '\u2018': ["'"], '\u2019': ["'"],
    '\u201a': [','], '\u201c': ['"'], '\u201d': ['"'], '\u201e': ['"'],
    '\u2020': ['+'], '\u2021': ['+'], '\u2022': ['\u2219', '*'], '\u2026': ['..'],
    '\u2030': ['%'], '\u2039': ['<'], '\u203a': ['>'], '\u207f': ['n'],
    '\u20a7': ['Pt'], '\u20ac': ['EU'], '\u2116': ['N'], '\u2122': ['TM'],
    '\u2126': ['\u03a9', 'O'], '\u2202': ['\u03b4', 'd'], '\u2206': ['D'],
    '\u220f': ['P'], '\u2211': ['\u03a3', 'S'], '\u2219': ['\u00b7', '.'],
    '\u221a': ['v'], '\u221e': ['oo'], '\u222b': ['S'], '\u2229': ['n'],
    '\u2248': ['~'], '\u2260': ['<>'], '\u2261': ['='], '\u2264': ['<='],
    '\u2265': ['>='], '\u2310': ['\u00ac', '-'], '\u2320': ['|'], '\u2321': ['|'],
    '\u2017': ['_'], '\u2044': ['/'], '\u25a0': ['*'], '\u25ca': ['<>'], '\ufb01': ['fi'], '\ufb02': ['fl'],
}

CYRILLIC = dict(zip(
    'АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ',
    ['A', 'B', 'V', 'G', 'D', 'E', 'Yo', 'Zh', 'Z', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
     'P', 'R', 'S', 'T', 'U', 'F', 'Kh', 'Ts', 'Ch', 'Sh', 'Sc', '"', 'Y', "'", 'E',
     'Yu', 'Ya']))
CYRILLIC.update({k.lower(): v.lower() for k, v in CYRILLIC.items()})
CYRILLIC.update({'Є': 'Ye', 'є': 'ye', 'Ї': 'Yi', 'ї': 'yi', 'І': 'I', 'і': 'i',
                 'Ґ': 'G', 'ґ': 'g'})


def box_lookalike(ch):
    name = unicodedata.name(ch, '')
    if name.startswith('BOX DRAWINGS'):
        vertical = any(w in name for w in ('VERTICAL', 'UP', 'DOWN'))
        horizontal = any(w in name for w in ('HORIZONTAL', 'LEFT', 'RIGHT'))
        if vertical and horizontal:
            return '+'
        if vertical:
            return '|'
        return '=' if 'DOUBLE' in name else '-'
    if name in ('LIGHT SHADE', 'MEDIUM SHADE', 'DARK SHADE', 'FULL BLOCK') or \
            name.endswith('HALF BLOCK'):
        return '#'
    return None


class Target:
    """Which bytes a charset may produce and how a text is encoded in it."""

    def __init__(self, codec):
        self.codec = codec

    def allowed(self, b):
        if b < 0x20 or b == 0x7f:
            return False
        if self.codec == 'ascii':
            return b < 0x80
        if self.codec == 'latin-1':
            return not 0x80 <= b < 0xa0
        return True

    def encode(self, text):
        """The bytes of text in this charset, or None."""
        try:
            data = text.encode(self.codec)
        except UnicodeEncodeError:
            return None
        if len(data) != len(text) or not all(self.allowed(b) for b in data):
            return None
        return data


def approximate(ch, target, depth=0):
    """Bytes (one or two) for ch in target, or None."""
    direct = target.encode(ch)
    if direct is not None and len(direct) <= 2:
        return direct
    for cand in SUBSTITUTES.get(ch, []) + ([CYRILLIC[ch]] if ch in CYRILLIC else []):
        data = target.encode(cand)
        if data is not None and len(data) <= 2:
            return data
    if depth == 0:
        base = ''.join(c for c in unicodedata.normalize('NFKD', ch)
                       if not unicodedata.combining(c))
        if base and base != ch and base.strip():
            parts = [approximate(c, target, 1) for c in base]
            if all(p is not None for p in parts) and sum(len(p) for p in parts) <= 2:
                return b''.join(parts)
    look = box_lookalike(ch)
    return target.encode(look) if look else None


def describe(ch):
    return unicodedata.name(ch, 'U+%04X' % ord(ch))


def result_text(data):
    text = data.decode('latin-1')
    if all(0x20 <= b < 0x7f for b in data) and '"' not in text and '\\' not in text:
        return '"%s"' % text
    return ' '.join('%02X' % b for b in data)


def build(source, src_codec, target, dst_codec, level, read_c1_as=None):
    dst = Target(dst_codec)
    lines = [
        '# %s -> %s, level %d. Generated by tools/mkmaps/genmaps.py from the'
        % (source, target, level),
        '# Unicode mapping tables; edit the generator, not this file.',
        '# Rules for characters the target set lacks (first that fits):',
        '#   the same character; a look-alike or the letters of a ligature;',
        '#   Cyrillic transliterated; the letter without its accents;',
        '#   box drawing as + - = |, blocks as #; else "?".',
        '',
        'source %s' % source,
        'target %s' % target,
        'level  %d' % level,
        '',
    ]
    for c in range(128, 256):
        raw = bytes([c])
        try:
            ch = raw.decode(src_codec)
        except UnicodeDecodeError:
            ch = None
        if ch is not None and unicodedata.category(ch) == 'Cc' and read_c1_as:
            try:
                ch = raw.decode(read_c1_as)
            except UnicodeDecodeError:
                pass
        if ch is None or unicodedata.category(ch) == 'Cc':
            data = b'?'
            desc = 'control code or unassigned'
        else:
            data = approximate(ch, dst) or b'?'
            desc = '%s %s' % (ch, describe(ch))
        if data == raw:
            result = '='
        else:
            result = result_text(data)
            shown = data.decode(dst_codec, errors='replace')
            desc += ' -> ' + shown
        lines.append('%02X  %-8s # %s' % (c, result, desc))
    return '\n'.join(lines) + '\n'


def build_level1_identity(source, target):
    return '\n'.join([
        '# %s -> %s, level 1. Generated by tools/mkmaps/genmaps.py.' % (source, target),
        '# The 7-bit characters are the same in both sets: the map changes',
        '# nothing, but it makes the charset known for reading.',
        '',
        'source %s' % source,
        'target %s' % target,
        'level  1',
    ]) + '\n'


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else 'data/maps'
    local, charsets = LOCAL, CHARSETS
    if len(sys.argv) > 2 and sys.argv[2] == 'cp866':
        local, charsets = LOCAL_866, CHARSETS_866
    os.makedirs(outdir, exist_ok=True)
    files = {}
    for name, codec, level in charsets:
        stem = name.lower().replace('-', '')
        if codec == 'ascii':
            files['%s_read.txt' % stem] = build_level1_identity(name, local[0])
        else:
            c1 = 'cp1252' if codec == 'latin-1' else None
            files['%s_read.txt' % stem] = build(name, codec, local[0], local[1], level, c1)
        files['%s_write.txt' % stem] = build(local[0], local[1], name, codec, level)
    for fname, text in sorted(files.items()):
        with open(os.path.join(outdir, fname), 'w', encoding='utf-8') as f:
            f.write(text)


if __name__ == '__main__':
    main()
