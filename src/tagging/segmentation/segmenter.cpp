#include "tagging/segmentation/segmenter.h"

#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tagging/segmentation/line_segmenter.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/text_header.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

// Copies the tagged texts of the list that exist into SORVEN_TT/AVANT_SEGMENTATION/<time stamp>/.
void back_up_tagged_texts(const SegmentationServices& services, const std::string& dossier_sortie,
                          const std::vector<std::string>& tab_liste) {
    const FileSystem& fs = services.files;
    std::string backup;
    for (const std::string& name : tab_liste) {
        const std::string tagged = dossier_sortie + "\\" + name + ".txt";
        if (!fs.file_exists(tagged)) continue;
        if (backup.empty()) {
            backup = dossier_sortie + "/AVANT_SEGMENTATION/" + HORODATAGE(services.clock);
            fs.create_folder(backup);
        }
        fs.copy_file(tagged, backup + "/" + name + ".txt");
    }
}

}  // namespace

namespace {

std::string_view without_byte_order_mark(std::string_view raw) {
    if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
    return raw;
}

void check_raw_text(std::string_view raw, const std::string& path) {
    if (raw.starts_with("\xFF\xFE") || raw.starts_with("\xFE\xFF"))
        throw Failure("texte en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252", path);
    raw = without_byte_order_mark(raw);
    std::vector<std::string_view> lines;
    split_lines(raw, lines);
    for (const std::string_view line : lines)
        if (is_text_header(line)) return;
    // Without a header the text would be tagged but left out of every index.
    throw Failure(std::string("texte sans ligne d'en-tête <VRDN_ATTR"_w), path);
}

}  // namespace

void segment_text(std::string_view raw, std::string_view path, const SegmentationTables& tables,
                  std::string& out) {
    raw = without_byte_order_mark(raw);
    std::vector<std::string_view> lines;
    split_lines(raw, lines);
    LineSegmenter segmenter;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > max_line_bytes)
            throw Failure("ligne trop longue", std::string(path), static_cast<long>(i + 1));
        segmenter.append_segmented_line(lines[i], tables, out);
        out += "\r\n";
    }
}

void SEGMENTER_TEXTES(const SegmentationServices& services, std::string_view lettre_lecteur,
                      std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                      SegmentationTables& tables) {
    require_list_names(tab_liste, dossier_liste);

    const FileSystem& fs = services.files;
    services.progress.show_cleared();
    services.progress.print_status("Segmentation.");
    load_segmentation_tables(fs, lettre_lecteur, tables);

    const std::string dossier_source = std::string(dossier_liste) + "/ARCHIVE_BRUT";
    const std::string dossier_sortie = std::string(dossier_liste) + "/SORVEN_TT";
    // Every raw text is read and checked before the first write.
    require_listed_texts(fs, dossier_source, tab_liste);
    for (const std::string& name : tab_liste) {
        const std::string source = dossier_source + "/" + name + ".txt";
        check_raw_text(fs.read_file(source), source);
    }
    if (!fs.folder_exists(dossier_sortie)) fs.create_folder(dossier_sortie);
    back_up_tagged_texts(services, dossier_sortie, tab_liste);

    const auto total = static_cast<std::int64_t>(tab_liste.size());
    struct Raw {
        std::string source;
        std::string text;
    };
    for_each_listed_text_on_pool(
        tab_liste, services.threads,
        [&](std::size_t i) {
            std::string source = dossier_source + "\\" + tab_liste[i] + ".txt";
            std::string text = fs.read_file(source);
            return Raw{std::move(source), std::move(text)};
        },
        [&](unsigned, Raw& raw) {
            std::string tagged_text;
            tagged_text.reserve(raw.text.size() * 3);
            segment_text(raw.text, raw.source, tables, tagged_text);
            return tagged_text;
        },
        [&](std::size_t i) {
            draw_file_progress(services.progress, "Segmentation.", static_cast<std::int64_t>(i) + 1, total);
        },
        [&](std::size_t i, const std::string& tagged_text) {
            fs.write_file(dossier_sortie + "\\" + tab_liste[i] + ".txt", tagged_text);
        });
    tables.formes_connues.clear_lettered_buckets();
}

}  // namespace vd
