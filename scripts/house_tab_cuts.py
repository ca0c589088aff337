"""Where C++ text cuts a line at a TAB by hand, for the TAB rule of check_house_rules.py: the check is on what
the code does with a TAB, not on how it spells one.

A TAB is found however it is spelt: a character or string literal (an escape, an octal, hexadecimal or
universal code, a named character, the character itself), the character code 9 made a char (`char(9)`,
`static_cast<char>(9)`), a name given to one of those (`constexpr char sep = '\\t';`, `constexpr char sep =
9;`, `#define TAB '\\t'`, a string built of separators with `push_back`, `+=`, `append` or `assign`), in the
file or in a header it includes, directly or through other headers. A cut is any call a TAB is handed to
(but the calls that write text), any comparison with a TAB, a search for the code 9 itself (`memchr(p, 9,
n)`), and a comparison of a character with the code 9 (`line[i] == 9`, `c != 9` for a `char c`, `case 9:` in
a switch on a character)."""
import pathlib
import re

from check_layers import Tree, includes as include_directives
from source_scan import bare_code, closing, code_without_comments, keywords

# The code 9 as an integer literal: decimal, octal, hexadecimal or binary, a suffix allowed.
code_nine = r"(?<![\w.'])(?:9|0[xX]0*9|0[bB]0*1001|00*11)[uUlLzZ]*(?![\w.'])"
code_nine_re = re.compile(code_nine)
# A TAB as a literal spells it.
tab_code = (r"(?:\\t|\\x0*9(?![0-9a-fA-F])|\\0*11(?![0-7])|\\u0009|\\U00000009"
            r"|\\N\{(?:CHARACTER|HORIZONTAL) TABULATION\}|\t)")
tab_char = rf"'{tab_code}'"
separator_piece = rf'(?:[^"\\\w\n]|\\[rnvf0 ]|{tab_code})'
tab_separators = rf'"{separator_piece}*{tab_code}{separator_piece}*"'
char_type = r"(?:(?:un)?signed\s+)?char(?:8_t)?"
tab_number = rf"(?:\b(?:{char_type}|static_cast\s*<\s*{char_type}\s*>)\s*[({{]\s*{code_nine}\s*[)}}])"
tab_literal = rf"(?:{tab_char}|{tab_separators}|{tab_number})"
tab_literal_re = re.compile(tab_literal)
tab_declared_before = re.compile(r"\b([A-Za-z_]\w*)\s*(?:=|\{)\s*$")
# A char (or a constant of one) given the code 9: `constexpr char sep = 9;`, `const unsigned char t{011};`.
char_nine = re.compile(rf"\b{char_type}\s+(?:const\s+)?([A-Za-z_]\w*)\s*(?:=\s*|\{{\s*|\(\s*){code_nine}\s*[;,)}}]")
tab_macro = re.compile(rf"^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)[ \t]+\(?\s*{tab_literal}\s*\)?[ \t]*$", re.M)
# A string of separators built piece by piece: each piece handed to a building call, or its declaration.
building_call = re.compile(r"\b([A-Za-z_]\w*)\s*(?:\.\s*(push_back|append|assign|insert)\s*\(|(\+=))")
string_declared = re.compile(r"\b(?:std::)?(?:string|basic_string\s*<\s*char\s*>)\s+([A-Za-z_]\w*)\s*"
                             r"(?:=\s*([^;]*)|([({][^;]*))?;")
separator_value = re.compile(rf"^\s*(?:'(?:[^'\\\w]|{tab_code}|\\.)'|\"{separator_piece}*\"|{code_nine}|\d+"
                             rf"|{tab_number})\s*$")

# The argument that is the character searched for, by function.
searched_argument = {"memchr": 1, "strchr": 1, "strrchr": 1, "getline": 2, "find": 2, "count": 2}
member_searches = {"find", "rfind", "find_first_of", "find_last_of", "find_first_not_of", "find_last_not_of",
                   "contains", "starts_with", "ends_with", "count"}
