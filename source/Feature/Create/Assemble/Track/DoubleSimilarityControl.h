#pragma once

#include <QCursor>
#include <QPointF>
#include <QString>

#include "Test/Unit/Units/DragableTextEdit/DragableTextEdit.h"

class QLineEdit;

// The similarity field of the Double dialog: a whole percent shown as "90%", from 70 to 95,
// changed by dragging sideways (about 17 px a percent) or by typing a number into the editor
// a double click opens. GUI thread only.
class DoubleSimilarityControl : public DragableTextEdit<int>
{
    Q_OBJECT

public:
    static constexpr int kMinimum = 70;
    static constexpr int kMaximum = 95;
    static constexpr int kDefault = 90;

    explicit DoubleSimilarityControl(QWidget *parent = nullptr);

    QString ValuetoString(int value) const override;
    // An optional trailing "%"; a text that is no number gives the default.
    int StringtoValue(const QString &text) const override;
    // Only the horizontal part of the offset counts.
    int add(int value, const QPointF &offset) const override;

protected:
    QLineEdit *createEdit() override;
    QCursor hoverCursor() const override;
    QCursor dragCursor() const override;
};
