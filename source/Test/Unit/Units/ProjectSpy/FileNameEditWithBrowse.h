#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPushButton;

// A line edit holding one file name (or, in multiple mode, several joined by a separator)
// beside a button that runs the file dialog; dropped files fill the edit too. The edit's
// text is the only store of the names. GUI thread only.
class FileNameEditWithBrowse : public QWidget
{
    Q_OBJECT

public:
    enum Purpose { Open = 0, Save = 1 };
    Q_ENUM(Purpose)

    explicit FileNameEditWithBrowse(QWidget *parent = nullptr);
    ~FileNameEditWithBrowse() override;

    // The first name, with one pair of enclosing quotes removed.
    QString fileName() const;
    void setFileName(const QString &fileName);
    // Multiple mode only: every non-empty piece between separators, as typed.
    QStringList fileNames() const;
    void setFileNames(const QStringList &fileNames);

    // Strips one pair of enclosing double or single quotes.
    static QString processFileName(const QString &fileName);

    Purpose getPurpose() const { return m_purpose; }
    void setPurpose(Purpose purpose) { m_purpose = purpose; }
    bool isMultipleMode() const { return m_multipleMode; }
    void setMultipleMode(bool multipleMode) { m_multipleMode = multipleMode; }
    QString getMultipleModeSeparator() const { return m_separator; }
    void setMultipleModeSeparator(const QString &separator) { m_separator = separator; }
    QString getCaption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QString getDir() const { return m_dir; }
    void setDir(const QString &dir) { m_dir = dir; }
    QString getFilter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    // Owned by the caller, who keeps it while it is set: the dialogs show it first and write
    // the filter the user accepted with into it.
    QString *getSelectedFilter() const { return m_selectedFilter; }
    void setSelectedFilter(QString *selectedFilter) { m_selectedFilter = selectedFilter; }
    QFileDialog::Options getOptions() const { return m_options; }
    void setOptions(QFileDialog::Options options) { m_options = options; }
    void setParameters(const QString &caption, const QString &dir, const QString &filter,
        QString *selectedFilter, QFileDialog::Options options);

    void openFilePathBrowse();
    // Single mode only.
    void saveFilePathBrowse();

public Q_SLOTS:
    void browse();

Q_SIGNALS:
    void browseTriggered();
    void dropTriggered();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QStringList splitNames() const;
    void retranslate();

    QLineEdit *m_fileNameEdit = nullptr;
    QPushButton *m_browseButton = nullptr;
    Purpose m_purpose = Open;
    bool m_multipleMode = false;
    QString m_separator = QStringLiteral("||");
    QString m_caption;
    QString m_dir;
    QString m_filter;
    QString *m_selectedFilter = nullptr;
    QFileDialog::Options m_options;
};

class FileNameEditWithOpenBrowse : public FileNameEditWithBrowse
{
    Q_OBJECT

public:
    explicit FileNameEditWithOpenBrowse(QWidget *parent = nullptr);
};

class FileNameEditWithSaveBrowse : public FileNameEditWithBrowse
{
    Q_OBJECT

public:
    explicit FileNameEditWithSaveBrowse(QWidget *parent = nullptr);
};
