#include "tagging/unknowns/correction_resources.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "toolkit/bucket_keys.h"

namespace vd {

void load_filtering_buckets(const FileSystem& files, std::string_view kelmo_res, FrequencyTable& table,
                            std::int64_t above) {
    std::vector<std::string_view> lines;
    for (std::int32_t length = 1; length < nb_length_classes; ++length) {
        for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter) {
            const std::string path = std::string(kelmo_res) + "/dico/FILTRAGE/" + FICHIER_SEAU(length, letter);
            const std::string text = files.read_file(path);
            split_lines(text, lines);
            long number = 0;
            for (const std::string_view line : lines) {
                ++number;
                if (line.empty()) continue;
                const std::size_t tab = line.find('\t');
                if (tab == std::string_view::npos) throw Failure("ligne sans tabulation", path, number);
                const auto frequency = parse_whole(line.substr(tab + 1));
                if (!frequency || *frequency < INT32_MIN || *frequency > INT32_MAX)
                    throw Failure("effectif illisible", path, number);
                if (*frequency > above)
                    table.append({length, letter}, line.substr(0, tab), static_cast<std::int32_t>(*frequency));
            }
        }
    }
}

std::vector<std::string> read_utility_file(const FileSystem& files, std::string_view kelmo_res, std::string_view name) {
    const std::string path = std::string(kelmo_res) + "/utilitaires/" + std::string(name);
    if (!files.file_exists(path)) throw Failure("fichier absent", path);
    return files.read_lines(path);
}

std::vector<std::string> load_elided_forms(const FileSystem& files, std::string_view kelmo_res) {
    return read_utility_file(files, kelmo_res, "elide.txt");
}

char capital_of(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 97 && c <= 122) return static_cast<char>(c - 32);
    if (c >= 224 && c <= 254 && c != 247) return static_cast<char>(c - 32);
    if (c == 156) return static_cast<char>(140);
    return ch;
}

std::string_view before_tab(std::string_view text) { return text.substr(0, text.find('\t')); }

std::string_view after_tab(std::string_view text) {
    const std::size_t tab = text.find('\t');
    return tab == std::string_view::npos ? std::string_view{} : text.substr(tab + 1);
}

}  // namespace vd
