#pragma once
// The dialogs of the system as Qt shows them, in French: a message box with its OK button, the
// input box (cancel distinct from an empty answer) and the open-file dialog. Texts in and out are
// Windows-1252.

#include "platform/dialogs.h"
#include "platform/files.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace vd {

class QtDialogs final : public Dialogs {
public:
    // `files` resolves the starting folder of the open-file dialog, which the system writes with
    // its drive letters.
    explicit QtDialogs(const FileSystem& files);

    // The window that the dialogs stand over (Qt's active window unless set).
    void set_parent_provider(std::function<QWidget*()> provider) { parent_ = std::move(provider); }

    void message(std::string_view text, std::string_view title = {}) override;
    // Every input box stands centred on its window, the boxes placed by the screen's corner
    // (input_at) as well: the windows stand anywhere on a desktop, and a question far from its
    // window is looked for.
    std::optional<std::string> input(std::string_view prompt, std::string_view title = {},
                                     std::string_view default_answer = {}) override;
    // The chosen file as an absolute path in Windows-1252. A name that Windows-1252 cannot spell
    // is refused with a message, as a cancel: the system could not open it under another name. The
    // dialog starts in the folder of the last file chosen (the home folder at first).
    std::optional<std::string> open_file(std::string_view title, std::string_view filter,
                                         std::string_view start_folder = {}) override;

private:
    QWidget* parent() const;

    const FileSystem& files_;
    std::function<QWidget*()> parent_;
    StartFolder start_folder_;
};

// The name filters of a filter written "Text files (*.TXT)|*.TXT" (description and patterns in
// pairs, patterns separated by ";"): one "description (patterns)" entry per pair, every ASCII letter
// of a pattern written as a class of both cases, so that "*.TXT" also shows "texte.txt".
QStringList qt_name_filters(std::string_view filter);

}  // namespace vd
