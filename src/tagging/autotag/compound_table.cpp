#include "tagging/autotag/compound_table.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"

namespace vd {

void CompoundTable::load(const FileSystem& files, std::string_view lettre_lecteur) {
    clear();
    std::string folder(lettre_lecteur);
    folder += ":\\KELMORAN/kelmo_res\\dico\\comp\\namb\\";
    std::vector<std::string_view> lines;
    for (int words = 8; words >= 2; --words) {
        for (int letter = 1; letter <= 20; ++letter) {
            const std::string path = folder + FICHIER_SEAU(words, letter);
            const std::string text = files.read_file(path);
            split_lines(text, lines);
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (!lines[i].empty()) add_line(lines[i], path, static_cast<long>(i + 1));
        }
    }
}

void CompoundTable::add_line(std::string_view line, std::string_view file, long line_number) {
    const auto refuse = [&](std::string_view what) {
        throw Failure(std::string(what) + " : " + std::string(line), std::string(file), line_number);
    };
    if (line.find_first_of("/|") != std::string_view::npos)
        refuse("ligne de composé contenant \"/\" ou \"|\""_w);
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) refuse("ligne de composé sans virgule"_w);
    const std::string_view mots = line.substr(0, comma);
    const std::string_view analyse = line.substr(comma + 1);
    const std::size_t dot = analyse.find('.');
    if (dot == std::string_view::npos) refuse("analyse de composé sans point"_w);

    CompoundEntry entry;
    entry.mots = mots;
    // Without a lemma the lemma is the words joined by "_". A lemma written out ("cartes bleues,carte
    // bleue.SF:p") has its blanks joined the same way: a value of a tag never holds a blank.
    entry.lemme_categorie = dot == 0 ? mots : analyse.substr(0, dot);
    for (char& c : entry.lemme_categorie)
        if (c == ' ') c = '_';
    const std::string_view reste = analyse.substr(dot + 1);
    const std::size_t colon = reste.find(':');
    entry.lemme_categorie += '_';
    entry.lemme_categorie += reste.substr(0, colon);
    if (colon != std::string_view::npos) entry.code_flexion = reste.substr(colon + 1);

    std::size_t words = 1;
    for (char c : mots)
        if (c == ' ') ++words;
    if (words > max_words_) max_words_ = words;

    first_words_.emplace(mots.substr(0, mots.find(' ')));
    const std::size_t first_blank = mots.find(' ');
    if (first_blank != std::string_view::npos)
        for (std::size_t blank = mots.find(' ', first_blank + 1); blank != std::string_view::npos;
             blank = mots.find(' ', blank + 1))
            steps_[std::string(mots.substr(0, blank))].continued = true;
    // Only the first line of given words can ever be found.
    if (by_words_.find(mots) != by_words_.end()) return;
    by_words_.emplace(entry.mots, entries_.size());
    steps_[entry.mots].entry = entries_.size();
    entries_.push_back(std::move(entry));
}

const CompoundEntry* CompoundTable::find(std::string_view sequence) const {
    const auto it = by_words_.find(sequence);
    return it == by_words_.end() ? nullptr : &entries_[it->second];
}

CompoundTable::Step CompoundTable::step(std::string_view sequence) const {
    const auto it = steps_.find(sequence);
    if (it == steps_.end()) return {};
    const Node& node = it->second;
    return {node.entry == none ? nullptr : &entries_[node.entry], node.continued};
}

void CompoundTable::clear() {
    entries_.clear();
    by_words_.clear();
    first_words_.clear();
    steps_.clear();
    max_words_ = 0;
}

}  // namespace vd
