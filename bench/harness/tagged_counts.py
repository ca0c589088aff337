"""Counts of the tokens of tagged texts, and of the words the automatic pass leaves ambiguous or unknown.

A token is a word tag "<M " or a punctuation tag "<PC " (a compound tag "<MC " is neither: after compound
marking it stands for the words it joins). The l= value of a word tag, as the automatic pass writes it, is
one of:
  - absent: the dictionary does not know the form (and it is not a number): the word is unknown;
  - one decoded reading "lemma_CATEGORY" ("chat_SM", "1/2_U" for a number): the word is settled;
  - a list of dictionary analyses joined by "/", each a cut count, a suffix, "." and a category
    ("0.SF:s/1er.V:3s"): the word is ambiguous. The test is the pass's own: the value holds "/" and a "."
    before its first "/".
"""

import re
from dataclasses import dataclass

DEFINITIONS = (
    'tokens: "<M " and "<PC " tags of the tagged texts',
    'ambiguous: a word tag ("<M ") whose l= value is still a list of dictionary analyses joined by "/"',
    '  (l=0.SF:s/1er.V:3s: it holds "/" and a "." before its first "/"), as the pass leaves a word it',
    '  could not settle; a word whose readings the dictionary folds into one grammatical code (l=la_O*,',
    '  l=en_O) counts as settled',
    'unknown: a word tag with no l= value (the dictionary does not know the form)',
)

_TAG = re.compile(rb"<(M|PC|MC) [^>]*>")


@dataclass
class TagCounts:
    words: int = 0
    punctuation: int = 0
    compounds: int = 0
    ambiguous: int = 0
    unknown: int = 0

    @property
    def tokens(self):
        return self.words + self.punctuation

    def add(self, other):
        self.words += other.words
        self.punctuation += other.punctuation
        self.compounds += other.compounds
        self.ambiguous += other.ambiguous
        self.unknown += other.unknown


def l_value(tag):
    """The l= value of a tag (bytes), up to the next blank; None when the tag has no l=."""
    at = tag.find(b" l=")
    if at < 0:
        return None
    rest = tag[at + 3:]
    blank = rest.find(b" ")
    value = rest if blank < 0 else rest[:blank]
    return value.rstrip(b">")


def word_state(tag):
    """'unknown', 'ambiguous' or 'settled' for a word tag (bytes)."""
    value = l_value(tag)
    if not value:
        return "unknown"
    slash = value.find(b"/")
    dot = value.find(b".")
    if slash >= 0 and 0 <= dot < slash:
        return "ambiguous"
    return "settled"


def count_tags(data):
    """The counts of one tagged text (bytes)."""
    counts = TagCounts()
    for match in _TAG.finditer(data):
        kind = match.group(1)
        if kind == b"PC":
            counts.punctuation += 1
        elif kind == b"MC":
            counts.compounds += 1
        else:
            counts.words += 1
            state = word_state(match.group(0))
            if state == "ambiguous":
                counts.ambiguous += 1
            elif state == "unknown":
                counts.unknown += 1
    return counts


def count_texts(paths):
    """The summed counts of the tagged texts at `paths` (a missing text raises FileNotFoundError)."""
    total = TagCounts()
    for path in paths:
        total.add(count_tags(path.read_bytes()))
    return total
