#pragma once

#include <QObject>

// One zoomable axis: a model unit is scaleBase pixels at zoom 1, times scaleFactor.
// Subclasses give the zoom limits (a limit of 0 or less means none). GUI thread only.
class RIRScaleAxisCalculator : public QObject
{
    Q_OBJECT

public:
    RIRScaleAxisCalculator(double scaleBase, double scaleFactor, QObject *parent = nullptr);

    double scaleBase() const { return m_scaleBase; }
    double scaleFactor() const { return m_scaleFactor; }

    virtual double maxScaleFactor() const;
    virtual double minScaleFactor() const;

    // Whether f lies strictly inside the limits, i.e. a zoom to f would not be clamped.
    bool factorInRange(double f) const;

public slots:
    // Clamped to the limits first; 0, NaN, infinities and negatives are then refused with a
    // warning and the old factor stays.
    void setScaleFactor(double newScaleFactor);
    // A fuzzy-equal value changes nothing.
    void setScaleBase(double newScaleBase);

signals:
    void scaleAboutToChange();
    void scaleChanged();

private:
    double m_scaleBase;
    double m_scaleFactor;
};
