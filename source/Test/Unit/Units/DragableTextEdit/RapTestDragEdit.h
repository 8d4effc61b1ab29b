#pragma once

#include <limits>

#include "Test/Unit/Units/DragableTextEdit/DragableTextEdit.h"

// The number field of the rap-note parameters: one decimal, four pixels per unit of
// horizontal drag, optional bounds. NaN is "no value", shown as "-" while the default is
// held, so a drag or an unparsable text starts from the default. GUI thread only.
class RapTestDragEdit : public DragableTextEdit<double>
{
    Q_OBJECT

public:
    explicit RapTestDragEdit(QWidget *parent = nullptr);

    // The text is not refreshed.
    void setMin(double min) { m_min = min; }
    void setMax(double max) { m_max = max; }
    void setDefault(double value) { m_default = value; }

    // Emits nothing and marks no change.
    void updateValue(double x);

    QString ValuetoString(double value) const override;
    double StringtoValue(const QString &text) const override;
    double add(double value, const QPointF &offset) const override;

protected:
    QCursor hoverCursor() const override;
    QCursor dragCursor() const override;
    QLineEdit *createEdit() override;

private:
    double clamped(double value) const;

    double m_min = -std::numeric_limits<double>::infinity();
    double m_max = std::numeric_limits<double>::infinity();
    double m_default = 0.0;
};
