#pragma once
// The members that several subsystems of one window share, under their system names. Each window
// class (Form1, Form2, Form3 in src/shell) derives from its struct here; a subsystem object takes a
// reference to the struct of its window, reads and writes the shared members through it, and binds
// its menu commands with `bind_menu`. Lists are 0-based vectors: the count is their size.

#include "platform/controls/window.h"
#include "platform/dispatcher.h"
#include "platform/services.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The line end that every window joins written lines with.
inline constexpr std::string_view crlf = "\r\n";
// What follows the drive letter in every path into the resource folder.
inline constexpr std::string_view resource_folder_suffix = ":/KELMORAN/kelmo_res";

// The first drive letter from "c" to "z" on which ":/KELMORAN/kelmo_res" exists, in lower case;
// empty when none holds it. "a" and "b" are never tried; an unmapped letter holds nothing.
std::string find_resource_drive(const FileSystem& files);

struct WindowMembers {
    WindowMembers(std::string window_name, Services& services, Dispatcher& dispatcher);
    WindowMembers(const WindowMembers&) = delete;
    WindowMembers& operator=(const WindowMembers&) = delete;

    Services& services;
    // The application's dispatcher: windows register their save questions on it.
    Dispatcher& dispatcher;
    Window window;

    bool loaded = false;         // whether the window's load has run (the window exists for the user)
    std::string fin_ligne;       // CR LF once the window's load has run
    std::string lettre_lecteur;  // drive of the resource folder, "c" .. "z"; empty when not found

    // lettre_lecteur + ":/KELMORAN/kelmo_res", the prefix of every resource path.
    std::string resource_path() const;
    // Makes `handler` the command of the menu entry named `name`; throws Failure when the window
    // has no such entry.
    void bind_menu(std::string_view name, std::function<void()> handler);
    // The start-up share of every window's load: marks the window loaded, sets the line end, then
    // runs the silent drive search.
    void start_up_share();
};

// The list in hand, as the list-file choice fills it.
struct ListMembers {
    std::string chemin_fichier;           // the chosen list file
    std::string dossier_liste;            // its folder, without a final separator
    std::vector<std::string> tab_liste;  // its lines, in order
};

// A text that the full-text tab was asked to show: its number and the current occurrence then.
struct FullTextRequest {
    std::int32_t texte = 0;
    std::int32_t occurrence = 0;

    bool operator==(const FullTextRequest&) const = default;
};

struct Form1Members : WindowMembers, ListMembers {
    Form1Members(Services& services, Dispatcher& dispatcher);

    // The open corpus and the current query, as the exploration subsystems fill them. The
    // per-occurrence vectors are indexed like the occurrences, from 1 (slot 0 unused).
    std::int32_t nb_textes = 0;                // texts of the open corpus; 0 while none is open
    std::int32_t nb_occurrences = 0;           // occurrences of the current query
    std::vector<std::int32_t> ordre_occ;       // ordre_occ[r]: the occurrence shown r-th
    std::vector<std::int32_t> tab_texte_occ;   // tab_texte_occ[o]: the text of occurrence o
    std::int32_t occ_courante = 0;             // place of the current occurrence in the shown order
    std::int32_t texte_affiche = 0;            // the text to show in the full-text tab, from 1

    // The drawing of a text in the full-text pane RTB_TX (its text, highlights, the occurrence
    // counter and the description), installed by the exploration views; empty until they are.
    std::function<void()> full_text_display;
    // The last text that AFFICHER_TEXTE was asked to show, nothing before the first.
    std::optional<FullTextRequest> full_text_request;

    // Shows text `texte_affiche` in the full-text tab and brings that tab forward. Does nothing
    // while `texte_affiche` is 0 or less or no corpus is open.
    void AFFICHER_TEXTE();
};

struct Form2Members : WindowMembers, ListMembers {
    Form2Members(Services& services, Dispatcher& dispatcher);

