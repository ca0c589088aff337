#!/usr/bin/python3
"""Quality of the inflection tables of codes_flexionnels, measured against the Dicollecte lexicon.

Draws lemmas with a fixed seed from the lexicon's common spelling (800 first-group verbs, 200 other verbs,
500 nouns, 500 adjectives; être, avoir, aller and defective verbs left out), inflects each with every model of
its category through the workbench's own "Fléchisseur" (run by virdalon-script), keeps for each lemma the model
whose forms fit its lexicon forms best, as a user choosing among the labels would, and prints:
- precision: the share of the generated forms that the lexicon holds for their lemma (any spelling);
- recall: the share of the lexicon's common-spelling forms of those lemmas, of the kinds the inflector makes
  (no "aimè-je" forms, no reform-only spellings), that are generated;
per category and overall, with the lemmas that no row fits.

  /usr/bin/python3 resources/tools/inflection_quality.py [--build BUILD_DIR] [--seed N] [--show N]
"""

import argparse
import collections
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cp1252_text as t  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, "..", "lists", "codes_flexionnels")
TABLE_FILES = ["flexion_adj.txt", "flexion_subst.txt", "flexions_personnelles.txt",
               "flexions_perso_variables.txt", "flexions_code.txt"]
WORD = re.compile(r"^[a-zàâäçéèêëîïôöùûüÿœæ]+$")
LEFT_OUT = {"être", "avoir", "aller"}
SAMPLE = {"V1": 800, "V23": 200, "N": 500, "A": 500}
CATEGORY_NAMES = {"V1": "verbes du 1er groupe", "V23": "autres verbes", "N": "substantifs", "A": "adjectifs"}


def read_lexicon():
    """Per lemma and category: the forms in any spelling, and the common-spelling forms the inflector makes."""
    from grammalecte.graphspell.ibdawg import IBDAWG
    every = collections.defaultdict(set)    # (lemma, cat) -> forms, any spelling
    common = collections.defaultdict(set)   # (lemma, cat) -> forms of the common spelling, kinds made
    verb_group = {}
    finite = collections.defaultdict(set)   # verb lemma -> present and future persons found
    noun_gender = {}                         # noun lemma -> the gender of its own entry
    noun_forms = []
    for form, lemma, tags in IBDAWG("fr-allvars.json").select():
        tag, _, spelling = tags.rpartition("/")
        if tag.startswith(":V"):
            cat = "V"
            verb_group.setdefault(lemma, tag[2])
            for tense in (":Ip", ":If"):
                if tense in tag:
                    for person in re.findall(r":([123][sp])", tag):
                        finite[lemma].add(tense + person)
        elif ":N" in tag and ":A" not in tag:
            cat = "N"
            gender = re.search(r":([mfe]):", tag)
            if form == lemma and gender:
                noun_gender.setdefault(lemma, gender.group(1))
        elif ":A" in tag:
            cat = "A"
        else:
            continue
        every[(lemma, cat)].add(form)
        if spelling == "*" and ":1ś" not in tag and "-" not in form:
            if cat == "N":
                noun_forms.append((lemma, form, tag))
            else:
                common[(lemma, cat)].add(form)
    # A noun's routine makes its singular and plural: the forms of another gender (the feminine of a
    # masculine noun of agent) are another entry of the dictionary.
    for lemma, form, tag in noun_forms:
        gender = noun_gender.get(lemma)
        if gender is None or f":{gender}:" in tag or ":e:" in tag:
            common[(lemma, "N")].add(form)
    return every, common, verb_group, finite


