#pragma once

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseWidget.h"

class NoteLRCEditGraphemeProxyItem;
class NoteLRCEditTextEdit;
class QHBoxLayout;
class QPushButton;

// The in-place lyric editor: a one-line field that grows with its text, and a button that
// leaves the in-place edit for the lyric box on this one note. GUI thread only.
class NoteLRCEditGraphemeWidget : public NoteLRCEditBaseWidget
{
    Q_OBJECT

public:
    explicit NoteLRCEditGraphemeWidget(NoteLRCEditGraphemeProxyItem *parentItem);

    void enterEdit() override;
    QTextEdit *textEdit() const override;
    QPushButton *lyricBoxButton() const { return m_lyricBoxButton; }

    // Opens the lyric box with the field's text for this note.
    void openLyricEdit();

Q_SIGNALS:
    void editFinished(SingPatternEditEnums::LRCEditFinishMode mode, const QString &text,
        bool isFromLyricBox);

public Q_SLOTS:
    void onLyricBoxFinish(bool isOk, const QString &text);

protected:
    void updateWidth() override;
    void emitEditFinished(FinishMode mode, const QString &text) override;

private:
    QHBoxLayout *m_horizontalLayout = nullptr;
    NoteLRCEditTextEdit *m_textEdit = nullptr;
    QPushButton *m_lyricBoxButton = nullptr;
};