searching_call = re.compile(r"split|decoup|cut|find|search|getline|strtok|strpbrk|strc?spn", re.I)
# Calls that write or rewrite text with a TAB in it, or make a string of one: no cut.
not_cuts = {"push_back", "append", "emplace_back", "insert", "assign", "character", "write", "put", "resize",
            "fill", "replace", "string", "string_view", "QString", "text"}

# Names whose value is a character, or text whose characters `name[i]`, `*name`, `name.front()` give.
char_declared = re.compile(rf"\b{char_type}\s+(?:const\s+)?([A-Za-z_]\w*)\b(?!\s*\()")
text_declared = re.compile(r"\b(?:(?:std::)?(?:string_view\b|string\b|basic_string\s*<\s*char\s*>)\s*(?:const\s*)?[&*]?"
                           rf"|{char_type}\s*(?:const\s*)?\*\s*(?:const\s+)?)\s*([A-Za-z_]\w*)\b")


def separator_names(code, bare):
    """The names of the strings that `code` declares and builds of separators alone, a TAB among them
    (`std::string sep; sep.push_back('\\t');`, `std::string sep(1, 9);`), and hands to nothing but searches:
    one handed to another call (`append_whole(out, n)`, `write_file(path, out)`) may hold anything."""
    # The structure is found on `bare`, the literals read from `code` at the same offsets.
    pieces = {}
    for m in string_declared.finditer(bare):
        # Every string of that name in the file counts: one built of other text is no separator.
        values = pieces.setdefault(m.group(1), [])
        if m.group(2) is not None:
            values.append(code[m.start(2):m.end(2)])
        elif m.group(3):
            values.extend(without_count(split_arguments(code[m.start(3) + 1:m.end(3) - 1])))
    for m in building_call.finditer(bare):
        if m.group(1) not in pieces:
            continue  # a string of another file or a parameter: its other pieces are not seen here
        if m.group(3):  # +=, up to the end of the statement
            end = bare.find(";", m.end())
            pieces[m.group(1)].append(code[m.end():end if end >= 0 else len(code)])
        else:
            pieces[m.group(1)].extend(without_count(split_arguments(code[m.end():closing(bare, m.end()) - 1])))
    names = set()
    for name, values in pieces.items():
        if not any(map(holds_tab, values)) or not all(separator_value.match(v) for v in values if v.strip()):
            continue
        calls = (innermost_call(bare, m.start()) for m in re.finditer(rf"\b{re.escape(name)}\b", bare))
        if all(call is None or is_search(call[1]) for call in calls):
            names.add(name)
    return names


def is_search(callee):
    return callee in member_searches or callee in searched_argument or searching_call.search(callee) is not None


def without_count(arguments):
    """The characters of a call that makes or adds text, its count or position first left out."""
    return arguments[1:] if len(arguments) == 2 and re.fullmatch(r"\s*\w+\s*", arguments[0]) and \
        not tab_literal_re.search(arguments[0]) else arguments


def holds_tab(value):
    return bool(tab_literal_re.search(value)) or bool(code_nine_re.fullmatch(value.strip()))


def split_arguments(text):
    """The arguments of a call, cut at the commas outside brackets and literals."""
    bare = bare_code(text)
    out, depth, start = [], 0, 0
    for i, c in enumerate(bare):
        depth += c in "([{"
        depth -= c in ")]}"
        if c == "," and depth == 0:
            out.append(text[start:i])
            start = i + 1
    out.append(text[start:])
    return out


def tab_names(code, bare=None):
    """The names that `code` gives a TAB: a constant or a parameter's default made of a TAB literal, a char
    given the code 9, a macro, and given `bare` (`code` less the insides of its literals) a string built of
    separators with a TAB among them (a local variable: a header hands on its constants alone)."""
    names = set()
    for m in tab_literal_re.finditer(code):
        declared = tab_declared_before.search(code, max(0, m.start() - 80), m.start())
        if declared and re.match(r"\s*[;,)}]", code[m.end():m.end() + 20]):
            names.add(declared.group(1))
    names.update(m.group(1) for m in char_nine.finditer(code))
    names.update(m.group(1) for m in tab_macro.finditer(code))
    return names | separator_names(code, bare) if bare is not None else names


