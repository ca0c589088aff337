// "Variantes d'accents": the input, cut at a NUL byte, is the diacritic groups file of the resource folder
// (code TAB group) then the user's list of forms (a form, then what follows a TAB), read as the user saved it.
//
// Promised: a groups line without TAB, or whose code is no number from 0 to 255 or whose group is no
// number, fails naming the groups file and the line; a list of forms in UTF-16 is refused with what to
// do, naming it; otherwise each form's variants are distinct strings
// of its length that differ from it only at places where a chain of groups leads from its character to
// theirs, and at six places at most (one change, then up to five rounds). Forms of more than eight
// characters are left out here: with large groups their variants run to millions, which a run of seconds
// cannot wait for.

#include <numeric>
#include <set>

#include "fuzz/fuzz_support.h"
#include "fuzz/resource_folder.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "tagging/unknowns/spelling_proposals.h"
#include "toolkit/user_text.h"

using namespace vd;

namespace {

// Codes joined when some group holds both, as far as chains of groups reach.
class Chains {
public:
    explicit Chains(const std::vector<DiacriticRow>& rows) {
        std::iota(parent_.begin(), parent_.end(), 0);
        for (const DiacriticRow& a : rows)
            for (const DiacriticRow& b : rows)
                if (a.group == b.group) join(a.code, b.code);
    }
    bool joined(unsigned char a, unsigned char b) { return root(a) == root(b); }

private:
    unsigned root(unsigned c) { return parent_[c] == c ? c : parent_[c] = root(parent_[c]); }
    void join(unsigned a, unsigned b) { parent_[root(a)] = root(b); }
    std::array<unsigned, 256> parent_{};
};

}  // namespace

VD_FUZZ_ENTRY(accent_variants) {
    static fuzz::ScratchFolder scratch("accent_variants");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    const std::string_view groups_text = fuzz::next_piece(input);
    const std::string_view forms_text = fuzz::next_piece(input);
    static const fuzz::ResourceFolder kelmo_res(scratch, {});
    kelmo_res.write(std::string(resource_paths::utilities) + "/DIACRITIQUES.txt", groups_text);

    std::vector<DiacriticRow> groups;
    try {
        groups = load_diacritic_groups(files, kelmo_res.prefix(), true);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(f.file().ends_with("DIACRITIQUES.txt"), "a fault of the groups names their file");
        return 0;
    }
    Chains chains(groups);
    const std::string forms_path = (scratch.path() / "formes.txt").string();
    fuzz::put_file(forms_path, forms_text);
    std::vector<std::string> forms;
    try {
        forms = read_user_lines(files, forms_path);
    } catch (const Failure& f) {
        // Any list is read but one in UTF-16, which the one reader refuses with what to do.
        fuzz::check_failure(f);
        fuzz::check(is_utf16_text(forms_text) && std::string_view(f.what()).find("UTF-16") != std::string_view::npos,
                    "a list of forms is read, but one in UTF-16");
        return 0;
    }
    for (const std::string& line : forms) {
        const std::string_view forme = std::string_view(line).substr(0, line.find('\t'));
        if (forme.size() > 8) continue;
        std::set<std::string_view> seen;
        for (const std::string& v : accent_variants(forme, groups)) {
            fuzz::check(seen.insert(v).second, "a variant is given once");
            fuzz::check(v.size() == forme.size(), "a variant has the form's length");
            int changed = 0;
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (v[i] == forme[i]) continue;
                ++changed;
                fuzz::check(chains.joined(static_cast<unsigned char>(v[i]), static_cast<unsigned char>(forme[i])),
                            "a character is changed only within its groups");
            }
            fuzz::check(changed <= 6, "six changes at most");
        }
    }
    return 0;
}
