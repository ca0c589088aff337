"""The names of our own that C++ text gives, for the naming rule of check_house_rules.py: functions in
lower_snake case, types (classes, structs, unions, enumerations, aliases), enumerators and named lambdas,
each with the words it is made of."""
import re

from source_scan import closing, keywords

# A function declared or defined: a type (or `Class::`) before its name, then its parameters, then a body,
# the end of a declaration, or `= default` / `= delete` / `= 0`.
function_head = re.compile(r"(?:(\w+)|[>\]*&])\s+(?:[A-Za-z_]\w*::)*([a-z_][a-z0-9_]*)\s*\(")
function_tail = re.compile(r"\s*(?:const\s*)?(?:&{1,2}\s*)?(?:noexcept\s*(?:\([^()]*\))?\s*)?(?:override\s*)?"
                           r"(?:final\s*)?(?:->\s*[^{;]+?)?\s*(\{|;|=\s*(?:default|delete|0)\b)")
typed_parameter = re.compile(r"^\s*(?:const\s+)?[A-Za-z_][\w:<>,\s]*[\s*&]+[A-Za-z_]\w*\s*(?:=.*)?$", re.S)
# A type defined (a body or a base follows its name; a forward declaration names a type defined elsewhere),
# an alias, a typedef.
type_head = re.compile(r"\b(struct|class|union|enum(?:\s+(?:class|struct))?)\s+"
                       r"(?:(?:\[\[[^\]]*\]\]|alignas\s*\([^)]*\))\s*)*"
                       r"([A-Za-z_]\w*)(?=\s*(?:final\s*)?(?:\{|:(?!:)))")
alias_head = re.compile(r"\busing\s+(?!namespace\b)([A-Za-z_]\w*)\s*=|\btypedef\b[^;{]*?\b([A-Za-z_]\w*)\s*;")
# A lambda given a name: `const auto fail = [&](...) {`, `std::function<void()> f{[] {`.
lambda_head = re.compile(r"\b([A-Za-z_]\w*)\s*(?:=\s*|\{\s*)\[[^\[\]]*\]\s*"
                         r"(?=\(|\{|mutable\b|constexpr\b|noexcept\b|->)")


def our_function_names(bare):
    """(offset, name) of each lower_snake function that `bare` (a file's text less its comments and the
    insides of its literals, source_scan.bare_code) declares or defines."""
    for m in function_head.finditer(bare):
        before, name = m.group(1), m.group(2)
        if before in keywords or name in keywords or name.endswith("_"):
            continue
        end = closing(bare, m.end())
        tail = function_tail.match(bare, end)
        if not tail:
            continue
        parameters = bare[m.end():end - 1]
        # A declaration ends like a variable made with parentheses (`std::string nom(texte);`): its
        # parameters tell them apart, each a type and a name.
        if tail.group(1) != "{" and parameters.strip() and \
                not all(typed_parameter.match(p) for p in re.split(r",(?![^<>]*>)", parameters)):
            continue
        yield m.start(2), name


def our_type_names(bare):
    """(offset, name) of each type that `bare` defines or aliases."""
    for m in type_head.finditer(bare):
        yield m.start(2), m.group(2)
    for m in alias_head.finditer(bare):
        group = 1 if m.group(1) else 2
        yield m.start(group), m.group(group)


def our_enumerators(bare):
    """(offset, name) of each enumerator of the enumerations that `bare` defines."""
    for m in type_head.finditer(bare):
        if not m.group(1).startswith("enum"):
            continue
        brace = bare.find("{", m.end())
        if brace < 0 or bare[m.end():brace].count(";"):
            continue
        body_end = closing(bare, brace + 1) - 1
        at = brace + 1
        for item in bare[brace + 1:body_end].split(","):
            name = re.match(r"\s*([A-Za-z_]\w*)", item)
            if name:
                yield at + name.start(1), name.group(1)
            at += len(item) + 1


def our_lambda_names(bare):
    """(offset, name) of each lambda that `bare` gives a name."""
    for m in lambda_head.finditer(bare):
        if m.group(1) not in keywords:
            yield m.start(1), m.group(1)


def name_words(name):
    """The words of a name, lower-cased: cut at "_" and, in UpperCamel, before each capital that opens a
    word (`ChiDeuxFiles`: chi, deux, files; `AFCResult`: afc, result)."""
    words = []
    for piece in name.split("_"):
        words += re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|\d+", piece)
    return [w.lower() for w in words]


def french_words_in(words, french, allowed, system_runs=frozenset()):
    """The words of `words` that are French, less `allowed`, and less those of a run of two words or more
    that `system_runs` holds (a type named after the system's procedure or member it serves)."""
    exempt = set()
    for i in range(len(words)):
        for j in range(i + 2, len(words) + 1):
            if "_".join(words[i:j]) in system_runs:
                exempt.update(range(i, j))
    return [w for k, w in enumerate(words) if k not in exempt and w.isalpha() and w in french and w not in allowed]