def draw(every, common, verb_group, finite, seed):
    pools = collections.defaultdict(list)
    nouns_and_adjectives = {lemma for (lemma, cat) in common if cat == "A"}
    for (lemma, cat) in sorted(common):
        if not WORD.match(lemma) or lemma not in common[(lemma, cat)] and cat != "V":
            continue
        if cat == "V":
            if lemma in LEFT_OUT or lemma not in common[(lemma, cat)] or len(finite[lemma]) < 12:
                continue  # defective verbs lack a person of the present or of the future
            group = verb_group.get(lemma)
            if group == "1":
                pools["V1"].append(lemma)
            elif group in ("2", "3"):
                pools["V23"].append(lemma)
        elif cat == "N" and lemma not in nouns_and_adjectives:
            pools["N"].append(lemma)
        elif cat == "A":
            pools["A"].append(lemma)
    rng = random.Random(seed)
    return {key: rng.sample(pools[key], min(SAMPLE[key], len(pools[key]))) for key in SAMPLE}


def read_models():
    """Per category letter ("V", "A", "N"): the rows as (row, label, max cut, infinitive ending)."""
    def lines(name):
        with open(os.path.join(TABLES, name), encoding="utf-8") as f:
            return f.read().split("\n")
    models = {"V": [], "A": [], "N": []}
    labels = lines("trad_vrb.txt")
    for k, row in enumerate(lines("flexions_code.txt")[1:], 1):
        if not row:
            continue
        cells = row.split("\t")
        cut = max(int(c[0]) for c in cells[1:8] if c)
        example = re.split(r"[ ,(]", labels[k - 1])[0]
        models["V"].append((k, labels[k - 1], cut, example[-2:]))
    labels = lines("trad_adj.txt")
    for k, row in enumerate(lines("flexion_adj.txt"), 1):
        if row:
            cells = row.split("\t")
            models["A"].append((k, labels[k - 1], max(int(cells[0][0]), int(cells[1][0])), ""))
    for k, row in enumerate(lines("flexion_subst.txt"), 1):
        if row:
            models["N"].append((k, "", int(row[0]), ""))
    return models


def candidates(lemma, rows):
    # A cut never exceeds the lemma, and a verb's model has the lemma's infinitive ending.
    return [m for m in rows if len(lemma) >= m[2] and lemma.endswith(m[3])]


def run_inflector(jobs, driver):
    """Runs "Fléchisseur" once per job (name, category, row, lemmas): (name, lemma, row) -> forms."""
    generated = collections.defaultdict(set)
    with tempfile.TemporaryDirectory() as work:
        tables = os.path.join(work, "c", "KELMORAN", "kelmo_res", "utilitaires", "codes_flexionnels")
        os.makedirs(tables)
        for name in TABLE_FILES:
            with open(os.path.join(TABLES, name), encoding="utf-8") as f:
                rows = f.read().split("\n")
            if rows and rows[-1] == "":
                rows.pop()
            t.write_lines(os.path.join(tables, name), rows)
        lists = os.path.join(work, "d")
        os.makedirs(lists)
        script = ["drive c c", "drive d d", "start", "key Form1 F2"]
        for number, (name, category, row, lemmas) in enumerate(jobs):
            t.write_lines(os.path.join(lists, f"{number}.txt"), [f"{lemma},{category}\t{row}" for lemma in lemmas])
            script += [f"file d:/{number}.txt", "menu Form2 smn_flx"]
        with open(os.path.join(work, "run.vds"), "w", encoding="utf-8") as f:
            f.write("\n".join(script) + "\n")
        result = subprocess.run([driver, os.path.join(work, "run.vds")], capture_output=True, text=True)
        if result.returncode != 0 or "MESSAGE:" in result.stdout:
            sys.exit("virdalon-script: " + result.stdout[-2000:] + result.stderr[-2000:])
        for number, (name, _, row, _) in enumerate(jobs):
            for line in t.read_lines(os.path.join(lists, f"{number}_FLEX.txt")):
                form, lemma, _ = line.split(",", 2)
                generated[(name, lemma, row)].add(form)
    return generated


def inflect(sample, models, driver):
    """Every lemma of the sample with every model it may fit: (category, lemma, row) -> forms."""
    jobs = []
    for key, lemmas in sample.items():
        letter, category = ("V", "V") if key.startswith("V") else (key, "SM" if key == "N" else "J")
        for model in models[letter]:
            entries = [lemma for lemma in lemmas if candidates(lemma, [model])]
            if entries:
                jobs.append((key, category, model[0], entries))
    return run_inflector(jobs, driver)


