"""Inputs of the upkeep benchmark, made from the dictionary itself: 100 lemma keys (LEMMES_100.txt) of
forms spread over the dictionary, and a second dictionary dico/sorven_2 of 10,000 lines: a third of
them equal to a line of the dictionary, a third of known forms with another analysis, a third new forms
(the known form with a letter added, in the bucket file of the known form)."""
import os
import sys

dico, out = sys.argv[1], sys.argv[2]
names = [f"{l}{chr(96 + c)}.txt" for l in range(1, 16) for c in range(1, 21)]
lines = []
for name in names:
    with open(os.path.join(dico, "sorven", name), "rb") as f:
        lines += [(name, x) for x in f.read().split(b"\r\n") if b"," in x]


def lemma_key(line):
    form, rest = line.split(b",", 1)
    analysis = rest.split(b"/")[0]
    code, tail = analysis.split(b".", 1)
    digits = len(code) - len(code.lstrip(b"0123456789"))
    cut = int(code[:digits]) if digits else 0
    lemma = form[: len(form) - cut] + code[digits:]
    return lemma + b"_" + tail.split(b":")[0]


step = max(1, len(lines) // 100)
keys = []
for i in range(0, len(lines), step):
    key = lemma_key(lines[i][1])
    if key not in keys:
        keys.append(key)
with open(os.path.join(out, "LEMMES_100.txt"), "wb") as f:
    f.write(b"".join(k + b"\r\n" for k in keys[:100]))

second = {name: [] for name in names}
step = max(1, len(lines) // 10000)
for n, i in enumerate(range(0, len(lines), step)):
    if n >= 10000:
        break
    name, line = lines[i]
    form, rest = line.split(b",", 1)
    kind = n % 3
    if kind == 1:
        line = form + b",.X"
    elif kind == 2:
        line = form + b"z," + rest
    second[name].append(line)
os.makedirs(os.path.join(dico, "sorven_2"), exist_ok=True)
for name, kept in second.items():
    with open(os.path.join(dico, "sorven_2", name), "wb") as f:
        f.write(b"".join(x + b"\r\n" for x in kept))