class HeaderNames:
    """The TAB names that the headers a file includes give it, through the headers they include in turn,
    each header found as the compiler finds it (tree of check_layers.py)."""

    def __init__(self, root):
        self.tree = Tree(pathlib.Path(root))
        self.known = {}

    def of_header(self, header, seen):
        key = header.resolve()
        if key not in self.known:
            if key in seen:
                return set()
            seen.add(key)
            text = header.read_text(encoding="latin-1")
            self.known[key] = tab_names(code_without_comments(text)) | self.included(header, text, seen)
        return self.known[key]

    def included(self, path, text, seen=None):
        seen = set() if seen is None else seen
        names = set()
        for _, how, name in include_directives(text):
            found = self.tree.resolve(path, how, name) if how else None
            if found is not None and self.tree.layer_of_file(found) is not None:
                names |= self.of_header(found, seen)
        return names


def callee_before(bare, at):
    """The name of the call whose opening parenthesis is at `at`, template arguments skipped; None when the
    parenthesis opens no call (a grouping, a cast's operand)."""
    i = at - 1
    while i >= 0 and bare[i].isspace():
        i -= 1
    if i >= 0 and bare[i] == ">":
        depth = 0
        while i >= 0:
            depth += bare[i] == ">"
            depth -= bare[i] == "<"
            i -= 1
            if depth == 0:
                break
        while i >= 0 and bare[i].isspace():
            i -= 1
    end = i + 1
    while i >= 0 and (bare[i].isalnum() or bare[i] == "_"):
        i -= 1
    name = bare[i + 1:end]
    return (i + 1, name) if name and not name[0].isdigit() else None


def innermost_call(bare, at):
    """(offset of the callee's name, its name, whether it is a member's, the argument `at` lies in, from 0)
    of the innermost call whose parentheses hold `at`; None when the innermost bracket is no call's."""
    depth, argument, i = 0, 0, at - 1
    while i >= 0:
        c = bare[i]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth == 0:
                break
            depth -= 1
        elif c == "," and depth == 0:
            argument += 1
        i -= 1
    if i < 0 or bare[i] != "(":
        return None
    callee = callee_before(bare, i)
    if not callee or callee[1] in keywords or callee[1].endswith("_cast"):
        return None
    before = bare[:callee[0]].rstrip()
    word = re.search(r"([A-Za-z_]\w*)$", before)
    if word and word.group(1) not in keywords and bare[callee[0] - 1].isspace():
        return None  # a variable made with parentheses (`std::string sep(1, '\\t')`), no call
    return callee[0], callee[1], before.endswith(".") or before.endswith("->"), argument


def opening(bare, at, pairs=("([", ")]")):
    """The offset of the bracket that opens the one closing at `at`."""
    depth = 0
    while at >= 0:
        depth += bare[at] in pairs[1]
        depth -= bare[at] in pairs[0]
        if depth == 0:
            return at
        at -= 1
    return 0


def operand_before(bare, at):
    """The postfix expression that ends just before `at` (`line[i]`, `*p`, `s.front()`, `c`,
    `static_cast<unsigned char>(c)`), blanks trimmed."""
    i = at
    while i > 0 and bare[i - 1].isspace():
        i -= 1
    end, after_group = i, False
    while i > 0:
        c = bare[i - 1]
        if c in ")]":
            i, after_group = opening(bare, i - 1), True
        elif c == ">" and i > 1 and bare[i - 2] == "-":
            i, after_group = i - 2, False
        elif c == ">" and after_group:  # the template arguments of a call (a cast)
            i, after_group = opening(bare, i - 1, ("<", ">")), False
        elif c.isalnum() or c in "_.:":
            i, after_group = i - 1, False
        else:
            break
    while i > 0 and bare[i - 1] == "*":
        i -= 1
    return bare[i:end].strip()