def check_model_words(every, common, models, driver):
    """Each verb model on the verbs its label names: the forms it misses and those it makes wrongly."""
    jobs = []
    for row, label, _, _ in models["V"]:
        words = [w for w in re.split(r"[ ,()]+", label) if WORD.match(w) and (w, "V") in common]
        if words:
            jobs.append(("V", "V", row, words))
    generated = run_inflector(jobs, driver)
    print("modèles de verbes sur les verbes de leur libellé (formes manquantes, formes fautives) :")
    for _, _, row, words in jobs:
        for word in words:
            forms = generated[("V", word, row)]
            missing, wrong = sorted(common[(word, "V")] - forms), sorted(forms - every[(word, "V")])
            if missing or wrong:
                print(f"  {row} {word}\t-{missing[:6]} +{wrong[:6]}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"))
    parser.add_argument("--seed", type=int, default=38)
    parser.add_argument("--show", type=int, default=30, help="lemmas shown per category among those no row fits")
    parser.add_argument("--models", action="store_true", help="check each verb model on the verbs of its label")
    args = parser.parse_args(argv)
    driver = os.path.join(args.build, "app", "virdalon_script", "virdalon-script")

    every, common, verb_group, finite = read_lexicon()
    models = read_models()
    if args.models:
        check_model_words(every, common, models, driver)
        return 0
    sample = draw(every, common, verb_group, finite, args.seed)
    generated = inflect(sample, models, driver)

    totals = collections.Counter()
    print("catégorie\tlemmes\tformes produites\tattestées\tprécision\tformes du lexique\tproduites\trappel")
    for key, lemmas in sample.items():
        letter = "V" if key.startswith("V") else key
        c = collections.Counter()
        unfit, usage = [], collections.Counter()
        for lemma in lemmas:
            known, wanted = every[(lemma, letter)], common[(lemma, letter)]
            best = None
            for row, label, _, _ in candidates(lemma, models[letter]):
                forms = generated.get((key, lemma, row), set())
                if not forms:
                    continue
                precision, recall = len(forms & known) / len(forms), len(forms & wanted) / len(wanted)
                score = 2 * precision * recall / (precision + recall) if precision + recall else 0
                if best is None or score > best[0]:
                    best = (score, row, label, forms)
            if best is None:
                unfit.append((lemma, "aucun modèle", 0.0))
                c["wanted"] += len(wanted)
                continue
            score, row, label, forms = best
            usage[row] += 1
            c["made"] += len(forms)
            c["attested"] += len(forms & known)
            c["wanted"] += len(wanted)
            c["found"] += len(forms & wanted)
            if score < 0.9:
                missing = sorted(wanted - forms)[:4]
                extra = sorted(forms - known)[:4]
                unfit.append((lemma, f"{row} {label} -{missing} +{extra}", score))
        totals.update(c)
        print(f"{CATEGORY_NAMES[key]}\t{len(lemmas)}\t{c['made']}\t{c['attested']}\t"
              f"{100 * c['attested'] / max(c['made'], 1):.2f} %\t{c['wanted']}\t{c['found']}\t"
              f"{100 * c['found'] / max(c['wanted'], 1):.2f} %")
        if unfit:
            print(f"  sans modèle qui convienne (F1 < 0,9) : {len(unfit)}")
            for lemma, why, score in sorted(unfit, key=lambda u: u[2])[: args.show]:
                print(f"    {lemma}\t{score:.2f}\t{why}")
        print("  modèles choisis : " + ", ".join(f"{row}:{n}" for row, n in sorted(usage.items())))
    print(f"ensemble\t{sum(len(v) for v in sample.values())}\t{totals['made']}\t{totals['attested']}\t"
          f"{100 * totals['attested'] / max(totals['made'], 1):.2f} %\t{totals['wanted']}\t{totals['found']}\t"
          f"{100 * totals['found'] / max(totals['wanted'], 1):.2f} %")
    return 0


if __name__ == "__main__":
    sys.exit(main())
