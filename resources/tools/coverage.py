#!/usr/bin/python3
"""Dictionary coverage of a tagged corpus after "Passe automatique".

Reads the tagged texts SORVEN_TT/<name>.txt of the texts named in a list file (Windows-1252) and counts the
word tokens ("<M " tags with a form): known (the pass gave them an l= value), left ambiguous (an l= value
that still holds several analyses joined by "/") and unknown. Tokens that begin with "-" (the post-clitics
-il, -t, -moi that the segmentation cuts off) can never stand in a dictionary bucket, so the coverage is
also given without them. The unknown forms are listed by decreasing frequency.

  /usr/bin/python3 resources/tools/coverage.py CORPUS/REPERTOIRE.txt [--top N] [--unknown FILE]
"""

import argparse
import collections
import os
import re
import sys

# Tags as the segmentation and the pass write them: "<M f=FORM >", "<M f=FORM l=VALUE >",
# "<M f=FORM l=VALUE x=CODE >"; values hold no blank.
WORD_TAG = re.compile(rb"<M f=(\S*)(?: l=(\S*))?(?: x=\S*)? >")


class Coverage:
    def __init__(self):
        self.words = 0
        self.known = 0
        self.ambiguous = 0
        self.hyphen_words = 0
        self.hyphen_known = 0
        self.unknown = collections.Counter()

    def add_text(self, data):
        """Counts the word tags of one tagged text (its bytes)."""
        for match in WORD_TAG.finditer(data):
            form, value = match.group(1), match.group(2)
            if not form:
                continue  # an article the review put back: no word of the text
            self.words += 1
            hyphen = form.startswith(b"-")
            self.hyphen_words += hyphen
            if value:
                self.known += 1
                self.hyphen_known += hyphen
                if b"/" in value:
                    self.ambiguous += 1
            else:
                self.unknown[form.decode("cp1252")] += 1

    def report(self, top):
        def share(part, whole):
            return f"{100.0 * part / whole:.2f} %" if whole else "-"

        plain_words = self.words - self.hyphen_words
        plain_known = self.known - self.hyphen_known
        lines = [
            f"Mots : {self.words}",
            f"Connus : {self.known} ({share(self.known, self.words)})",
            f"Sans les mots commençant par « - » : {plain_known} sur {plain_words} "
            f"({share(plain_known, plain_words)})",
            f"Commençant par « - » : {self.hyphen_words} ({share(self.hyphen_words, self.words)}), "
            f"dont inconnus {self.hyphen_words - self.hyphen_known}",
            f"Ambigus après la passe : {self.ambiguous} ({share(self.ambiguous, self.words)})",
            f"Inconnus : {self.words - self.known} en {len(self.unknown)} formes",
        ]
        if top:
            lines.append(f"Formes inconnues les plus fréquentes ({top}) :")
            lines += [f"  {form}\t{n}" for form, n in self.most_common(top)]
        return lines

    def most_common(self, n=None):
        """Unknown forms by decreasing frequency, then by form."""
        return sorted(self.unknown.items(), key=lambda kv: (-kv[1], kv[0]))[:n]


def list_names(list_path):
    with open(list_path, "rb") as f:
        names = f.read().decode("cp1252").replace("\r\n", "\n").replace("\r", "\n").split("\n")
    return [name for name in names if name]


def report_of_list(list_path, top=20, unknown_path=None):
    """The report on the texts of a list file; with `unknown_path`, every unknown form, TAB, its frequency
    goes to that UTF-8 file by decreasing frequency."""
    folder = os.path.join(os.path.dirname(os.path.abspath(list_path)), "SORVEN_TT")
    counts = Coverage()
    for name in list_names(list_path):
        with open(os.path.join(folder, name + ".txt"), "rb") as f:
            counts.add_text(f.read())
    if unknown_path:
        with open(unknown_path, "w", encoding="utf-8") as f:
            f.writelines(f"{form}\t{n}\n" for form, n in counts.most_common())
    return counts.report(top)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("list", help="list file of the corpus (its folder holds SORVEN_TT)")
    parser.add_argument("--top", type=int, default=20, help="how many unknown forms to show")
    parser.add_argument("--unknown", help="write every unknown form, TAB, its frequency to this UTF-8 file")
    args = parser.parse_args(argv)
    print("\n".join(report_of_list(args.list, args.top, args.unknown)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
