#pragma once

#include <QPlainTextEdit>

// The feedback description box: keeps at most k_maxLength UTF-16 units, cutting anything
// typed or pasted beyond. GUI thread only.
class FeedbackTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int k_maxLength = 200;

    explicit FeedbackTextEdit(QWidget *parent = nullptr);

public slots:
    void handlePlainTextEditTextChanged();
};
