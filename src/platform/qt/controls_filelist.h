#pragma once
// FileListBox: the files of one folder that match a pattern list, one name per row, sorted by name without regard
// to case. Positions are numbered from 0; ListIndex -1 means nothing is selected.
//
// Selecting a file from code (SetListIndex) raises Click exactly as the operator's click does, also when the file
// was already the selected one: engines advance by selecting the next file, and the list's click handling plays it.
#include <QListWidget>
#include <QStringList>
#include <functional>

namespace station {

// Whether a file name matches one wildcard pattern: "*" any run of characters, "?" one character, everything else
// itself, without regard to case. "*.*" and "*" match every name, also names without a dot.
bool wildcardMatch(const QString& pattern, const QString& name);
// Whether a name matches any pattern of a list separated by ";" ("*.avi;*.mp4"; blanks around a pattern do not
// count). An empty list matches every name.
bool patternListMatch(const QString& patterns, const QString& name);

class FileListBox : public QListWidget {
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // The folder listed, without a closing separator. Setting it lists the folder anew and selects nothing; a
    // folder that does not exist (or "") lists nothing.
    QString Path() const { return path_; }
    void SetPath(const QString& path);
    // The pattern list ("*.*" at first). Setting it lists the folder anew and selects nothing.
    QString Pattern() const { return pattern_; }
    void SetPattern(const QString& pattern);

    int ListIndex() const;
    // Selects position index and raises Click (also when it was selected already); -1 clears the selection and
    // raises nothing. A position out of range changes nothing and gives false.
    bool SetListIndex(int index);
    int ListCount() const { return count(); }
    QString List(int index) const;                 // "" out of range
    QString FileName() const;                      // the selected file's name, "" with none
    bool Selected(int index) const { return index >= 0 && index == ListIndex(); }
    // Reads the folder again. The selected file stays selected when it is still there (without a Click);
    // otherwise nothing is selected.
    void Refresh();

    std::function<void()> Click;
    std::function<void()> DblClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void list(const QString& keep);
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

} // namespace station
