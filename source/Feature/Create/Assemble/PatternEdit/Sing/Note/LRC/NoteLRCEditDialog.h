#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

// The lyric box: a small frameless window in which the user types the lyric for one or many
// notes, sees how many lyric units go onto how many notes, picks the two fill options of the
// lyric edit manager and confirms or cancels. Made by the manager for one use; it finishes
// once (editFinished) and deletes itself on close. GUI thread only.
class NoteLRCEditDialog : public QWidget
{
    Q_OBJECT

public:
    explicit NoteLRCEditDialog(QWidget *parent = nullptr);
    ~NoteLRCEditDialog() override;

    // The notes the text goes onto and how many of them are not "-" notes. One note turns
    // continue-fill on, more turn it off.
    void setSrcNoteCount(int noteCount, int nonTenutoNoteCount);
    // Puts the text into the editor with the cursor at its end.
    void setLyric(const QString &lyric);

    int noteCount() const { return m_noteCount; }
    int nonTenutoNoteCount() const { return m_nonTenutoNoteCount; }
    QString lyric() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void editFinished(bool isAccepted, const QString &text);

public Q_SLOTS:
    // Hands the editor's text on as it stands, then closes.
    void accept();
    // Empties the editor, hands on the empty text, then closes.
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    // A close that neither button asked for (the window manager's) counts as cancel, so the
    // opener always hears back and takes its cover away.
    void closeEvent(QCloseEvent *event) override;

private Q_SLOTS:
    void updateResultNoteCount();

private:
    struct Form;

    void buildForm();
    void applyStyle();
    void applyWindowSettings();
    void connectOptions();
    // Checking skip-tenuto drops the "-" marks from the text, keeping its lines.
    void removeTenutoMarks();
    void finish(bool accepted);

    std::unique_ptr<Form> m_ui;
    int m_noteCount = 0;
    int m_nonTenutoNoteCount = 0;
    bool m_finished = false;
};
