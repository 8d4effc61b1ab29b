#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

// One row of the area-code menu: check mark, "+", the code and the country's name.
// GUI thread only.
class AreaCodeItemWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 34;

    explicit AreaCodeItemWidget(QWidget *parent = nullptr);

    void setCodeLabel(const QString &code);
    QString getCode() const;
    void setCountryLabel(const QString &country);
    void setCountryLabelWidth(int width);
    // Shows or hides the check mark.
    void setSelected(bool selected);
    QFont getLabelFont() const;

signals:
    void mousePressed(const QString &code);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setUpForm();

    QFrame *m_frame = nullptr;
    QLabel *m_indicatorLabel = nullptr;
    QLabel *m_codeLabel = nullptr;
    QLabel *m_countryLabel = nullptr;
};
