#!/usr/bin/env python3
"""Cuts a corpus of raw texts into press-database exports for the "Europresse" import.

    make_exports.py CORPUS_FOLDER CORPUS_OUT [MEGABYTES]

Reads the texts of CORPUS_FOLDER/ARCHIVE_BRUT (Windows-1252, header lines left out), cuts them into
articles of about 4 KB, gives each a journal line and a date line, and writes them, in UTF-8 with a
byte-order mark, to CORPUS_OUT/ARCHIVE/1..7/1..100.txt: each article after the first of a file opens
with the rest of its "*/" line and the notice that ends with "conventions.". The texts are taken again
from the start until about MEGABYTES (50 by default) are written. Also writes CORPUS_OUT/liste.txt.
"""
import os
import random
import sys

JOURNALS = ["Le Courrier de Valnor", "La Gazette du Nord", "L'Echo des plaines", "Le Soir", "Le Monde",
            "Ouest Matin", "La Tribune", "Le Petit Journal", "L'Independant", "Le Progres"]
DAYS = ["lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"]
MONTHS = ["janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre",
          "novembre", "décembre"]
NOTICE = "Ce document est protégé par la loi. Son utilisation est soumise aux conventions."


def paragraphs(corpus):
    folder = os.path.join(corpus, "ARCHIVE_BRUT")
    names = sorted(os.listdir(folder))
    while True:
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                for line in f.read().decode("cp1252").split("\r\n"):
                    if line and not line.startswith("<VRDN_ATTR"):
                        yield line


def main():
    corpus, out = sys.argv[1], sys.argv[2]
    target = int(float(sys.argv[3]) * 1e6) if len(sys.argv) > 3 else 50_000_000
    random.seed(7)
    source = paragraphs(corpus)
    per_file = max(1, target // (700 * 4200))
    written = 0
    for folder in range(1, 8):
        os.makedirs(os.path.join(out, "ARCHIVE", str(folder)), exist_ok=True)
        for number in range(1, 101):
            parts = []
            for article in range(per_file):
                body, size = [], 0
                while size < 4000:
                    line = next(source)
                    body.append(line)
                    size += len(line) + 2
                journal = random.choice(JOURNALS)
                date = (f"{random.choice(['Culture', 'Monde', 'Région', 'Sports'])}, {random.choice(DAYS)} "
                        f"{random.randint(1, 28)} {random.choice(MONTHS)} {random.randint(2010, 2012)}, "
                        f"p. {random.randint(1, 40)}")
                head = ("Europresse\r\n" if article == 0 else f" ----------\r\n{NOTICE}\r\n \r\nArticle\r\n")
                parts.append(head + f"{journal}, no. {random.randint(1, 99)}\r\n{date}\r\n\r\n" +
                             "\r\n".join(body))
            text = "\r\n*/".join(parts) + "\r\n*/ fin de l'export\r\n"
            data = b"\xef\xbb\xbf" + text.encode("utf-8")
            with open(os.path.join(out, "ARCHIVE", str(folder), f"{number}.txt"), "wb") as f:
                f.write(data)
            written += len(data)
    with open(os.path.join(out, "liste.txt"), "wb") as f:
        f.write(b"x\r\n")
    print(f"exports written: {written / 1e6:.1f} MB, {700 * per_file} articles")


main()
