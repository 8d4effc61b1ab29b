#pragma once

#include <QString>
#include <QWidget>

class CommonToolTipper;

// The toolbar's grid button: shows the piano roll's cells per beat and asks for the grid
// menu. GUI thread only.
class PatternToolSpbControl : public QWidget
{
    Q_OBJECT

public:
    explicit PatternToolSpbControl(QWidget *parent = nullptr);
    ~PatternToolSpbControl() override;

    void setSegmentPerBeatValue(const QString &value);
    QString getSegmentPerBeatValue() const;
    // true while the grid menu is open.
    void setSegmentPerBeatChecked(bool open);
    bool isSegmentPerBeatChecked() const { return m_open; }
    void makeToolTip();
    CommonToolTipper *toolTipper() const { return m_toolTipper; }

signals:
    void spbWidgetClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Ui;

    void applyCellStyle(const QString &style);

    Ui *ui = nullptr;
    CommonToolTipper *m_toolTipper = nullptr;
    bool m_open = false;
};
