#pragma once

#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The developer's list of tracked analytics events: the record file's path with a button
// that opens its folder, the toast switch, a clear button and the records as text.
// GUI thread only.
class VisualAnalyticsDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit VisualAnalyticsDialog(QWidget *parent = nullptr);

    void setFilePathLabel(const QString &path);
    void setEventText(const QString &text);
    // Adds the text as a new paragraph.
    void appendEventText(const QString &text);
    QString getEventText() const;
    // Sets the switch button without emitting toastSwitched.
    void setToastSwitch(bool on);

Q_SIGNALS:
    void toastSwitched(bool on);

private:
    void openPath();

    QLabel *m_pathLabel = nullptr;
    QPushButton *m_toastButton = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QPlainTextEdit *m_textView = nullptr;
};