def operand_after(bare, at):
    """The postfix expression that starts at `at`, blanks trimmed."""
    m = re.match(r"\s*\**\s*(?:\(\s*" + char_type + r"\s*\)\s*)?[A-Za-z_][\w.:]*(?:->\w+)*(?:\s*<[^<>;()]*>)?",
                 bare[at:])
    if not m:
        return ""
    i = at + m.end()
    while i < len(bare) and bare[i] in "([":
        i = closing(bare, i + 1)
        follow = re.match(r"[\w.:]*(?:->\w+)*", bare[i:])
        i += follow.end()
    return bare[at:i].strip()


def is_character(operand, chars, texts):
    """Whether `operand` is one character: a char, a character of text, or a value made a char."""
    operand = operand.strip()
    if re.search(rf"(?:_cast\s*<\s*(?:const\s+)?{char_type}\s*>\s*\(|^\(\s*{char_type}\s*\)|^{char_type}\s*[({{])",
                 operand):
        return True
    if operand in chars:
        return True
    base = re.match(r"\**\s*([A-Za-z_]\w*)", operand)
    if not base or base.group(1) not in texts:
        return False
    rest = operand[base.end():].strip()
    return operand.startswith("*") and not rest or rest.startswith("[") or \
        re.match(r"\.\s*(?:front|back|at)\s*\(", rest) is not None


def compared_nines(code, bare):
    """The offsets where a character is compared with the code 9 (`line[i] == 9`, `case 9:` in a switch on a
    character)."""
    chars = {m.group(1) for m in char_declared.finditer(bare)}
    texts = {m.group(1) for m in text_declared.finditer(bare)}
    found = []
    for m in re.finditer(rf"([=!]=)\s*({code_nine})", bare):
        if is_character(operand_before(bare, m.start()), chars, texts):
            found.append(m.start())
    for m in re.finditer(rf"({code_nine})\s*[=!]=(?!=)", bare):
        if is_character(operand_after(bare, m.end()), chars, texts):
            found.append(m.start())
    for m in re.finditer(r"\bswitch\s*\(", bare):
        subject_end = closing(bare, m.end())
        if not is_character(bare[m.end():subject_end - 1], chars, texts):
            continue
        brace = bare.find("{", subject_end)
        body = bare[brace:closing(bare, brace + 1)] if brace >= 0 else ""
        found.extend(brace + c.start() for c in re.finditer(rf"\bcase\s+{code_nine}\s*:", body))
    return found


def hand_tab_cuts(text, names_from_headers=frozenset()):
    """The offsets of the TAB cuts by hand of `text`: each call that a TAB is handed to (its innermost
    call), each comparison with a TAB, each search for the character code 9 and each comparison of a
    character with it. `names_from_headers` are the TAB names that the file's headers give it."""
    code = code_without_comments(text)
    bare = bare_code(text)
    names = tab_names(code, bare) | set(names_from_headers)
    tab = re.compile(tab_literal if not names else rf"(?:{tab_literal}|\b(?:{'|'.join(map(re.escape, sorted(names)))})\b)")
    found = set()
    for m in tab.finditer(code):
        call = innermost_call(bare, m.start())
        if call and call[1] not in not_cuts:
            found.add(call[0])
    compared = rf"(?:[=!]=\s*(?:{tab.pattern})|(?:{tab.pattern})\s*[=!]=|\bcase\s+(?:{tab.pattern})\s*:)"
    found.update(m.start() for m in re.finditer(compared, code))
    for m in code_nine_re.finditer(bare):
        if not (re.search(r"[(,]\s*$", bare[max(0, m.start() - 40):m.start()]) and re.match(r"\s*[,)]", bare[m.end():])):
            continue  # part of an argument, not the whole of one
        call = innermost_call(bare, m.start())
        if call and call[3] == (0 if call[2] and call[1] in member_searches else searched_argument.get(call[1])):
            found.add(call[0])
    found.update(compared_nines(code, bare))
    return sorted(found)