    // The review in progress. While it is "levcon_comp" (the review of ambiguous compounds) the end
    // of the application asks the compound-review save question; a command that saves and ends the
    // application itself clears it first.
    std::string mode_revision;

    // Whether an interactive session (a review, an identification) is open in the window. While one is,
    // the commands that would choose another list or rewrite the tagged texts are refused.
    bool session_open = false;
    // Shows the refusal "Une session est en cours : ..." and returns true when a session is open; returns
    // false, showing nothing, otherwise. Such commands call it first.
    bool refuse_during_session();

    // The review token table: the tags of every text of the list in list order, each followed by
    // the text after it (parallel vectors); `premier_jeton_fichier[f]` is the position of the first
    // token of text f, and `tab_textes[f]` the text that stands before its first token.
    std::vector<std::string> balises_table;
    std::vector<std::string> intervalles_table;
    std::vector<std::size_t> premier_jeton_fichier;
    std::vector<std::string> tab_textes;
    std::string dossier_session;          // folder of the session's report and status files
    std::string texte_bilan;              // the session summary
    std::vector<std::string> statuts_cas;  // status of each case ("0" pending, "1" reviewed)
    long cas_courant = 0;                 // the case in hand, from 1

    // The accented letters the one-letter correction search tries: "àâéèêîôç" and "œ"; set by the
    // window's load.
    std::string lettres_accentuees;

    // Writes the review back: every tagged text of the list rebuilt from the token table, then the
    // summary and the mode's status file in the session folder. Throws Failure, before writing
    // anything, when the table does not describe every text of the list or a list name is not a
    // plain file name.
    void ENREGISTRER_CORPUS_REVISE();
    // The session folder the save writes into: dossier_session, or for the compound review when it
    // is unset, dossier_liste & "/SORVEN_TT/CONTROLE_COMPOSES"; empty when there is none.
    std::string session_folder() const;
};

struct Form3Members : WindowMembers {
    Form3Members(Services& services, Dispatcher& dispatcher);

    std::string dossier_corpus;           // folder of the chosen list
    std::string nom_fichier;              // the list's file name without ".txt"
    std::vector<std::string> tab_liste;

    // Planisphere points, numbered from 1 like the labels O3_VISU_LB1 that show them (slot 0 stands
    // for the design template and holds nothing). The vectors hold entries 0 to nb_points.
    static constexpr std::int32_t max_points = 5000;
    std::int32_t nb_points = 0;
    std::vector<std::array<std::int32_t, 3>> points_coord;  // [n][0] longitude, [n][1] latitude, whole degrees
    std::vector<float> points_valeur;
    std::vector<std::string> points_libelles;
    // Appends point nb_points + 1 and returns its number. Entries above nb_points are dropped
    // first, so a display that sets nb_points back to the fixed points appends right after them.
    // Throws Failure past max_points.
    std::int32_t add_point(std::int32_t longitude, std::int32_t latitude, std::string_view libelle,
                           float valeur);

    // Label table of the planisphere's detail view, numbered from 1 like the labels O3_ZOOM_LB1
    // (slot 0 holds nothing). nb_reperes counts the entries whose label is loaded; the vectors
    // may hold item entries beyond it. reperes_xy keeps the fixed graticule entries only.
    static constexpr std::int32_t max_reperes = 15000;
    static constexpr std::int32_t max_reperes_xy = 10000;
    std::int32_t nb_reperes = 0;
    std::vector<std::array<double, 13>> reperes_coord;  // [n][1] longitude, [n][2] latitude, degrees
    std::vector<std::array<double, 3>> reperes_xy;      // [n][1] longitude, [n][2] latitude, degrees
    std::vector<std::array<std::int32_t, 3>> reperes_ecran;  // [n][1] Left, [n][2] Top in twips; 0: not placed
    std::vector<std::string> reperes_libelles;
};

}  // namespace vd
