#include "gui/qt_dialogs.h"

#include "gui/qt_text.h"
#include "platform/text.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QHeaderView>
#include <QTreeView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace vd {

namespace {

// The columns of the file dialog in French whatever the user's locale: Qt writes a file's size ("5 bytes")
// and date by the system's locale, which the environment sets (the C locale of a session without LANG
// writes English), where the rest of the dialog follows the French default locale and catalogue.
class FrenchFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != size_column && index.column() != date_column))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == date_column) return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        // A folder shows no size, as Qt shows none; a size below two is singular in French ("1 octet").
        if (files->isDir(source)) return QString();
        const qint64 size = files->size(source);
        if (size < 2) return QStringLiteral("%1 octet").arg(size);
        return QLocale().formattedDataSize(size, 2, QLocale::DataSizeTraditionalFormat);
    }

private:
    // The columns of QFileSystemModel: name, size, type, date modified.
    static constexpr int size_column = 1;
    static constexpr int date_column = 3;
};

std::string_view title_or_default(std::string_view title) {
    return title.empty() ? default_message_title : title;
}

// What a title bar needs beside its title: the window menu and the three buttons of the usual
// window managers, with their margins.
constexpr int title_bar_buttons = 120;
// The widest a prompt's lines run before they wrap: a question stays readable, and its box and
// buttons stay on a small screen.
constexpr int widest_prompt = 560;

// The width a dialog needs for its title bar to show its title whole (a short message under a
// title would otherwise make the window manager cut the title to "...").
int title_width(const QWidget& dialog, const QString& title) {
    QFont font = dialog.font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + title_bar_buttons;
}

std::vector<std::string_view> split_on(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return parts;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

char other_case(char ch) {
    if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') return static_cast<char>(ch - 'A' + 'a');
    return ch;
}

// Qt matches name filters with the letter case of the file system, which on Linux is exact: every
// ASCII letter becomes a class of its two cases, and a class of the pattern gets the other case of
// its letters ("[a-c]" becomes "[a-cA-C]").
std::string either_case(std::string_view pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char ch = pattern[i];
        if (ch == '[') {
            const std::size_t close = pattern.find(']', i + 1);
            if (close == std::string_view::npos) {
                out.append(pattern.substr(i));
                break;
            }
            std::string_view body = pattern.substr(i + 1, close - i - 1);
            out += '[';
            if (!body.empty() && (body.front() == '!' || body.front() == '^')) {
                out += body.front();
                body.remove_prefix(1);
            }
            out.append(body);
            for (char c : body) out += other_case(c);
            out += ']';
            i = close;
        } else if (other_case(ch) != ch) {
            out += '[';
            out += ch;
            out += other_case(ch);
            out += ']';
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

QStringList qt_name_filters(std::string_view filter) {
    const std::vector<std::string_view> parts = split_on(filter, '|');
    QStringList filters;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        const std::string_view patterns_text = i + 1 < parts.size() ? parts[i + 1] : parts[i];
        const std::string_view description = trimmed(parts[i]);
        std::string patterns;
        for (std::string_view p : split_on(patterns_text, ';')) {
            p = trimmed(p);
            if (p.empty()) continue;
            if (!patterns.empty()) patterns += ' ';
            patterns += either_case(p);
        }
        if (patterns.empty()) continue;
        filters << to_qstring(std::string(description) + " (" + patterns + ")");
    }
    if (filters.isEmpty()) filters << QStringLiteral("Tous les fichiers (*)");
    return filters;
}

QtDialogs::QtDialogs(const FileSystem& files) : files_(files) {}

QWidget* QtDialogs::parent() const {
    if (parent_) return parent_();
    return QApplication::activeWindow();
}

void QtDialogs::message(std::string_view text, std::string_view title) {
    QMessageBox box(parent());
    box.setWindowTitle(to_qstring(title_or_default(title)));
    box.setTextFormat(Qt::PlainText);
    box.setText(to_display_lines(text));
    box.setIcon(QMessageBox::NoIcon);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // A message box sizes itself to its text; a spacer across its grid is the width it cannot go
    // below.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(title_width(box, box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

std::optional<std::string> QtDialogs::input(std::string_view prompt, std::string_view title,
                                            std::string_view default_answer) {
    QInputDialog box(parent());
    box.setWindowTitle(to_qstring(title_or_default(title)));
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(to_display_lines(prompt));
    box.setTextValue(to_qstring(default_answer));
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Annuler"));
    // A long prompt wraps, in lines no wider than a readable measure, instead of widening the box
    // past the screen's edge.
    if (auto* label = box.findChild<QLabel*>()) {
        label->setWordWrap(true);
        int longest = 0;
        for (const QString& line : box.labelText().split(u'\n'))
            longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
        label->setMinimumWidth(std::min(longest, widest_prompt));
    }
    box.setMinimumWidth(title_width(box, box.windowTitle()));
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return from_qstring(box.textValue());
}

std::optional<std::string> QtDialogs::open_file(std::string_view title, std::string_view filter,
                                                std::string_view start_folder) {
    QFileDialog box(parent(), to_qstring(title));
    // Qt's own dialog, so that the letter case of the filter is ours to decide on every desktop.
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setOption(QFileDialog::HideNameFilterDetails);
    box.setFileMode(QFileDialog::ExistingFile);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setNameFilters(qt_name_filters(filter));
    box.setProxyModel(new FrenchFileColumns(&box));
    box.setLabelText(QFileDialog::LookIn, QStringLiteral("Regarder dans :"));
    box.setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
    box.setLabelText(QFileDialog::FileType, QStringLiteral("Type de fichier :"));
    box.setLabelText(QFileDialog::Accept, QStringLiteral("Ouvrir"));
    box.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));

    QString folder = QDir::homePath();
    if (const std::string start = start_folder_.for_dialog(start_folder); !start.empty()) {
        std::error_code ec;
        if (const auto native = files_.resolve(start); native && std::filesystem::is_directory(*native, ec))
            folder = QString::fromStdString(native->string());
    }
    box.setDirectory(folder);
    // Wide enough for the four columns, the name taking what the size, type and date leave.
    box.resize(960, 540);
    if (auto* view = box.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }

    if (box.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = box.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    const QByteArray utf8 = chosen.front().toUtf8();
    const std::string_view native(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    std::string path = from_utf8(native);
    if (to_utf8(path) != native) {
        message(std::string("Ce nom de fichier contient des caractères que l'application ne sait pas lire : "_w) + path);
        return std::nullopt;
    }
    start_folder_.chosen(path);
    return path;
}

}  // namespace vd
