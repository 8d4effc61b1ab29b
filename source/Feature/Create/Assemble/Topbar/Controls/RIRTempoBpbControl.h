#pragma once

#include <QCursor>
#include <QPointF>
#include <QString>

#include "Test/Unit/Units/DragableTextEdit/DragableTextEdit.h"

class QLineEdit;

// The transport bar's beats-per-bar field: a whole number from 2 to 8, dragged sideways
// (about 33 px a beat) or typed into the editor a double click opens. GUI thread only.
class RIRTempoBpbControl : public DragableTextEdit<int>
{
    Q_OBJECT

public:
    static constexpr int kMinimum = 2;
    static constexpr int kMaximum = 8;
    static constexpr int kDefault = 4;

    explicit RIRTempoBpbControl(QWidget *parent = nullptr);

    QString ValuetoString(int value) const override;
    // Truncated and limited to the range; a text that is no number gives 4.
    int StringtoValue(const QString &text) const override;
    // Only the horizontal part counts; limited, then rounded to a whole beat.
    int add(int value, const QPointF &offset) const override;

protected:
    QLineEdit *createEdit() override;
    QCursor hoverCursor() const override;
    QCursor dragCursor() const override;
};
