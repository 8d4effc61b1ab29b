#pragma once

#include <QCursor>
#include <QPointF>
#include <QString>

#include "Test/Unit/Units/DragableTextEdit/DragableTextEdit.h"

class QLineEdit;

// The transport bar's tempo field: beats per minute from 30 to 360 with one decimal, dragged
// sideways in whole steps (4 px a BPM) or typed into the editor a double click opens.
// GUI thread only.
class RIRTempoBpmControl : public DragableTextEdit<double>
{
    Q_OBJECT

public:
    static constexpr double kMinimum = 30.0;
    static constexpr double kMaximum = 360.0;
    static constexpr double kDefault = 120.0;

    explicit RIRTempoBpmControl(QWidget *parent = nullptr);

    QString ValuetoString(double value) const override;
    // Limited to the range, not rounded; a text that is no number gives 120.
    double StringtoValue(const QString &text) const override;
    // Only the horizontal part counts; limited, then rounded to a whole BPM.
    double add(double value, const QPointF &offset) const override;

protected:
    QLineEdit *createEdit() override;
    QCursor hoverCursor() const override;
    QCursor dragCursor() const override;
};
